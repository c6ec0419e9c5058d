"""Minimum cuts of networkx graphs, answered by the Kestrin plugins.

``stoer_wagner`` is a drop-in for ``networkx.stoer_wagner``: the same arguments, the same
answer ``(cut_value, (side_a, side_b))`` with the same types, and the same errors for directed
graphs, multigraphs, graphs of fewer than two nodes, graphs that are not connected and negative
weights. ``minimum_cut_edges`` also takes multigraphs and graphs that are not connected, and
names the cut edges.

Where the answer differs from networkx:

- Ties: when several cuts are lightest, the cut returned, and so the sides, may be another one
  (the value is the same).
- Weights must be finite numbers (that fit a double): NaN or infinite weights raise ValueError
  naming the edge, where networkx fails inside its own code.
- The value is the sum of the cut edges' weights as stored, added in edge order; with
  fractional weights it can differ from networkx's sum in the last bits.
- Integer weights past 2^53 that no double holds exactly raise a RuntimeWarning naming the
  edge: the plugins weigh edges in doubles, so the cut found may be heavier than networkx's.
- ``threads=`` (keyword only) sets the plugin's threads.
- With ``plugin="Minimum Cut"``: its phases order sums within 1e-9 of each other as equal (the
  smaller node first), so its cut can be heavier than the lightest, by up to n - 1 times the
  largest amount a node taken falls short of another in one phase (1e-9 for one comparison the
  rule decides, more along chains of near-equal sums), and by far more than the lightest cut
  when weights are near or below 1e-9. A RuntimeWarning says so when the rule ordered two
  unequal sums against their values; integers, halves, decimals and sevenths are ordered as
  their exact sums. Fast Minimum Cut, the default, compares exactly.
"""

from __future__ import annotations

import networkx as _nx

from . import _kestrin, _plugin, _threads_for

__all__ = ["minimum_cut_edges", "stoer_wagner"]


def _raise_for_weights(graph):
    """The error of a graph whose weights cannot weigh a cut, in networkx's order: a graph that
    is not connected is told so first."""
    problem = graph.weight_problem
    if problem is None:
        return
    if graph.components() > 1:
        raise _nx.NetworkXError("graph is not connected.")
    kind, message = problem
    if kind == "negative":
        raise _nx.NetworkXError("graph has a negative-weighted edge.")
    if kind == "type":
        raise TypeError(message)
    raise ValueError(message)


def stoer_wagner(G, weight="weight", heap=None, *, threads=None):
    """The minimum cut of a connected undirected graph, as ``networkx.stoer_wagner`` answers it.

    Parameters
    ----------
    G : networkx.Graph
        Edges are weighted by the attribute ``weight``; an edge without it weighs 1, and with
        ``weight=None`` every edge does. Self-loops are ignored.
    weight : str or None
    heap : ignored
        Accepted for networkx's signature; the plugin chooses its own queues.
    threads : int or None
        Not networkx's: the threads of the plugin, as ``kestrin.minimum_cut`` takes them (None:
        one thread below ``kestrin.SINGLE_THREAD_EDGES`` edges).

    Returns
    -------
    cut_value : the sum of the cut edges' weights, of their type (an int for int weights)
    partition : (list, list), the nodes of the two sides

    Raises
    ------
    networkx.NetworkXNotImplemented
        For a directed graph or a multigraph (``minimum_cut_edges`` takes multigraphs).
    networkx.NetworkXError
        For fewer than two nodes, a graph that is not connected, or a negative weight.
    ValueError, TypeError
        For a weight that is NaN, infinite or not a number.
    """
    del heap
    # networkx names a multigraph first, then a directed graph.
    if G.is_multigraph():
        raise _nx.NetworkXNotImplemented("not implemented for multigraph type")
    if G.is_directed():
        raise _nx.NetworkXNotImplemented("not implemented for directed type")
    if len(G) < 2:
        raise _nx.NetworkXError("graph has less than two nodes.")
    graph = _kestrin.NetworkxGraph(G, weight)
    _raise_for_weights(graph)
    value, side_a, side_b, _, _, connected, *_ = graph.minimum_cut(
        None, _threads_for(threads, graph.edge_count)
    )
    if not connected:
        raise _nx.NetworkXError("graph is not connected.")
    return value, (side_a, side_b)


def minimum_cut_edges(G, weight="weight", *, plugin=None, threads=None):
    """The minimum cut of an undirected graph or multigraph, with the edges it cuts.

    Returns ``(cut_value, (side_a, side_b), cut_edges)``: the value as ``stoer_wagner`` gives
    it, the two sides as lists of nodes (the side of the graph's first node first), and the cut
    edges as ``(u, v)`` tuples, or ``(u, v, key)`` in a multigraph, each parallel edge of the
    cut listed once.

    A graph without a cut answers weight 0 and no edges: a graph that is not connected with the
    component of its first node against the rest (a partition that no edge crosses), one of
    fewer than two nodes with all of its nodes on the first side.

    ``plugin`` and ``threads`` are those of ``kestrin.minimum_cut``.

    Raises networkx.NetworkXNotImplemented for a directed graph, and ValueError or TypeError
    naming the edge for a weight that is negative, NaN, infinite or not a number.
    """
    if G.is_directed():
        raise _nx.NetworkXNotImplemented("not implemented for directed type")
    graph = _kestrin.NetworkxGraph(G, weight)
    problem = graph.weight_problem
    if problem is not None:
        kind, message = problem
        raise (TypeError if kind == "type" else ValueError)(message)
    value, side_a, side_b, cut_edges, *_ = graph.minimum_cut(
        _plugin(plugin), _threads_for(threads, graph.edge_count)
    )
    if len(G) < 2:
        return value, (list(G), []), cut_edges
    return value, (side_a, side_b), cut_edges
