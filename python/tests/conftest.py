"""What the package's tests share: the minimum-cut plugins to run, an oracle that knows nothing of
them, and the checks that make an answer a minimum cut."""

import math
import os
import random
import subprocess
import sys

import pytest

import kestrin

# The plugins that answer a minimum cut; every exactness test runs each one that is loaded.
MINIMUM_CUT_PLUGINS = [
    name for name in ("Minimum Cut", "Fast Minimum Cut") if name in kestrin.plugins()
]

SOURCE_DIR = os.environ.get("KESTRIN_TEST_SOURCE_DIR", "")
BUILD_DIR = os.environ.get("KESTRIN_TEST_BUILD_DIR", "")


@pytest.fixture(params=MINIMUM_CUT_PLUGINS)
def plugin(request):
    return request.param


def brute_force_minimum(n, edges, weights=None):
    """The lightest weight over all splits of nodes 0..n-1 into two non-empty sides, by trying
    every split (n <= 16); None for fewer than two nodes."""
    if n < 2:
        return None
    weights = [1] * len(edges) if weights is None else list(weights)
    best = None
    # Node n-1 stays on side 0, so each split is tried once.
    for mask in range(1, 1 << (n - 1)):
        total = 0
        for (u, v), w in zip(edges, weights):
            if ((mask >> u) & 1) != ((mask >> v) & 1):
                total += w
        if best is None or total < best:
            best = total
    return best


def crossing(edges, weights, side_of):
    """Positions and total weight of the edges whose ends lie on different sides."""
    weights = [1] * len(edges) if weights is None else list(weights)
    positions = [i for i, (u, v) in enumerate(edges) if side_of[u] != side_of[v]]
    return positions, sum(weights[i] for i in positions)


def assert_is_cut(cut, n, edges, weights=None):
    """The answer's sides split 0..n-1 into two non-empty parts, its edges are exactly the
    edges between them and its weight is their total weight."""
    side_a = [int(v) for v in cut.sides[0]]
    side_b = [int(v) for v in cut.sides[1]]
    assert sorted(side_a + side_b) == list(range(n)), "the sides are not a partition"
    assert side_a and side_b, "a side is empty"
    side_of = {v: 0 for v in side_a}
    side_of.update({v: 1 for v in side_b})
    positions, total = crossing(edges, weights, side_of)
    assert [int(e) for e in cut.edges] == positions
    assert math.isclose(cut.weight, total, rel_tol=1e-12, abs_tol=1e-12)


def random_multigraph(rng, n, m, weight):
    """m edges on nodes 0..n-1 with parallel edges and self-loops, connected by a path first
    (its edges among the m when m allows) and weighed by weight(rng)."""
    order = list(range(n))
    rng.shuffle(order)
    edges = [(order[i], order[i + 1]) for i in range(n - 1)]
    while len(edges) < m:
        edges.append((rng.randrange(n), rng.randrange(n)))
    rng.shuffle(edges)
    return edges, [weight(rng) for _ in edges]


def run_python(code, env=None, cwd=None, timeout=120):
    """Runs code in a new interpreter (this one), with this process's environment changed by
    env (a value None removes the variable)."""
    environment = dict(os.environ)
    for key, value in (env or {}).items():
        if value is None:
            environment.pop(key, None)
        else:
            environment[key] = value
    return subprocess.run(
        [sys.executable, "-c", code],
        env=environment,
        cwd=cwd,
        capture_output=True,
        text=True,
        timeout=timeout,
    )


@pytest.fixture
def rng(request):
    """A generator seeded by the test's name, so that every run sees the same graphs."""
    return random.Random(request.node.name)

