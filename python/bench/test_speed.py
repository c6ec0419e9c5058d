"""The package's speed beside networkx, with pytest-benchmark, all in one run:

- kestrin.networkx.stoer_wagner against networkx.stoer_wagner on seeded random graphs (the
  same graph object for both, integer weights 1..100);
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

# networkx's Stoer-Wagner takes about a minute on the first and many minutes on the second, so
# it is measured once on each.
CUT_SIZES = {"gnm-2000-20000": (2000, 20000), "gnm-10000-100000": (10000, 100000)}
CONVERSION_SIZES = {"gnm-10000-100000": (10000, 100000), "gnm-100000-1000000": (100000, 1000000)}

_graphs = {}


def random_graph(n, m):
    """A connected G(n, m) graph, the first seed from 1 on that gives one, with weights 1..100."""
    if (n, m) not in _graphs:
        for seed in itertools.count(1):
            G = nx.gnm_random_graph(n, m, seed=seed)
            if nx.is_connected(G):
                break
        rng = random.Random(seed)
        for _, _, data in G.edges(data=True):
            data["weight"] = rng.randint(1, 100)
        _graphs[(n, m)] = G
    return _graphs[(n, m)]


@pytest.mark.parametrize("solver", ["networkx", "kestrin"])
@pytest.mark.parametrize("size", list(CUT_SIZES))
def test_stoer_wagner(benchmark, size, solver):
    G = random_graph(*CUT_SIZES[size])
    benchmark.group = f"stoer_wagner {size}"
    benchmark.extra_info["plugin"] = kestrin.default_plugin()
    if solver == "networkx":
        value, _ = benchmark.pedantic(nx.stoer_wagner, args=(G,), rounds=1, iterations=1)
    else:
        value, _ = benchmark.pedantic(
            knx.stoer_wagner, args=(G,), rounds=5, iterations=1, warmup_rounds=1
        )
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
