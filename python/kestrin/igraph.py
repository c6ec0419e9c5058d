"""Minimum cuts of igraph graphs, answered by the Kestrin plugins.

``mincut(graph, capacity=None)`` answers as ``graph.mincut(capacity=...)`` does for the whole
graph: an ``igraph.Cut`` with its ``value`` (a float), ``cut`` (the ids of the cut edges) and
``partition``, as igraph's own Stoer-Wagner gives them, for a connected graph, one that is not
(value 0, its first vertex's component against the rest), one of a single vertex (value inf) and
the empty graph (value 0).

Where the answer differs from igraph:

- Ties: when several cuts are lightest, the cut returned, and so the partition, may be another
  one (the value is the same); the first side is the one of vertex 0.
- Directed graphs and a source or target: igraph answers those with flows; they are refused here.
- Weights must be finite numbers >= 0; a NaN, infinite or negative one raises ValueError naming
  the edge.
"""

from __future__ import annotations

import igraph as _ig

from . import _kestrin, _plugin, _threads_for

__all__ = ["mincut"]


def _capacities(graph, capacity):
    if capacity is None:
        return None
    if isinstance(capacity, str):
        if capacity not in graph.es.attribute_names():
            known = ", ".join(repr(name) for name in graph.es.attribute_names()) or "none"
            raise ValueError(f"the graph has no edge attribute {capacity!r} (it has: {known})")
        return graph.es[capacity]
    return capacity


def mincut(graph, source=None, target=None, capacity=None, *, plugin=None, threads=None):
    """The minimum cut of the whole of an undirected igraph graph, as ``graph.mincut()``.

    capacity
        None for unit weights (as igraph), the name of an edge attribute, or one number >= 0
        per edge.
    source, target
        Accepted for igraph's signature; they must be None (a cut between two vertices is
        igraph's ``graph.mincut(source, target)``).
    plugin, threads
        Those of ``kestrin.minimum_cut``.

    Returns an ``igraph.Cut``.
    """
    if not isinstance(graph, _ig.Graph):
        raise TypeError(f"mincut takes an igraph.Graph, not {type(graph).__name__}")
    if source is not None or target is not None:
        raise ValueError(
            "kestrin.igraph.mincut finds the minimum cut of the whole graph: give neither "
            "source nor target (a cut between two vertices is graph.mincut(source, target))"
        )
    if graph.is_directed():
        raise ValueError(
            "kestrin.igraph.mincut takes undirected graphs; give graph.as_undirected("
            "mode='each') to cut every arc as an undirected edge"
        )
    edges = graph.get_edgelist()
    answer = _kestrin.minimum_cut(
        edges, _capacities(graph, capacity), graph.vcount(), _plugin(plugin),
        _threads_for(threads, len(edges)),
    )
    value, cut_edges, side_a, _, _, connected, _, _, _ = answer
    n = graph.vcount()
    if n == 0:
        return _ig.Cut(graph, value=0.0, cut=[], partition=[])
    if n == 1:
        return _ig.Cut(graph, value=float("inf"), cut=[], partition=[0])
    if not connected:
        membership = graph.connected_components().membership
        first = [v for v in range(n) if membership[v] == membership[0]]
        return _ig.Cut(graph, value=0.0, cut=[], partition=first)
    return _ig.Cut(graph, value=float(value), cut=[int(e) for e in cut_edges],
                   partition=[int(v) for v in side_a])
