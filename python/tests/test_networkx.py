"""kestrin.networkx: the same answers as networkx.stoer_wagner (value, types, errors) on
networkx's own data sets and on seeded random graphs, and minimum_cut_edges on what networkx
refuses (multigraphs, graphs that are not connected)."""

import fractions
import math
import random

import networkx as nx
import numpy as np
import pytest

import kestrin
import kestrin.networkx as knx

DATA_SETS = {
    "karate club": nx.karate_club_graph,
    "les miserables": nx.les_miserables_graph,
    "florentine families": nx.florentine_families_graph,
    "davis southern women": nx.davis_southern_women_graph,
}


def crossing_weight(G, sides, weight="weight"):
    """The total weight of G's edges (each parallel edge and its own weight) between the
    sides, self-loops never; also checks that the sides split G's nodes in two."""
    side_a, side_b = sides
    assert len(side_a) + len(side_b) == len(G)
    assert set(side_a) | set(side_b) == set(G) and not set(side_a) & set(side_b)
    a = set(side_a)
    return sum(
        (d.get(weight, 1) if weight is not None else 1)
        for u, v, d in G.edges(data=True)
        if (u in a) != (v in a)
    )


def assert_same_answer(G, weight="weight"):
    expected, _ = nx.stoer_wagner(G, weight=weight)
    value, sides = knx.stoer_wagner(G, weight=weight)
    assert type(value) is type(expected)
    assert math.isclose(value, expected, rel_tol=1e-9)
    assert isinstance(sides, tuple) and all(isinstance(side, list) for side in sides)
    assert side_a_and_b_non_empty(sides)
    assert math.isclose(crossing_weight(G, sides, weight), value, rel_tol=1e-9)
    return value


def side_a_and_b_non_empty(sides):
    return len(sides[0]) > 0 and len(sides[1]) > 0


@pytest.mark.parametrize("weight", ["weight", None])
@pytest.mark.parametrize("data_set", list(DATA_SETS))
def test_data_sets_give_networkx_value(data_set, weight):
    assert_same_answer(DATA_SETS[data_set](), weight)


def random_connected_graph(seed, n, m, weight):
    rng = random.Random(seed)
    G = nx.gnm_random_graph(n, m, seed=seed)
    order = list(G)
    rng.shuffle(order)
    nx.add_path(G, order)
    for u, v in G.edges:
        G.edges[u, v]["weight"] = weight(rng)
    return G


RANDOM_WEIGHTS = {
    "integers": lambda rng: rng.randint(1, 20),
    "integers with zeros": lambda rng: rng.choice([0, 1, 2]),
    "fractional": lambda rng: rng.uniform(0.001, 5.0),
    "equal": lambda rng: 3,
}


@pytest.mark.parametrize("seed", range(6))
@pytest.mark.parametrize("weights", list(RANDOM_WEIGHTS))
def test_random_graphs_give_networkx_value(seed, weights):
    rng = random.Random(seed)
    n = rng.randint(5, 60)
    m = rng.randint(n, 4 * n)
    assert_same_answer(random_connected_graph(seed, n, m, RANDOM_WEIGHTS[weights]))


# The value has the type of the weights, as networkx's has.
VALUE_TYPES = {
    "ints": [3, 4, 5],
    "floats": [0.5, 4.0, 5.0],
    "fractions": [fractions.Fraction(1, 3), fractions.Fraction(1, 2), fractions.Fraction(5)],
    "numpy float64": [np.float64(1.5), np.float64(2.5), np.float64(9)],
    "numpy int64": [np.int64(2), np.int64(3), np.int64(9)],
    "bools": [True, True, True],
}


@pytest.mark.parametrize("kind", list(VALUE_TYPES))
def test_value_has_networkx_type(kind):
    a, b, c = VALUE_TYPES[kind]
    G = nx.Graph()
    G.add_edge("x", "y", weight=a)
    G.add_edge("y", "z", weight=b)
    G.add_edge("z", "x", weight=c)
    G.add_edge("x", "w")  # no weight: weighs 1
    expected, _ = nx.stoer_wagner(G)
    value, _ = knx.stoer_wagner(G)
    assert type(value) is type(expected) and value == expected


def test_mixed_hashable_labels():
    G = nx.karate_club_graph()
    H = nx.relabel_nodes(G, {v: (v, "k") if v % 3 == 0 else str(v) if v % 3 == 1 else v for v in G})
    expected = assert_same_answer(G)
    assert assert_same_answer(H) == expected


def test_graph_views_give_networkx_value():
    G = nx.les_miserables_graph()
    keep = [v for v in G if G.degree(v) > 1]
    view = G.subgraph(keep)
    assert_same_answer(view)
    filtered = nx.subgraph_view(G, filter_edge=lambda u, v: G.edges[u, v]["weight"] > 1)
    giant = filtered.subgraph(max(nx.connected_components(filtered), key=len))
    assert_same_answer(giant)


@pytest.mark.parametrize("heap", [None, nx.utils.BinaryHeap, nx.utils.PairingHeap, object()])
def test_heap_is_accepted_and_ignored(heap):
    G = nx.florentine_families_graph()
    assert knx.stoer_wagner(G, heap=heap)[0] == nx.stoer_wagner(G)[0]


def test_self_loops_are_ignored_weights_included():
    G = nx.Graph([(1, 2, {"weight": 2}), (2, 3, {"weight": 3}), (1, 1, {"weight": -5}),
                  (3, 3, {"weight": "heavy"})])
    value, (side_a, side_b) = knx.stoer_wagner(G)
    assert value == nx.stoer_wagner(G)[0] == 2
    assert sorted(side_a + side_b) == [1, 2, 3] and [1] in (side_a, side_b)


def _graph(edges, kind=nx.Graph, nodes=()):
    G = kind()
    G.add_nodes_from(nodes)
    G.add_edges_from(edges)
    return G


# Graphs networkx refuses: the drop-in refuses them with the same error and message.
REFUSED = {
    "directed": _graph([(1, 2), (2, 1)], nx.DiGraph),
    "multigraph": _graph([(1, 2), (1, 2)], nx.MultiGraph),
    "directed multigraph": _graph([(1, 2)], nx.MultiDiGraph),
    "empty": _graph([]),
    "one node": _graph([], nodes=[1]),
    "one node with a loop": _graph([(1, 1)]),
    "not connected": _graph([(1, 2), (3, 4)]),
    "isolated node": _graph([(1, 2)], nodes=[3]),
    "negative weight": _graph([(1, 2, {"weight": -1}), (2, 3, {"weight": 1})]),
    "negative weight, not connected": _graph([(1, 2, {"weight": -1}), (3, 4)]),
    "text weight": _graph([(1, 2, {"weight": "a"}), (2, 3, {"weight": 1})]),
}


@pytest.mark.parametrize("case", list(REFUSED))
def test_refusals_are_those_of_networkx(case):
    G = REFUSED[case]
    with pytest.raises(Exception) as theirs:
        nx.stoer_wagner(G)
    with pytest.raises(Exception) as ours:
        knx.stoer_wagner(G)
    assert type(ours.value) is type(theirs.value)
    if not isinstance(theirs.value, TypeError):  # networkx's TypeError is Python's comparison text
        assert str(ours.value) == str(theirs.value)


@pytest.mark.parametrize(
    "value,message",
    [(float("nan"), "weight nan is not a number"), (float("inf"), "weight inf is infinite"),
     (10**400, "is too large")],
)
def test_weights_that_are_no_numbers_name_the_edge(value, message):
    G = _graph([("a", "b", {"weight": 1}), ("b", "c", {"weight": value})])
    for function in (knx.stoer_wagner, knx.minimum_cut_edges):
        with pytest.raises(ValueError) as raised:
            function(G)
        assert "('b', 'c')" in str(raised.value) and message in str(raised.value)


# minimum_cut_edges: multigraphs and graphs that are not connected as well.
def collapsed(M, weight="weight"):
    """The simple graph of M: parallel edges merged with their weights added, loops dropped."""
    G = nx.Graph()
    G.add_nodes_from(M)
    for u, v, d in M.edges(data=True):
        if u == v:
            continue
        w = d.get(weight, 1)
        if G.has_edge(u, v):
            G.edges[u, v]["weight"] += w
        else:
            G.add_edge(u, v, weight=w)
    return G


def random_multigraph(seed, n, m, fractional):
    rng = random.Random(seed)
    M = nx.MultiGraph()
    order = list(range(n))
    rng.shuffle(order)
    for u, v in zip(order, order[1:]):
        M.add_edge(u, v, weight=rng.randint(1, 9))
    for _ in range(m):
        u, v = rng.randrange(n), rng.randrange(n)
        M.add_edge(u, v, weight=rng.uniform(0, 3) if fractional else rng.randint(0, 9))
    return M


def assert_cut_edges_match_sides(M, sides, cut_edges):
    a = set(sides[0])
    if M.is_multigraph():
        crossing = [(u, v, k) for u, v, k in M.edges(keys=True) if (u in a) != (v in a)]
    else:
        crossing = [(u, v) for u, v in M.edges if (u in a) != (v in a)]
    expected = sorted(crossing)
    assert sorted(cut_edges) == expected


@pytest.mark.parametrize("fractional", [False, True])
@pytest.mark.parametrize("seed", range(8))
def test_multigraph_cut_is_the_lightest(seed, fractional):
    rng = random.Random(seed)
    n = rng.randint(2, 40)
    M = random_multigraph(seed, n, rng.randint(0, 3 * n), fractional)
    value, sides, cut_edges = knx.minimum_cut_edges(M)
    expected, _ = nx.stoer_wagner(collapsed(M))
    assert math.isclose(value, expected, rel_tol=1e-9, abs_tol=1e-12)
    assert math.isclose(crossing_weight(M, sides), value, rel_tol=1e-9, abs_tol=1e-12)
    assert_cut_edges_match_sides(M, sides, cut_edges)
    assert all(u != v for u, v, _ in cut_edges)


def test_parallel_edges_each_cut_once():
    M = nx.MultiGraph()
    M.add_edges_from(
        [
            ("a", "b", "first", {"weight": 1}),
            ("a", "b", "second", {"weight": 2}),
            ("b", "c", {"weight": 10}),
            ("c", "a", {"weight": 10}),
            ("a", "a", {"weight": 0}),
        ]
    )
    value, sides, cut_edges = knx.minimum_cut_edges(M)
    # b against a and c: the two parallel edges (1 + 2) and b-c (10); a alone: 3 + 10 = 13; c
    # alone: 20. Both lightest cuts weigh 13.
    assert value == 13
    assert len(cut_edges) == len(set(cut_edges)) == 3


def test_graph_not_connected_is_split_by_a_component():
    G = _graph([(1, 2), (2, 3), ("x", "y")], nodes=["lonely"])
    value, (side_a, side_b), cut_edges = knx.minimum_cut_edges(G)
    assert value == 0 and cut_edges == []
    # The first node is the isolated one, added first.
    assert side_a == ["lonely"] and side_b == [1, 2, 3, "x", "y"]
    G.add_edge("lonely", 1)
    value, (side_a, side_b), _ = knx.minimum_cut_edges(G)
    assert side_a == ["lonely", 1, 2, 3] and side_b == ["x", "y"]


@pytest.mark.parametrize("kind", [nx.Graph, nx.MultiGraph])
def test_graphs_of_fewer_than_two_nodes(kind):
    assert knx.minimum_cut_edges(kind()) == (0, ([], []), [])
    assert knx.minimum_cut_edges(_graph([(7, 7)], kind)) == (0, ([7], []), [])


def test_zero_weight_cut_of_a_multigraph():
    M = _graph([(1, 2), (2, 3), (3, 1)], nx.MultiGraph)
    M.add_edge(3, 4, weight=0)
    M.add_edge(3, 4, weight=0)
    M.add_edges_from([(4, 5), (5, 6), (6, 4)])
    value, (side_a, side_b), cut_edges = knx.minimum_cut_edges(M)
    assert value == 0 and sorted(cut_edges) == [(3, 4, 0), (3, 4, 1)]
    assert sorted(side_a) == [1, 2, 3] and sorted(side_b) == [4, 5, 6]


EDGE_REFUSALS = {
    "directed": (_graph([(1, 2)], nx.DiGraph), nx.NetworkXNotImplemented, "directed"),
    "negative": (
        _graph([(1, 2, {"weight": -2})]),
        ValueError,
        "edge 0 (1, 2): weight -2.0 is negative",
    ),
    "text": (_graph([(1, 2, {"w": "x"})]), TypeError, "weight 'x' is not a number"),
}


@pytest.mark.parametrize("case", list(EDGE_REFUSALS))
def test_minimum_cut_edges_refusals(case):
    G, error, message = EDGE_REFUSALS[case]
    with pytest.raises(error) as raised:
        knx.minimum_cut_edges(G, weight="w" if case == "text" else "weight")
    assert message in str(raised.value)


def test_minimum_cut_edges_names_its_plugin_choice():
    G = nx.karate_club_graph()
    value, _, _ = knx.minimum_cut_edges(G, plugin="Minimum Cut", threads=2)
    assert value == nx.stoer_wagner(G)[0]
    with pytest.raises(kestrin.PluginError):
        knx.minimum_cut_edges(G, plugin="No Such Plugin")


def test_nodes_named_by_equal_objects_that_are_other_objects():
    # networkx keeps the first object of a node as its key and the object each edge was added
    # with in the neighbour's adjacency: equal ints and tuples made apart are different objects.
    G = nx.Graph()
    for u, v, w in [(10**12, 10**15, 3), (10**15, 7, 1), (7, 10**12, 2), (7, 8, 5)]:
        G.add_edge(int(str(u)), int(str(v)), weight=w)
    G.add_edge(tuple(["t", 1]), 8, weight=4)
    G.add_edge(8, ("t", int("1")), weight=1)
    assert_same_answer(G)
    value, sides, cut_edges = knx.minimum_cut_edges(G)
    assert value == nx.stoer_wagner(G)[0]
    assert_cut_edges_match_sides(G, sides, cut_edges)
