"""kestrin.minimum_cut: exact answers, every form of input, graphs without a cut, and every way
the input or the plugin can fail."""

import fractions
import multiprocessing
import threading
import time
import tracemalloc
import warnings

import numpy as np
import pytest

import kestrin
from conftest import assert_is_cut, brute_force_minimum, random_multigraph


# Exactness: seeded random multigraphs (parallel edges, self-loops) small enough for the oracle.
WEIGHTINGS = {
    "unit": None,
    "integers 1..9": lambda rng: rng.randint(1, 9),
    "integers with zeros": lambda rng: rng.choice([0, 0, 1, 2, 3]),
    "fractions": lambda rng: rng.uniform(0.01, 10.0),
    "ties": lambda rng: 1,
}


@pytest.mark.parametrize("weighting", list(WEIGHTINGS))
@pytest.mark.parametrize("n,m", [(2, 1), (3, 5), (6, 9), (9, 14), (12, 30)])
def test_answer_is_a_lightest_cut(plugin, rng, weighting, n, m):
    for _ in range(4):
        draw = WEIGHTINGS[weighting]
        edges, weights = random_multigraph(rng, n, m, draw or (lambda rng: 1))
        if draw is None:
            weights = None
        cut = kestrin.minimum_cut(edges, weights, plugin=plugin)
        assert cut.plugin == plugin
        assert cut.connected and cut.components == 1 and cut.reason is None
        assert_is_cut(cut, n, edges, weights)
        assert cut.weight == pytest.approx(brute_force_minimum(n, edges, weights), rel=1e-12)


def test_two_k4_joined_by_a_bridge(plugin):
    # The two weighted K4 joined by a weight-6 edge: minimum 6 (a well-known library once
    # answered 7). The bridge is the only lightest cut.
    a = [(0, 1, 10), (0, 2, 10), (0, 3, 10), (1, 2, 10), (1, 3, 10), (2, 3, 10)]
    b = [(u + 4, v + 4, w) for u, v, w in a]
    edges = [(u, v) for u, v, _ in a + b] + [(3, 4)]
    weights = [w for _, _, w in a + b] + [6]
    cut = kestrin.minimum_cut(edges, weights, plugin=plugin)
    assert cut.weight == 6
    assert list(cut.edges) == [12]
    assert list(cut.sides[0]) == [0, 1, 2, 3] and list(cut.sides[1]) == [4, 5, 6, 7]


def test_self_loops_never_cross_and_parallel_edges_add_up(plugin):
    # 0-1 twice (2 + 3) with heavy loops on both ends, 1-2 of weight 6: the parallel pair is the
    # lightest cut, both of its edges are cut and no loop is.
    edges = [(0, 0), (0, 1), (1, 1), (0, 1), (1, 2), (2, 2)]
    weights = [100, 2, 100, 3, 6, 100]
    cut = kestrin.minimum_cut(edges, weights, plugin=plugin)
    assert cut.weight == 5
    assert list(cut.edges) == [1, 3]


def test_zero_weight_cut_is_a_cut(plugin):
    # Connected only through a zero-weight edge: the graph is connected and the cut weighs 0.
    edges = [(0, 1), (1, 2), (2, 0), (2, 3), (3, 4), (4, 5), (5, 3)]
    weights = [1, 1, 1, 0, 1, 1, 1]
    cut = kestrin.minimum_cut(edges, weights, plugin=plugin)
    assert cut.connected and cut.weight == 0
    assert list(cut.edges) == [3]


def test_default_plugin_is_the_one_the_command_line_runs():
    expected = "Fast Minimum Cut" if "Fast Minimum Cut" in kestrin.plugins() else "Minimum Cut"
    assert kestrin.default_plugin() == expected
    assert kestrin.minimum_cut([(0, 1), (1, 2)]).plugin == expected


# Every form of input gives the answer of the plain list.
PATH_WITH_CHORD = [(0, 1), (1, 2), (2, 3), (3, 0), (0, 2), (3, 4)]
PATH_WEIGHTS = [5, 4, 3, 7, 2, 8]  # the pendant edge is the only lightest cut


def _fortran(array):
    return np.asfortranarray(array)


EDGE_FORMS = {
    "list of tuples": lambda: PATH_WITH_CHORD,
    "list of lists": lambda: [list(e) for e in PATH_WITH_CHORD],
    "tuple of tuples": lambda: tuple(PATH_WITH_CHORD),
    "generator": lambda: (e for e in PATH_WITH_CHORD),
    "numpy int64": lambda: np.array(PATH_WITH_CHORD, dtype=np.int64),
    "numpy int32": lambda: np.array(PATH_WITH_CHORD, dtype=np.int32),
    "numpy uint32": lambda: np.array(PATH_WITH_CHORD, dtype=np.uint32),
    "numpy uint8": lambda: np.array(PATH_WITH_CHORD, dtype=np.uint8),
    "numpy int16": lambda: np.array(PATH_WITH_CHORD, dtype=np.int16),
    "numpy uint64": lambda: np.array(PATH_WITH_CHORD, dtype=np.uint64),
    "numpy Fortran order": lambda: _fortran(np.array(PATH_WITH_CHORD, dtype=np.int64)),
    "numpy every other row": lambda: np.repeat(np.array(PATH_WITH_CHORD), 2, axis=0)[::2],
    "numpy columns of a wider array": lambda: np.hstack(
        [np.array(PATH_WITH_CHORD), np.zeros((6, 1), dtype=np.int64)]
    )[:, :2],
    "numpy transposed": lambda: np.array(PATH_WITH_CHORD).T.copy().T,
    "numpy big-endian": lambda: np.array(PATH_WITH_CHORD, dtype=">i8"),
    "numpy scalars in tuples": lambda: [(np.int64(u), np.int32(v)) for u, v in PATH_WITH_CHORD],
}

WEIGHT_FORMS = {
    "list of ints": lambda: PATH_WEIGHTS,
    "list of floats": lambda: [float(w) for w in PATH_WEIGHTS],
    "tuple": lambda: tuple(PATH_WEIGHTS),
    "fractions": lambda: [fractions.Fraction(w) for w in PATH_WEIGHTS],
    "numpy float64": lambda: np.array(PATH_WEIGHTS, dtype=np.float64),
    "numpy float32": lambda: np.array(PATH_WEIGHTS, dtype=np.float32),
    "numpy int64": lambda: np.array(PATH_WEIGHTS, dtype=np.int64),
    "numpy uint16": lambda: np.array(PATH_WEIGHTS, dtype=np.uint16),
    "numpy every other value": lambda: np.repeat(np.array(PATH_WEIGHTS, dtype=float), 2)[::2],
    "numpy big-endian": lambda: np.array(PATH_WEIGHTS, dtype=">f8"),
}


def _plain_answer():
    return kestrin.minimum_cut(PATH_WITH_CHORD, PATH_WEIGHTS, plugin="Minimum Cut")


@pytest.mark.parametrize("form", list(EDGE_FORMS))
def test_edge_forms_give_the_same_cut(form):
    expected = _plain_answer()
    cut = kestrin.minimum_cut(EDGE_FORMS[form](), PATH_WEIGHTS, plugin="Minimum Cut")
    assert cut.weight == expected.weight == 8
    assert list(cut.edges) == list(expected.edges) == [5]
    assert [list(s) for s in cut.sides] == [list(s) for s in expected.sides]


@pytest.mark.parametrize("form", list(WEIGHT_FORMS))
def test_weight_forms_give_the_same_cut(form):
    cut = kestrin.minimum_cut(PATH_WITH_CHORD, WEIGHT_FORMS[form](), plugin="Minimum Cut")
    assert cut.weight == 8
    assert list(cut.edges) == [5]


def test_result_arrays_have_documented_types():
    cut = _plain_answer()
    assert isinstance(cut.edges, np.ndarray) and cut.edges.dtype == np.int64
    for side in cut.sides:
        assert isinstance(side, np.ndarray) and side.dtype == np.int64
    assert isinstance(cut.weight, float)
    assert set(cut.timings) == {"input", "host", "plugin", "check"}
    assert all(seconds >= 0 for seconds in cut.timings.values())


LABEL_SETS = {
    "strings": ["a", "b", "c", "d", "e"],
    "mixed hashables": [1, "one", (1, "x"), frozenset({2}), None],
    "floats and bytes": [0.5, b"raw", 2.5, "2.5", -1],
    "ints not in order": [40, 10, 30, 20, 0],
}


@pytest.mark.parametrize("labels", list(LABEL_SETS))
def test_labels_name_nodes_and_sides(labels):
    names = LABEL_SETS[labels]
    edges = [(names[u], names[v]) for u, v in PATH_WITH_CHORD]
    cut = kestrin.minimum_cut(edges, PATH_WEIGHTS, nodes=names, plugin="Minimum Cut")
    assert cut.weight == 8 and list(cut.edges) == [5]
    # The sides are lists of labels in node order; the first holds the first node.
    assert cut.sides == ([names[0], names[1], names[2], names[3]], [names[4]])


def test_a_node_count_counts_isolated_nodes():
    assert kestrin.minimum_cut([(0, 1)], nodes=2).connected
    cut = kestrin.minimum_cut(np.array([[0, 1]]), nodes=np.int64(3))
    assert not cut.connected and cut.components == 2
    with pytest.raises(ValueError) as raised:
        kestrin.minimum_cut([(0, 1), (1, 2)], nodes=2)
    assert "edge 1: node id 2 is not below the node count 2" in str(raised.value)
    with pytest.raises(ValueError):
        kestrin.minimum_cut(np.array([[0, 5]]), nodes=5)
    for count in (-1, 10**30, -(10**30)):
        with pytest.raises(ValueError, match="is not a number of nodes"):
            kestrin.minimum_cut([], nodes=count)


def test_labels_count_isolated_nodes():
    # The third node has no edge: the graph is not connected and has no cut.
    cut = kestrin.minimum_cut([("a", "b")], nodes=["a", "b", "c"])
    assert not cut.connected and cut.components == 2
    assert cut.weight == 0 and len(cut.edges) == 0


def test_numpy_input_is_not_copied():
    # A copy of the edges or weights made on the Python side would be traced; the host's own
    # copy into its graph is made by C++ and is not.
    rng = np.random.default_rng(7)
    n, m = 2000, 200_000
    edges = np.column_stack([np.arange(m) % n, rng.integers(0, n, m)]).astype(np.int32)
    edges = edges[::-1]  # a view with negative strides
    weights = rng.integers(1, 100, m).astype(np.float64)
    kestrin.minimum_cut(edges[:10], weights[:10], plugin="Python Test Threads Star")
    tracemalloc.start()
    try:
        kestrin.minimum_cut(edges, weights, plugin="Python Test Threads Star")
        _, peak = tracemalloc.get_traced_memory()
    finally:
        tracemalloc.stop()
    # The answer's own arrays (a side of n ids, a few cut edges) are far below one input copy.
    assert peak < min(edges.nbytes, weights.nbytes) / 8


# Graphs without a cut: weight 0, no edges, and why.
NO_CUT = {
    "empty": ([], None, "the graph has fewer than two nodes: it has no cut", True, 0),
    "empty numpy": (np.empty((0, 2), dtype=np.int64), None, "fewer than two nodes", True, 0),
    "one node with a loop": ([(0, 0)], None, "fewer than two nodes", True, 1),
    "two nodes, no edge": ([], ["x", "y"], "not connected (2 components)", False, 2),
    "two triangles": (
        [(0, 1), (1, 2), (2, 0), (3, 4), (4, 5), (5, 3)],
        None,
        "the graph is not connected (2 components): it has no cut",
        False,
        2,
    ),
}


@pytest.mark.parametrize("case", list(NO_CUT))
def test_graphs_without_a_cut(plugin, case):
    edges, nodes, reason, connected, components = NO_CUT[case]
    cut = kestrin.minimum_cut(edges, nodes=nodes, plugin=plugin)
    assert cut.weight == 0 and len(cut.edges) == 0
    assert all(len(side) == 0 for side in cut.sides)
    assert reason in cut.reason
    assert cut.connected == connected and cut.components == components


# Input that is not a graph, or weights that cannot weigh one.
BAD_INPUT = {
    "negative id": ([(0, 1), (1, -2)], None, None, ValueError, "edge 1: node id -2 is negative"),
    "negative id in numpy": (
        np.array([[0, 1], [-1, 2]]),
        None,
        None,
        ValueError,
        "edge 1: node id -1 is negative",
    ),
    "id beyond 32 bits": ([(0, 2**40)], None, None, ValueError, "edge 0: node id 1099511627776"),
    "id beyond 32 bits in numpy": (
        np.array([[0, 2**40]]),
        None,
        None,
        ValueError,
        "is too large",
    ),
    "float id": ([(0, 1.5)], None, None, TypeError, "node 1.5 is not an integer id"),
    "float array": (np.array([[0.0, 1.0]]), None, None, TypeError, "is not an integer id"),
    # Bools were read as the ids 0 and 1.
    "bool array": (
        np.array([[True, False], [False, True]]),
        None,
        None,
        TypeError,
        "edges: a NumPy array of bool holds no node ids",
    ),
    "bool id": ([(0, 1), (True, 2)], None, None, TypeError, "edge 1: node True is a bool"),
    "NumPy bool id": ([(np.bool_(False), 1)], None, None, TypeError, "node False is a bool"),
    "label without nodes": ([("a", "b")], None, None, TypeError, "give nodes=..."),
    "not a pair": ([(0, 1), 5], None, None, TypeError, "edge 1: 5 is not a pair of nodes"),
    "a string is not a pair": (["ab"], None, None, TypeError, "'ab' is not a pair of nodes"),
    "three ends": ([(0, 1, 2)], None, None, ValueError, "has 3 items, not the two ends"),
    "array of three columns": (np.zeros((2, 3), dtype=int), None, None, ValueError, "(m, 2)"),
    "not iterable": (7, None, None, TypeError, "not iterable"),
    "unknown label": (
        [("a", "z")],
        None,
        ["a", "b"],
        ValueError,
        "edge 0: node 'z' is not in nodes",
    ),
    "label listed twice": ([("a", "b")], None, ["a", "b", "a"], ValueError, "'a' is listed twice"),
    "unhashable label": ([("a", ["b"])], None, ["a", "b"], TypeError, "not hashable"),
    "unhashable node": ([("a", "b")], None, ["a", ["b"]], TypeError, "unhashable"),
    "too few weights": (
        [(0, 1), (1, 2)],
        [1],
        None,
        ValueError,
        "weights has 1 values for 2 edges",
    ),
    "too many weights": (
        [(0, 1)],
        np.ones(3),
        None,
        ValueError,
        "weights has 3 values for 1 edges",
    ),
    "negative weight": (
        [(0, 1), (1, 2)],
        [1, -2],
        None,
        ValueError,
        "edge 1 (1, 2): weight -2.0 is negative",
    ),
    "negative weight with labels": (
        [("a", "b")],
        [-1],
        ["a", "b"],
        ValueError,
        "edge 0 ('a', 'b'): weight -1.0 is negative",
    ),
    "NaN weight": ([(0, 1)], [float("nan")], None, ValueError, "weight nan is not a number"),
    "NaN in numpy": ([(0, 1)], np.array([np.nan]), None, ValueError, "weight nan is not a number"),
    "infinite weight": ([(0, 1)], [float("inf")], None, ValueError, "weight inf is infinite"),
    # It was a TypeError saying the weight is no number.
    "integer weight beyond the doubles": (
        [(0, 1)],
        [10**400],
        None,
        ValueError,
        "0 is too large (weights must be finite doubles",
    ),
    "integer beyond the doubles in an object array": (
        [(0, 1)],
        np.array([10**400], dtype=object),
        None,
        ValueError,
        "0 is too large",
    ),
    "negative in int array": ([(0, 1)], np.array([-3]), None, ValueError, "-3.0 is negative"),
    "text weight": (
        [(0, 1)],
        ["heavy"],
        None,
        TypeError,
        "edge 0 (0, 1): weight 'heavy' is not a number",
    ),
    "weights not a sequence": ([(0, 1)], 3.0, None, TypeError, "weights must be a sequence"),
    "two-dimensional weights": ([(0, 1)], np.ones((1, 1)), None, ValueError, "one-dimensional"),
    "complex weights": (
        [(0, 1)],
        np.ones(1, dtype=complex),
        None,
        TypeError,
        "weights: NumPy arrays",
    ),
}


@pytest.mark.parametrize("case", list(BAD_INPUT))
def test_bad_input_is_refused_naming_the_fault(case):
    edges, weights, nodes, error, message = BAD_INPUT[case]
    with pytest.raises(error) as raised:
        kestrin.minimum_cut(edges, weights, nodes=nodes)
    assert message in str(raised.value)


# Plugins that fail, each in its own way (the test plugins).
PLUGIN_FAILURES = {
    "no such plugin": ("No Such Plugin", kestrin.PluginError, "no plugin named 'No Such Plugin'"),
    "not a selection": ("Python Test Not A Selection", kestrin.PluginError, "not a selection"),
    "run fails": ("Python Test Fails", kestrin.PluginError, "'Python Test Fails' failed to run"),
    "run throws": ("Python Test Throws", kestrin.PluginError, "the test plugin throws"),
    "answer is no cut": ("Python Test Selects Everything", kestrin.PluginError, "is not a cut"),
    "check refuses": ("Python Test Refuses", ValueError, "refuses every graph"),
    # In Python's terms: the package gives a plugin no other parameters.
    "mandatory parameter": (
        "Python Test Needs Parameter",
        ValueError,
        "'needed' of 'Python Test Needs Parameter' is required (kestrin gives a plugin only its "
        "weights and threads)",
    ),
}


@pytest.mark.parametrize("case", list(PLUGIN_FAILURES))
def test_plugin_failures_raise(case):
    name, error, message = PLUGIN_FAILURES[case]
    with pytest.raises(error) as raised:
        kestrin.minimum_cut([(0, 1), (1, 2), (2, 0), (2, 3)], plugin=name)
    assert message in str(raised.value)
    # The module goes on working after a failure.
    assert kestrin.minimum_cut([(0, 1), (1, 2)], plugin="Minimum Cut").weight == 1


def test_plugin_errors_are_runtime_errors_and_format_errors_value_errors():
    assert issubclass(kestrin.PluginError, RuntimeError)
    assert issubclass(kestrin.FormatError, ValueError)


def test_threads_reach_a_plugin_that_has_them():
    # The test plugin selects the edges of node threads - 1: a star 0-1, 0-2, 0-3 plus 1-2-3.
    edges = [(0, 1), (0, 2), (0, 3), (1, 2), (2, 3)]
    for threads, node in [(1, 0), (2, 1), (4, 3)]:
        cut = kestrin.minimum_cut(edges, plugin="Python Test Threads Star", threads=threads)
        assert [int(v) for v in cut.sides[1 if node != 0 else 0]] == [node]


def test_more_threads_than_a_parameter_holds_count_as_every_core():
    cut = kestrin.minimum_cut([(0, 1), (1, 2), (2, 0), (2, 3)], threads=2**40)
    assert cut.weight == 1.0


def test_threads_are_ignored_by_a_plugin_without_them():
    cut = kestrin.minimum_cut([(0, 1), (1, 2)], plugin="Minimum Cut", threads=3)
    assert cut.weight == 1


@pytest.mark.parametrize(
    "threads,error",
    [(0, ValueError), (-1, ValueError), (True, TypeError), (1.5, TypeError), ("2", TypeError)],
)
def test_bad_thread_counts_are_refused(threads, error):
    with pytest.raises(error):
        kestrin.minimum_cut([(0, 1)], threads=threads)


def test_plugin_must_be_a_name():
    with pytest.raises(TypeError):
        kestrin.minimum_cut([(0, 1)], plugin=1)


def test_run_releases_the_gil():
    # The test plugin waits 0.4 s before it answers; another thread runs Python meanwhile.
    answers = []
    worker = threading.Thread(
        target=lambda: answers.append(
            kestrin.minimum_cut([(0, 1), (1, 2), (2, 0), (0, 3)], plugin="Python Test Slow Star")
        )
    )
    ticks = 0
    worker.start()
    started = time.monotonic()
    while worker.is_alive() and time.monotonic() - started < 30:
        ticks += 1
        time.sleep(0.01)
    worker.join()
    assert answers and list(answers[0].sides[0]) == [0]
    assert ticks >= 10


def test_runs_from_several_threads_take_turns_and_all_answer():
    results = {}

    def run(k):
        edges = [(0, 1), (1, 2), (2, 0), (2, 3)] + [(3, 4)] * (k + 1)
        results[k] = kestrin.minimum_cut(edges, plugin="Minimum Cut").weight

    workers = [threading.Thread(target=run, args=(k,)) for k in range(6)]
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    assert results == {k: 1.0 for k in range(6)}


def _send_a_cut_weight(queue):
    queue.put(kestrin.minimum_cut([(0, 1), (1, 2), (2, 0), (2, 3)]).weight)


def test_a_child_forked_during_another_threads_run_runs_too():
    # multiprocessing's default on Linux forks; a thread inside a run then held the run lock in
    # the child, where no thread would ever release it, and the child's first run never ended.
    kestrin.minimum_cut([(0, 1)], plugin="Python Test Slow Star")  # plugins loaded first
    worker = threading.Thread(
        target=lambda: kestrin.minimum_cut([(0, 1), (1, 2)], plugin="Python Test Slow Star")
    )
    worker.start()
    time.sleep(0.1)  # inside its 0.4 s wait
    fork = multiprocessing.get_context("fork")
    answers = fork.Queue()
    child = fork.Process(target=_send_a_cut_weight, args=(answers,))
    child.start()
    child.join(timeout=60)
    hung = child.is_alive()
    if hung:
        child.kill()
        child.join()
    worker.join()
    assert not hung, "the forked child's run never ended"
    assert child.exitcode == 0
    assert answers.get(timeout=10) == 1.0


def test_a_cut_heavier_than_any_double_is_refused(plugin):
    # Every cut of a triangle of 1e308 edges weighs 2e308, beyond the doubles.
    with pytest.raises(ValueError) as raised:
        kestrin.minimum_cut([(0, 1), (1, 2), (2, 0)], [1e308] * 3, plugin=plugin)
    assert "more than the largest number a double holds" in str(raised.value)


def test_weights_whose_sums_drop_edges_are_warned_of(plugin):
    # 2^53 + 1 is 2^53 in doubles: a weight-1 edge can vanish from a sum. Fast Minimum Cut sums
    # exactly, so its cut is the lightest one and there is nothing to warn of.
    edges = [(0, 1), (0, 1), (1, 2)]
    if plugin == "Fast Minimum Cut":
        with warnings.catch_warnings():
            warnings.simplefilter("error")
            cut = kestrin.minimum_cut(edges, [2.0**53, 1, 2.0**53 + 2], plugin=plugin)
        assert sorted(cut.edges) == [0, 1]
    else:
        with pytest.warns(RuntimeWarning, match="2\\^53 times their smallest non-zero value"):
            cut = kestrin.minimum_cut(edges, [2.0**53, 1, 2.0**53 + 2], plugin=plugin)
    assert_is_cut(cut, 3, edges, [2.0**53, 1, 2.0**53 + 2])
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        kestrin.minimum_cut(edges, [2.0**40, 1, 3], plugin=plugin)


def test_minimum_cuts_tie_rule_is_warned_of_where_it_decided():
    if "Minimum Cut" not in kestrin.plugins():
        pytest.skip("Minimum Cut is not loaded")
    # Node 0 is taken first; then 1 before 2 by number, though 2 is 9e-10 heavier: the cut of
    # 9e-10 is answered where one of 1e-12 exists.
    edges = [(0, 1), (0, 2)]
    with pytest.warns(RuntimeWarning, match="within 1e-9 of each other as equal"):
        cut = kestrin.minimum_cut(edges, [1e-12, 9e-10], plugin="Minimum Cut")
    assert cut.weight == 9e-10
    # Integers, sevenths and decimals are ordered as their exact sums: no warning.
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        for weights in ([1, 2, 3], [1 / 7, 2 / 7, 3 / 7], [0.1, 0.2, 0.3]):
            kestrin.minimum_cut([(0, 1), (1, 2), (2, 0)], weights, plugin="Minimum Cut")
