"""The inputs people hold, given to kestrin.minimum_cut: networkx and igraph graphs, pandas
DataFrames, scipy sparse matrices and node arrays; the igraph adapter beside igraph's own cut;
integer weights past 2^53; and the package without NumPy or networkx."""

import os
import random
import re
import sys
import warnings

import networkx as nx
import numpy as np
import pytest

import kestrin
from conftest import SOURCE_DIR, brute_force_minimum, run_python

pd = pytest.importorskip("pandas")
sparse = pytest.importorskip("scipy.sparse")
ig = pytest.importorskip("igraph")


def weighted_graph(seed, n=9, m=16, kind=nx.Graph):
    """A connected random graph of networkx type kind, integer weights 1..9, nodes labelled by
    strings (so that a label is never taken for an id)."""
    rng = random.Random(seed)
    G = kind()
    order = [f"v{i}" for i in range(n)]
    rng.shuffle(order)
    G.add_nodes_from(order)
    for a, b in zip(order, order[1:]):
        G.add_edge(a, b, weight=rng.randint(1, 9))
    while G.number_of_edges() < m:
        a, b = rng.sample(order, 2)
        G.add_edge(a, b, weight=rng.randint(1, 9))
    return G


def crossing_weight(pairs, weights, side):
    """The weight of the pairs whose ends are on different sides (side: a set of nodes)."""
    return sum(w for (u, v), w in zip(pairs, weights) if (u in side) != (v in side))


def assert_cut_of(cut, pairs, weights, nodes):
    """cut splits nodes, its edges are exactly the positions of the pairs crossing it and its
    weight is theirs, and it is a lightest cut (by the oracle, on node positions)."""
    side_a, side_b = (list(side) for side in cut.sides)
    assert sorted(map(repr, side_a + side_b)) == sorted(map(repr, nodes))
    a = set(side_a)
    crossing = [i for i, (u, v) in enumerate(pairs) if (u in a) != (v in a)]
    assert [int(e) for e in cut.edges] == crossing
    assert cut.weight == crossing_weight(pairs, weights, a)
    index = {node: i for i, node in enumerate(nodes)}
    ids = [(index[u], index[v]) for u, v in pairs]
    assert cut.weight == brute_force_minimum(len(nodes), ids, weights)


# networkx graphs: every edge in G.edges order, undirected, weighed by the attribute.
@pytest.mark.parametrize("kind", [nx.Graph, nx.MultiGraph, nx.DiGraph, nx.MultiDiGraph])
@pytest.mark.parametrize("seed", range(4))
def test_networkx_graph_is_its_edges_in_order(kind, seed):
    G = weighted_graph(seed, kind=kind)
    G.add_edge("v0", "v0", weight=50)  # a self-loop keeps its position and is never cut
    cut = kestrin.minimum_cut(G)
    pairs = [(u, v) for u, v, *_ in G.edges]
    weights = [w for *_, w in G.edges(data="weight")]
    assert_cut_of(cut, pairs, weights, list(G))


def test_networkx_weight_attribute_is_named_or_unit():
    G = nx.cycle_graph(6)
    nx.set_edge_attributes(G, 5, "capacity")
    nx.set_edge_attributes(G, 4, "weight")
    G.add_edge(0, 3, capacity=1)  # no weight: 1 by the default attribute
    assert kestrin.minimum_cut(G).weight == 8  # a node of the cycle off
    assert kestrin.minimum_cut(G, weight="capacity").weight == 10
    assert kestrin.minimum_cut(G, weight=None).weight == 2


# igraph graphs: vertex ids, edges by id, the weight attribute when there is one.
@pytest.mark.parametrize("seed", range(4))
def test_igraph_graph_and_adapter_agree_with_igraph(seed):
    G = weighted_graph(seed)
    g = ig.Graph.from_networkx(G)
    g.es["weight"] = [d["weight"] for _, _, d in G.edges(data=True)]
    pairs = g.get_edgelist()
    cut = kestrin.minimum_cut(g)
    assert_cut_of(cut, pairs, g.es["weight"], list(range(g.vcount())))
    assert kestrin.minimum_cut(g, weight=None).weight == g.mincut().value
    for capacity in (None, "weight", g.es["weight"]):
        theirs = g.mincut(capacity=capacity)
        ours = kestrin.igraph.mincut(g, capacity=capacity)
        assert isinstance(ours, ig.Cut)
        assert ours.value == theirs.value and isinstance(ours.value, float)
        side = set(ours.partition[0])
        weights = [1] * len(pairs) if capacity is None else g.es["weight"]
        assert sorted(ours.cut) == [
            i for i, (u, v) in enumerate(pairs) if (u in side) != (v in side)
        ]
        assert crossing_weight(pairs, weights, side) == ours.value


@pytest.mark.parametrize(
    "graph",
    [ig.Graph(), ig.Graph(1), ig.Graph([(0, 1), (2, 3)]), ig.Graph([(0, 1), (1, 2), (3, 4)])],
    ids=["empty", "one vertex", "two components", "path and edge"],
)
def test_igraph_adapter_answers_graphs_without_a_cut_as_igraph(graph):
    ours = kestrin.igraph.mincut(graph)
    if graph.vcount() == 1:
        # igraph 0.10 answers inf, no edges and [[0]] here, but aborts inside its own code when
        # the sanitizer runtimes are preloaded, so its answer is written out.
        value, partition = float("inf"), [[0]]
    else:
        theirs = graph.mincut()
        value, partition = theirs.value, theirs.partition
    assert ours.value == value
    assert ours.cut == []
    # A component against the rest, as igraph's: the same split, the first side possibly the
    # other one.
    assert sorted(map(sorted, ours.partition)) == sorted(map(sorted, partition))


IGRAPH_REFUSALS = {
    "directed": (lambda: kestrin.igraph.mincut(ig.Graph([(0, 1)], directed=True)),
                 ValueError, "as_undirected"),
    "source": (lambda: kestrin.igraph.mincut(ig.Graph([(0, 1)]), source=0, target=1),
               ValueError, "mincut(source, target)"),
    "capacity": (lambda: kestrin.igraph.mincut(ig.Graph([(0, 1)]), capacity="w"),
                 ValueError, "no edge attribute 'w'"),
    "no graph": (lambda: kestrin.igraph.mincut([(0, 1)]), TypeError, "takes an igraph.Graph"),
    "weight named": (lambda: kestrin.minimum_cut(ig.Graph([(0, 1)]), weight="w"),
                     ValueError, "weight=None weighs every edge 1"),
}


@pytest.mark.parametrize("case", list(IGRAPH_REFUSALS))
def test_igraph_refusals_say_what_is_taken(case):
    call, error, message = IGRAPH_REFUSALS[case]
    with pytest.raises(error, match=re.escape(message)):
        call()


# pandas DataFrames: one edge a row, the nodes the values of the two columns.
def test_dataframe_nodes_are_labels_in_order_of_appearance():
    # Ids far apart would be 5001 nodes, all but four alone, if they were ids.
    frame = pd.DataFrame(
        {"source": [5000, 7, 12, 12], "target": [7, 12, 5000, 3], "weight": [3, 3, 3, 2]}
    )
    cut = kestrin.minimum_cut(frame)
    assert cut.connected and cut.weight == 2
    assert cut.sides == ([5000, 7, 12], [3])
    assert [int(e) for e in cut.edges] == [3]


def test_dataframe_columns_are_named_by_arguments():
    frame = pd.DataFrame(
        {"from": ["a", "b", "c", "c"], "to": ["b", "c", "a", "d"], "w": [0.5, 4, 4, 1.5]}
    )
    assert kestrin.minimum_cut(frame, source="from", target="to", weight="w").weight == 1.5
    # No weight column: unit weights.
    assert kestrin.minimum_cut(frame[["from", "to"]], source="from", target="to").weight == 1
    cut = kestrin.minimum_cut(frame, source="from", target="to", weight=None,
                              nodes=["d", "c", "b", "a", "e"])
    assert not cut.connected and cut.components == 2


DATAFRAME_REFUSALS = {
    "no source": (dict(source="s"), "no source column 's' (it has: 'source', 'target', 'w'); "
                  "name it with source=..."),
    "no weight": (dict(weight="weight2"), "no weight column 'weight2'"),
    "weights given": (dict(weights=[1, 2]), "name what weighs the edges with weight=..."),
}


@pytest.mark.parametrize("case", list(DATAFRAME_REFUSALS))
def test_dataframe_refusals_say_what_is_taken(case):
    arguments, message = DATAFRAME_REFUSALS[case]
    frame = pd.DataFrame({"source": ["a", "b"], "target": ["b", "c"], "w": [1, 2]})
    with pytest.raises((ValueError, TypeError), match=re.escape(message)):
        kestrin.minimum_cut(frame, **arguments)


def test_dataframe_missing_node_names_the_row():
    frame = pd.DataFrame({"source": ["a", "b", None], "target": ["b", "c", "a"]})
    with pytest.raises(ValueError, match="row 2 of the DataFrame"):
        kestrin.minimum_cut(frame)


# scipy sparse matrices: an undirected adjacency matrix, its upper triangle.
@pytest.mark.parametrize("form", ["csr", "csc", "coo", "lil"])
@pytest.mark.parametrize("seed", range(3))
def test_symmetric_matrix_counts_each_edge_once(form, seed):
    G = nx.relabel_nodes(weighted_graph(seed), lambda v: int(v[1:]))
    G = nx.convert_node_labels_to_integers(G, ordering="sorted")
    matrix = nx.to_scipy_sparse_array(G, nodelist=range(len(G))).asformat(form)
    cut = kestrin.minimum_cut(matrix)
    assert cut.weight == nx.stoer_wagner(G)[0]
    upper = sorted((min(u, v), max(u, v)) for u, v in G.edges)
    weights = [G[u][v]["weight"] for u, v in upper]
    side = set(int(v) for v in cut.sides[0])
    assert [int(e) for e in cut.edges] == [
        i for i, (u, v) in enumerate(upper) if (u in side) != (v in side)
    ]
    assert crossing_weight(upper, weights, side) == cut.weight


def test_matrix_explicit_zeros_and_diagonal_are_no_edges():
    matrix = sparse.csr_matrix(np.array([[9, 2, 1], [2, 9, 5], [1, 5, 9]]))
    matrix.data[matrix.data == 1] = 0  # stored, still no edge
    assert matrix.nnz == 9
    cut = kestrin.minimum_cut(matrix)
    assert cut.weight == 2 and [int(e) for e in cut.edges] == [0]


def test_non_symmetric_matrix_is_refused_unless_symmetrised():
    triangle = sparse.triu(sparse.csr_matrix(np.array([[0, 3, 1], [3, 0, 1], [1, 1, 0]])))
    with pytest.raises(ValueError, match="not symmetric.*symmetrize=True"):
        kestrin.minimum_cut(triangle)
    assert kestrin.minimum_cut(triangle, symmetrize=True).weight == 2
    # Both entries of a pair add up.
    lopsided = sparse.csr_matrix(np.array([[0, 3, 0], [1, 0, 1], [0, 0, 0]]))
    assert kestrin.minimum_cut(lopsided, symmetrize=True).weight == 1
    with pytest.raises(ValueError, match=re.escape("square, not of the shape (2, 3)")):
        kestrin.minimum_cut(sparse.csr_matrix(np.ones((2, 3))))


# A symmetric matrix's nonzeros given as edges count each edge twice: said, not silent.
BOTH_WAYS = {
    "argwhere of a symmetric matrix": (lambda A: np.argwhere(A), True),
    "nonzeros as pairs": (lambda A: list(zip(*A.nonzero())), True),
    "its upper triangle": (lambda A: np.argwhere(np.triu(A)), False),
    # As many edges each way, the same sums of ends, other edges: no warning.
    "balanced but other edges": (lambda A: [(0, 3), (1, 2), (3, 1), (2, 0)], False),
}


@pytest.mark.parametrize("case", list(BOTH_WAYS))
def test_edges_listed_both_ways_warn(case):
    make, warned = BOTH_WAYS[case]
    A = nx.to_numpy_array(nx.tutte_graph())
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        cut = kestrin.minimum_cut(make(A))
    ours = [w for w in caught if "listed in both directions" in str(w.message)]
    assert len(ours) == (1 if warned else 0)
    if warned:
        assert ours[0].category is RuntimeWarning and ours[0].filename == __file__
        assert cut.weight == 2 * kestrin.minimum_cut(sparse.csr_matrix(A)).weight


# nodes= as an integer array: its values are the labels the edges name.
@pytest.mark.parametrize("dtype", [np.int8, np.uint16, np.int32, np.int64, np.uint64])
@pytest.mark.parametrize("edges_as", ["array", "pairs"])
def test_integer_node_array_is_labels(dtype, edges_as):
    labels = [40, 30, 20, 10, 50]
    pairs = [(10, 20), (20, 30), (30, 10), (30, 40), (40, 50), (50, 30)]
    weights = [3, 3, 3, 1, 5, 1]
    edges = np.array(pairs, dtype=np.int64) if edges_as == "array" else pairs
    cut = kestrin.minimum_cut(edges, weights, nodes=np.array(labels, dtype=dtype))
    assert cut.weight == 2
    assert sorted(cut.sides[0] + cut.sides[1]) == sorted(labels)
    assert cut.sides[0] == [40, 50] and cut.sides[1] == [30, 20, 10]
    assert [int(e) for e in cut.edges] == [3, 5]
    # The same answer as the labels given as a list.
    listed = kestrin.minimum_cut(edges, weights, nodes=labels)
    assert (listed.weight, listed.sides, list(listed.edges)) == (cut.weight, cut.sides,
                                                                  list(cut.edges))


def test_node_array_of_labels_from_pandas():
    frame = pd.DataFrame({"a": ["x", "y", "z"], "b": ["y", "z", "x"]})
    nodes = pd.unique(frame[["a", "b"]].values.ravel())
    cut = kestrin.minimum_cut(list(zip(frame["a"], frame["b"])), nodes=nodes)
    assert cut.weight == 2 and sorted(cut.sides[0] + cut.sides[1]) == ["x", "y", "z"]


@pytest.mark.parametrize(
    "nodes,message",
    [([10, 20], "edge 1: node 30 is not in nodes"), ([10, 20, 30, 20], "20 is listed twice")],
)
def test_node_array_refusals_name_the_node(nodes, message):
    edges = np.array([(10, 20), (20, 30)])
    with pytest.raises(ValueError, match=message):
        kestrin.minimum_cut(edges, nodes=np.array(nodes))


INPUT_REFUSALS = {
    "text": (lambda: kestrin.minimum_cut("0 1"), TypeError, "pandas DataFrame"),
    "weights with a graph": (lambda: kestrin.minimum_cut(nx.path_graph(3), [1, 2]), TypeError,
                             "weight=..."),
    "nodes with a graph": (lambda: kestrin.minimum_cut(nx.path_graph(3), nodes=3), TypeError,
                           "has its own"),
    "weight with pairs": (lambda: kestrin.minimum_cut([(0, 1)], weight="w"), TypeError,
                          "give the weights themselves as weights=..."),
    "symmetrize with pairs": (lambda: kestrin.minimum_cut([(0, 1)], symmetrize=True), TypeError,
                              "scipy sparse matrix"),
}


@pytest.mark.parametrize("case", list(INPUT_REFUSALS))
def test_refusals_name_what_is_taken(case):
    call, error, message = INPUT_REFUSALS[case]
    with pytest.raises(error, match=re.escape(message)):
        call()


# Integers past 2^53: a warning whenever a weight has no double of its own, never silence.
BIG = 2**53
EXACTNESS = {
    # weights of the path 0-1-2, and whether a warning is due
    "2^53 + 1 and 2^53": ([BIG + 1, BIG], True),
    "2^60 and 2^60 + 2^8": ([2**60, 2**60 + 256], False),  # both held exactly
    "2^64 + 1 and 1": ([2**64 + 1, 1], True),
    "small": ([3, 2], False),
}


def _as_inputs(weights):
    """The path 0-1-2 with these weights, as every input that carries them."""
    G = nx.path_graph(3)
    for (u, v), w in zip(G.edges, weights):
        G[u][v]["weight"] = w
    inputs = {
        "networkx graph": lambda: kestrin.minimum_cut(G),
        "drop-in": lambda: kestrin.networkx.stoer_wagner(G),
        "pairs": lambda: kestrin.minimum_cut([(0, 1), (1, 2)], weights),
        "numpy objects": lambda: kestrin.minimum_cut([(0, 1), (1, 2)],
                                                     np.array(weights, dtype=object)),
    }
    if max(weights) < 2**63:
        inputs["int64 array"] = lambda: kestrin.minimum_cut(
            np.array([(0, 1), (1, 2)]), np.array(weights, dtype=np.int64))
    if max(weights) < 2**64:
        inputs["uint64 array"] = lambda: kestrin.minimum_cut(
            np.array([(0, 1), (1, 2)]), np.array(weights, dtype=np.uint64))
    return inputs


@pytest.mark.parametrize("case", list(EXACTNESS))
def test_integer_weights_no_double_holds_warn(case):
    weights, warned = EXACTNESS[case]
    for name, call in _as_inputs(weights).items():
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            call()
        ours = [w for w in caught if "no double of its own" in str(w.message)]
        assert len(ours) == (1 if warned else 0), name
        if warned:
            assert ours[0].category is RuntimeWarning
            assert "edge 0 (0, 1)" in str(ours[0].message), name
            # The warning points at the caller's line, not at the package.
            assert ours[0].filename == __file__, name


def test_drop_in_answer_past_2_53_is_warned_and_exact_in_value():
    G = nx.path_graph(3)
    G[0][1]["weight"], G[1][2]["weight"] = BIG + 1, BIG
    with pytest.warns(RuntimeWarning, match="the cut found may not be the lightest"):
        value, _ = kestrin.networkx.stoer_wagner(G)
    # The value is the exact sum of the cut's own weights, whichever of the two it cut.
    assert value in (BIG, BIG + 1) and isinstance(value, int)


# The package on its own: no NumPy, no networkx, adapters imported on first use.
WITHOUT = """
import sys
class Missing:
    def find_spec(self, name, path=None, target=None):
        if name.partition(".")[0] in ("numpy", "networkx"):
            raise ModuleNotFoundError(f"No module named {name!r}", name=name)
sys.meta_path.insert(0, Missing())
import kestrin
cut = kestrin.minimum_cut([(0, 1), (1, 2), (2, 0), (2, 3)], [2, 2, 2, 1])
print(cut.weight, type(cut.edges).__name__, cut.edges, cut.sides)
print(kestrin.minimum_cut([("a", "b"), ("b", "c")], [2, 1], nodes="abc").sides)
graph = kestrin.read_graph(sys.argv[1])
print(type(graph.edges).__name__, graph.edges, graph.weights, graph.minimum_cut().weight)
try:
    kestrin.networkx
except ImportError as missing:
    print(missing)
print(sorted(m for m in ("numpy", "networkx") if m in sys.modules))
"""


def test_without_numpy_answers_are_lists(tmp_path):
    path = tmp_path / "triangle.txt"
    path.write_text("a b 2\nb c 3\nc a 4\n")
    result = run_python(WITHOUT.replace("sys.argv[1]", repr(str(path))))
    assert result.returncode == 0, result.stderr
    lines = result.stdout.splitlines()
    assert lines[0] == "1.0 list [3] ([0, 1, 2], [3])"
    assert lines[1] == "(['a', 'b'], ['c'])"
    assert lines[2] == "list [(0, 1), (1, 2), (2, 0)] [2.0, 3.0, 4.0] 5.0"
    assert lines[3].startswith("kestrin.networkx needs the package networkx")
    assert lines[4] == "[]"


def test_import_is_light_and_adapters_come_on_first_use():
    result = run_python(
        "import sys, kestrin\n"
        "print(sorted(m for m in ('networkx', 'igraph', 'pandas', 'scipy') if m in sys.modules))\n"
        "import networkx\n"
        "print(kestrin.networkx.stoer_wagner(networkx.cycle_graph(5))[0])\n"
        "print(kestrin.igraph.mincut.__module__, 'networkx' in dir(kestrin))\n"
        "print(kestrin.__version__)\n"
    )
    assert result.returncode == 0, result.stderr
    lines = result.stdout.splitlines()
    assert lines[:3] == ["[]", "2", "kestrin.igraph True"]
    project = open(os.path.join(SOURCE_DIR, "CMakeLists.txt")).read()
    assert lines[3] == re.search(r"project\(kestrin VERSION ([0-9.]+)", project).group(1)
    with pytest.raises(AttributeError, match="no attribute 'nothing'"):
        kestrin.nothing  # noqa: B018
