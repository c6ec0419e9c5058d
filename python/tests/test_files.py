"""kestrin.read_graph and kestrin.minimum_cut_file: the command line's readers, the command
line's choice of weights, and each way a file can be refused."""

import errno
import gzip
import os
import pathlib

import numpy as np
import pytest

import kestrin
from conftest import SOURCE_DIR

EXAMPLES = pathlib.Path(SOURCE_DIR) / "examples"

# Every example is the same graph: two K4 (a b c d, e f g h) joined by the edge d-e of weight 6.
EXAMPLE_FILES = {
    "two-k4.txt": ("edgelist", "weight"),
    "two-k4.csv": ("csv", "weight"),
    "two-k4.tsv": ("tsv", "weight"),
    "two-k4.graph": ("metis", "weight"),
    "two-k4.dimacs": ("dimacs", "weight"),
    "two-k4.graphml": ("graphml", "weight"),
    "two-k4.gml": ("gml", "weight"),
}


@pytest.mark.parametrize("name", list(EXAMPLE_FILES))
def test_examples_read_as_the_same_graph(name):
    graph = kestrin.read_graph(EXAMPLES / name)
    expected_format, weight = EXAMPLE_FILES[name]
    assert graph.format == expected_format and graph.weight == weight
    assert len(graph.nodes) == 8 and graph.edges.shape == (13, 2)
    assert graph.edges.dtype == np.uint32 and graph.weights.dtype == np.float64
    assert graph.weights is graph.attributes[weight]
    cut = kestrin.minimum_cut(graph.edges, graph.weights, nodes=len(graph.nodes))
    assert cut.weight == 6 and len(cut.edges) == 1 and graph.weights[cut.edges[0]] == 6
    assert [len(side) for side in cut.sides] == [4, 4]
    by_labels = graph.minimum_cut()
    assert by_labels.weight == 6 and list(by_labels.edges) == list(cut.edges)
    assert by_labels.sides == tuple([graph.nodes[v] for v in side] for side in cut.sides)


@pytest.mark.parametrize("name", list(EXAMPLE_FILES))
def test_minimum_cut_file_answers_as_the_command_line(name, plugin):
    cut = kestrin.minimum_cut_file(EXAMPLES / name, plugin=plugin)
    assert cut.weight == 6 and cut.plugin == plugin and len(cut.edges) == 1
    # Labels as the file writes them: letters, or the 1-based numbers of METIS and DIMACS.
    sides = sorted(sorted(side) for side in cut.sides)
    assert sides in (
        [["a", "b", "c", "d"], ["e", "f", "g", "h"]],
        [["1", "2", "3", "4"], ["5", "6", "7", "8"]],
    )


def write(tmp_path, name, text):
    path = tmp_path / name
    path.write_text(text)
    return path


def test_weight_attribute_is_chosen_as_the_command_line_chooses(tmp_path):
    path = write(tmp_path, "g.csv", "source,target,weight,length\na,b,5,1\nb,c,1,7\nc,a,5,7\n")
    assert kestrin.read_graph(path).weight == "weight"
    by_length = kestrin.read_graph(path, weight="length")
    assert by_length.weight == "length" and list(by_length.weights) == [1, 7, 7]
    assert set(by_length.attributes) == {"weight", "length"}
    assert kestrin.minimum_cut_file(path).weight == 6
    assert kestrin.minimum_cut_file(path, weight="length").weight == 8
    unweighted = write(tmp_path, "u.csv", "source,target,length\na,b,1\n")
    assert kestrin.read_graph(unweighted).weights is None
    assert kestrin.read_graph(unweighted).weight is None


@pytest.mark.parametrize("column", ["Weight", "WEIGHT"])
def test_a_weight_column_in_another_case_weighs_as_on_the_command_line(tmp_path, column):
    # Unweighted, d alone would be the cut (1); weighed by the column, the triangle a b c (2).
    text = f"source,target,{column}\na,b,3\nb,c,1\nc,a,1\nc,d,4\n"
    path = write(tmp_path, "g.csv", text)
    graph = kestrin.read_graph(path)
    assert graph.weight == column and list(graph.weights) == [3, 1, 1, 4]
    assert graph.weights is graph.attributes[column]
    cut = kestrin.minimum_cut_file(path)
    assert cut.weight == 2 and sorted(sorted(side) for side in cut.sides) == [["a", "b"], ["c", "d"]]


def test_format_given_overrides_the_extension(tmp_path):
    path = write(tmp_path, "graph.data", "1 2\n2 3\n")
    graph = kestrin.read_graph(path, format="edgelist")
    assert graph.nodes == ["1", "2", "3"] and graph.edges.tolist() == [[0, 1], [1, 2]]


def test_a_file_named_dash_is_a_file(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    write(tmp_path, "-", "x y\n")
    assert kestrin.read_graph("-", format="edgelist").nodes == ["x", "y"]


def test_directed_files_are_read_with_their_flag(tmp_path):
    path = write(
        tmp_path,
        "d.graphml",
        '<graphml><graph edgedefault="directed"><node id="a"/><node id="b"/>'
        '<edge source="a" target="b"/></graph></graphml>',
    )
    graph = kestrin.read_graph(path)
    assert graph.directed and graph.format == "graphml"
    assert "nodes=2" in repr(graph) and "edges=1" in repr(graph)


MALFORMED = {
    "bad.graphml": (
        '<graphml>\n<graph edgedefault="undirected">\n<node id="a"/>\n<edge source="a" target=\n',
        4,
        1,
        "unclosed token",
    ),
    "bad.dimacs": ("p cut 3 2\na 1 2 1\na 1 x 1\n", 3, 5, "node 'x' is not a node number"),
    "bad.graph": ("3 2\n2\n1 3 x\n", 3, 5, "neighbour 'x' is not a node number"),
    "bad.gml": (
        "graph [ node [ id 1 ] edge [ source 1 target 2 ] \n", 2, None, "unexpected end of file"
    ),
}


@pytest.mark.parametrize("name", list(MALFORMED))
def test_malformed_files_raise_format_error_with_their_place(tmp_path, name):
    text, line, column, message = MALFORMED[name]
    path = write(tmp_path, name, text)
    for read in (kestrin.read_graph, kestrin.minimum_cut_file):
        with pytest.raises(kestrin.FormatError) as raised:
            read(path)
        error = raised.value
        assert error.file == str(path) and error.line == line and error.column == column
        assert message in error.message
        assert str(error).startswith(f"{path}:{line}:")


REFUSED = {
    "negative weight": (
        "neg.txt",
        "a b 1\nb c -1\n",
        {},
        ValueError,
        "neg.txt:2: edge 'b'-'c': weight -1 is negative",
    ),
    "missing weight": (
        "gap.graphml",
        '<graphml><key id="w" for="edge" attr.name="weight" attr.type="double"/>'
        '<graph edgedefault="undirected"><node id="a"/><node id="b"/><node id="c"/>\n'
        '<edge source="a" target="b"><data key="w">1</data></edge>\n'
        '<edge source="b" target="c"/></graph></graphml>',
        {},
        ValueError,
        "gap.graphml:3: edge 'b'-'c': weight is missing",
    ),
    "text weight": (
        "text.csv",
        "source,target,weight\na,b,heavy\n",
        {},
        ValueError,
        "the edge attribute 'weight' holds text",
    ),
    "unknown attribute": (
        "g.txt",
        "a b 1\n",
        {"weight": "length"},
        ValueError,
        "no edge attribute named 'length' (the file has: weight)",
    ),
    "unknown extension": ("g.unknown", "a b\n", {}, ValueError, "cannot tell the graph format"),
    "unknown format": ("g.txt", "a b\n", {"format": "sif"}, ValueError, "unknown format 'sif'"),
}


@pytest.mark.parametrize("case", list(REFUSED))
def test_refused_files(tmp_path, case):
    name, text, arguments, error, message = REFUSED[case]
    path = write(tmp_path, name, text)
    for read in (kestrin.read_graph, kestrin.minimum_cut_file):
        with pytest.raises(error) as raised:
            read(path, **arguments)
        assert message in str(raised.value)
        # Bad values are no malformed file.
        assert not isinstance(raised.value, kestrin.FormatError)


def test_a_decompression_bomb_is_refused_unless_the_bound_is_lifted(tmp_path):
    # 72 gzip members of 1 MiB of "a b" lines, about 1 KiB each: 72 KiB that grow to 72 MiB, past
    # the 64 MiB plus 100 times the bytes read that compressed data may grow to.
    path = tmp_path / "bomb.txt.gz"
    path.write_bytes(gzip.compress(b"a b\n" * 2**18, 9) * 72)
    for read in (kestrin.read_graph, kestrin.minimum_cut_file):
        with pytest.raises(kestrin.FormatError) as raised:
            read(path)
        assert raised.value.file == str(path) and raised.value.line == 0
        assert " times as many, past the bound of 64.0 MiB plus 100 times" in raised.value.message
        assert "max_expansion=RATIO raises the bound" in str(raised.value)
    assert kestrin.read_graph(path, max_expansion=0).edges.shape == (72 * 2**18, 2)
    bad = [(True, TypeError), (1.5, TypeError), (-1, ValueError), (2**32, ValueError)]
    for ratio, error in bad:
        with pytest.raises(error):
            kestrin.read_graph(path, max_expansion=ratio)


def test_files_that_cannot_be_read_raise_os_errors(tmp_path):
    with pytest.raises(FileNotFoundError) as raised:
        kestrin.read_graph(tmp_path / "missing.txt")
    assert raised.value.errno == errno.ENOENT
    assert raised.value.filename == str(tmp_path / "missing.txt")
    folder = tmp_path / "folder.txt"
    folder.mkdir()
    with pytest.raises(OSError):
        kestrin.minimum_cut_file(folder)


def test_paths_may_be_path_like_objects(tmp_path):
    path = write(tmp_path, "g.txt", "a b 2\n")
    assert kestrin.read_graph(path).nodes == kestrin.read_graph(os.fspath(path)).nodes == ["a", "b"]
    with pytest.raises(TypeError):
        kestrin.read_graph(42)


def test_isolated_nodes_of_a_file_count(tmp_path):
    path = write(
        tmp_path,
        "lonely.graphml",
        '<graphml><graph edgedefault="undirected"><node id="a"/><node id="b"/><node id="c"/>'
        '<edge source="a" target="b"/></graph></graphml>',
    )
    graph = kestrin.read_graph(path)
    for cut in (graph.minimum_cut(), kestrin.minimum_cut_file(path)):
        assert not cut.connected and cut.components == 2 and cut.weight == 0


def test_file_without_a_cut_says_why(tmp_path):
    path = write(tmp_path, "two.txt", "a b\nc d\n")
    cut = kestrin.minimum_cut_file(path)
    assert cut.weight == 0 and not cut.connected and "not connected (2 components)" in cut.reason
