"""The package's speed beside networkx, with pytest-benchmark, all in one run:

- kestrin.networkx.stoer_wagner against networkx.stoer_wagner on graphs of every size, from the
  46-node Tutte graph to seeded random graphs of 10^5 edges (the same graph object for both,
  integer weights 1..100), with the drop-in's own part of each call beside the plugin's;
- reading a networkx graph into the host's form against networkx's own iteration over the
  edges with their weights;
- kestrin.minimum_cut on NumPy arrays of 10^6 edges: the package's own time (reading the
  arrays, making the answer) against the plugin's.

python/bench/report runs it and writes docs/python-performance.md from the results.
"""

import collections
import itertools
import random
import time

import networkx as nx
import numpy as np
import pytest

import kestrin
import kestrin._kestrin as native
import kestrin.networkx as knx

# networkx's Stoer-Wagner takes about a minute on gnm-2000-20000 and many minutes on
# gnm-10000-100000, so it is measured once on those; the smaller ones get rounds enough for a
# median.
CUT_SIZES = {
    "tutte-46-69": None,
    "gnm-100-1000": (100, 1000),
    "gnm-300-3000": (300, 3000),
    "gnm-1000-10000": (1000, 10000),
    "gnm-2000-20000": (2000, 20000),
    "gnm-10000-100000": (10000, 100000),
}
NETWORKX_ROUNDS = {"tutte-46-69": 50, "gnm-100-1000": 20, "gnm-300-3000": 5, "gnm-1000-10000": 1}
CONVERSION_SIZES = {"gnm-10000-100000": (10000, 100000), "gnm-100000-1000000": (100000, 1000000)}

_graphs = {}


def random_graph(n, m):
    """A connected G(n, m) graph, the first seed from 1 on that gives one, with weights 1..100;
    the Tutte graph for None."""
    if (n, m) not in _graphs:
        if n is None:
            G, seed = nx.tutte_graph(), 1
        else:
            for seed in itertools.count(1):
                G = nx.gnm_random_graph(n, m, seed=seed)
                if nx.is_connected(G):
                    break
        rng = random.Random(seed)
        for _, _, data in G.edges(data=True):
            data["weight"] = rng.randint(1, 100)
        _graphs[(n, m)] = G
    return _graphs[(n, m)]


def _graph(size):
    return random_graph(*(CUT_SIZES[size] or (None, None)))


@pytest.mark.parametrize("solver", ["networkx", "kestrin"])
@pytest.mark.parametrize("size", list(CUT_SIZES))
def test_stoer_wagner(benchmark, size, solver):
    G = _graph(size)
    benchmark.group = f"stoer_wagner {size}"
    benchmark.extra_info["plugin"] = kestrin.default_plugin()
    benchmark.extra_info["edges"] = G.number_of_edges()
    if solver == "networkx":
        rounds = NETWORKX_ROUNDS.get(size, 1)
        value, _ = benchmark.pedantic(nx.stoer_wagner, args=(G,), rounds=rounds, iterations=1)
    else:
        rounds = 200 if G.number_of_edges() <= 10_000 else 5
        value, _ = benchmark.pedantic(
            knx.stoer_wagner, args=(G,), rounds=rounds, iterations=1, warmup_rounds=1
        )
        # The plugin's own time on the same graph with the threads the drop-in chooses, by the
        # host's clock: what is left of a call is the drop-in's own part (reading the graph,
        # the host's graph and check, networkx's answer).
        graph = native.NetworkxGraph(G, "weight")
        threads = kestrin._threads_for(None, graph.edge_count)
        plugin_seconds = sorted(
            graph.minimum_cut(None, threads)[-1]["plugin"] for _ in range(min(rounds, 50))
        )
        benchmark.extra_info["plugin_seconds"] = plugin_seconds[len(plugin_seconds) // 2]
        benchmark.extra_info["threads"] = threads
    benchmark.extra_info["cut_value"] = value


def _iterate_networkx_edges(G):
    collections.deque(G.edges(data="weight", default=1), maxlen=0)


@pytest.mark.parametrize("step", ["networkx edge iteration", "kestrin conversion"])
@pytest.mark.parametrize("size", list(CONVERSION_SIZES))
def test_conversion(benchmark, size, step):
    G = random_graph(*CONVERSION_SIZES[size])
    benchmark.group = f"conversion {size}"
    if step == "kestrin conversion":
        benchmark.pedantic(native.NetworkxGraph, args=(G, "weight"), rounds=5, warmup_rounds=1)
    else:
        benchmark.pedantic(_iterate_networkx_edges, args=(G,), rounds=5, warmup_rounds=1)


def test_numpy_overhead(benchmark):
    if kestrin.default_plugin() == "Minimum Cut":
        pytest.skip("Stoer-Wagner would take hours on 10^6 edges")
    n, m = 100_000, 1_000_000
    rng = np.random.default_rng(1)
    order = rng.permutation(n)
    path = np.column_stack([order[:-1], order[1:]])
    edges = np.vstack([path, rng.integers(0, n, (m - (n - 1), 2))]).astype(np.int64)
    weights = rng.integers(1, 101, m).astype(np.float64)
    benchmark.group = "numpy 100000-1000000"
    runs = []

    def run():
        start = time.perf_counter()
        cut = kestrin.minimum_cut(edges, weights)
        runs.append((time.perf_counter() - start, cut.timings))
        return cut

    cut = benchmark.pedantic(run, rounds=5, iterations=1, warmup_rounds=1)
    benchmark.extra_info["plugin"] = cut.plugin
    benchmark.extra_info["cut_value"] = cut.weight
    # Medians of each part over the measured rounds (the warm-up round is the first).
    measured = runs[1:]
    walls = sorted(wall for wall, _ in measured)
    benchmark.extra_info["seconds"] = {"wall": walls[len(walls) // 2]}
    for part in ("input", "host", "plugin", "check"):
        values = sorted(timings[part] for _, timings in measured)
        benchmark.extra_info["seconds"][part] = values[len(values) // 2]
    overheads = sorted(
        wall - timings["host"] - timings["plugin"] - timings["check"] for wall, timings in measured
    )
    benchmark.extra_info["seconds"]["package"] = overheads[len(overheads) // 2]
