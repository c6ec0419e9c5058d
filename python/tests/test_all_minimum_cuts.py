"""kestrin.all_minimum_cuts: the count, the cactus and the crossing edges against every
bipartition, known counts, labelled inputs, and the cactus as plain lists or a networkx graph."""

import fractions
import itertools

import networkx as nx
import pytest

import kestrin
from conftest import random_multigraph


def lightest_bipartitions(n, edges, weights):
    """Every lightest bipartition (exact sums), as frozensets of the side without node 0."""
    weights = [1] * len(edges) if weights is None else weights
    exact = [fractions.Fraction(w) for w in weights]
    best, cuts = None, []
    for bits in range(1, 2 ** (n - 1)):
        side = frozenset(v for v in range(1, n) if (bits >> (v - 1)) & 1)
        w = sum(x for (u, v), x in zip(edges, exact) if (u in side) != (v in side))
        if best is None or w < best:
            best, cuts = w, []
        if w == best:
            cuts.append(side)
    return best, cuts


def cactus_cuts(cuts, n):
    """The partitions a cactus (networkx form) stands for, as sides without node 0."""
    graph = cuts.cactus
    found = []
    tree = [(a, b) for a, b, cycle in graph.edges(data="cycle") if not cycle]
    on_cycle = nx.Graph([(a, b) for a, b, cycle in graph.edges(data="cycle") if cycle])
    removals = [[e] for e in tree]
    for ring in nx.cycle_basis(on_cycle):
        ring_edges = [(ring[i], ring[(i + 1) % len(ring)]) for i in range(len(ring))]
        removals += [list(pair) for pair in itertools.combinations(ring_edges, 2)]
    root = cuts.node_cactus[0]
    for removed in removals:
        rest = graph.copy()
        rest.remove_edges_from(removed)
        reached = nx.node_connected_component(rest, int(root))
        found.append(frozenset(v for v in range(n) if int(cuts.node_cactus[v]) not in reached))
    return found


@pytest.mark.parametrize("n,m", [(2, 2), (4, 5), (6, 8), (8, 12), (10, 14)])
def test_cactus_holds_every_lightest_bipartition_once(rng, n, m):
    for weighting in (lambda rng: rng.randint(1, 3), lambda rng: rng.choice([0.5, 1.5, 0.1, 0.2])):
        for _ in range(15):
            edges, weights = random_multigraph(rng, n, m, weighting)
            best, expected = lightest_bipartitions(n, edges, weights)
            cuts = kestrin.all_minimum_cuts(edges, weights, nodes=n)
            assert cuts.plugin == "All Minimum Cuts"
            assert cuts.count == len(expected)
            if not cuts.connected:
                assert best == 0
                continue
            assert fractions.Fraction(cuts.weight) == best or cuts.weight == float(best)
            # An empty cactus node on exactly two cycles stands for one cut from each: the same.
            assert set(cactus_cuts(cuts, n)) == set(expected)
            crossing = [i for i, (u, v) in enumerate(edges)
                        if any((u in side) != (v in side) for side in expected)]
            assert list(cuts.edges) == crossing


@pytest.mark.parametrize("name,edges,count", [
    ("cycle of 5", [(i, (i + 1) % 5) for i in range(5)], 10),
    ("cycle of 2000", [(i, (i + 1) % 2000) for i in range(2000)], 1999000),
    ("path of 7", [(i, i + 1) for i in range(6)], 6),
    ("complete 6", list(itertools.combinations(range(6), 2)), 6),
    ("ring of 4 cliques", [(5 * c + i, 5 * c + j) for c in range(4)
                           for i, j in itertools.combinations(range(5), 2)]
     + [(5 * c, 5 * ((c + 1) % 4) + 1) for c in range(4)], 6),
])
def test_known_counts(name, edges, count):
    assert kestrin.all_minimum_cuts(edges, as_networkx=False).count == count


def test_plain_lists_without_networkx_and_labels():
    cuts = kestrin.all_minimum_cuts([("a", "b"), ("b", "c"), ("c", "a"), ("c", "d")],
                                    nodes=["a", "b", "c", "d"], as_networkx=False)
    assert cuts.weight == 1 and cuts.count == 1
    assert cuts.node_cactus["a"] == cuts.node_cactus["b"] == cuts.node_cactus["c"]
    assert cuts.node_cactus["d"] != cuts.node_cactus["a"]
    assert sorted(map(sorted, cuts.cactus["nodes"])) == [["a", "b", "c"], ["d"]]
    assert [w for _, _, w in cuts.cactus["edges"]] == [1.0]
    assert list(cuts.edges) == [3]


def test_networkx_graph_in_networkx_cactus_out():
    graph = nx.cycle_graph(["x", "y", "z", "w"])
    cuts = kestrin.all_minimum_cuts(graph)
    assert cuts.count == 6 and cuts.weight == 2
    assert isinstance(cuts.cactus, nx.Graph)
    assert sorted(m for _, held in cuts.cactus.nodes(data="members") for m in held) == \
        ["w", "x", "y", "z"]
    assert all(w == 1.0 for _, _, w in cuts.cactus.edges(data="weight"))


def test_components_count_beyond_any_integer_type():
    edges = [(2 * i, 2 * i + 1) for i in range(70)]
    cuts = kestrin.all_minimum_cuts(edges)
    assert not cuts.connected and cuts.weight == 0
    assert cuts.count == 2 ** 69 - 1
    assert list(cuts.edges) == []
