"""Exact global minimum cuts of undirected graphs, computed by the Kestrin plugins.

    >>> import kestrin
    >>> kestrin.minimum_cut([(0, 1), (1, 2), (2, 0), (2, 3)]).weight
    1.0

The cut is found by a selection plugin, run through the Kestrin host exactly as the command line
``kestrin mincut`` runs it: the plugin registry, a host graph, the weights as the plugin's edge
property ``metric`` and the host's own check that the answer is a cut. Plugins are loaded from
the plugin folder beside this package's native library (the build tree's, or the installed one)
and from every folder of ``KESTRIN_PLUGIN_PATH``; never from the current directory.

Edges are undirected; parallel edges and self-loops are allowed (a self-loop never crosses a
cut). Weights are numbers >= 0, zero included. A graph that is not connected, or has fewer than
two nodes, has no cut: the answer then has weight 0, no edges and says why.

``minimum_cut`` also takes the graphs and tables people hold: a networkx graph, an
``igraph.Graph``, a pandas DataFrame of edges and a scipy sparse adjacency matrix. NumPy is
optional: without it, inputs are sequences and answers are lists.

``kestrin.networkx`` has the same cuts for networkx graphs, as a drop-in for
``networkx.stoer_wagner``, and ``kestrin.igraph`` for ``igraph.Graph.mincut``; both are imported
when first used, so that neither library is needed otherwise.
"""

from __future__ import annotations

import importlib
import operator
from dataclasses import dataclass, field

from ._version import __version__

__all__ = [
    "__version__",
    "Cut",
    "FormatError",
    "Graph",
    "MinimumCuts",
    "PluginError",
    "all_minimum_cuts",
    "default_plugin",
    "minimum_cut",
    "minimum_cut_file",
    "plugin_folders",
    "plugins",
    "read_graph",
]


class FormatError(ValueError):
    """A graph file that is not well-formed.

    ``str(error)`` reads ``FILE:LINE[:COLUMN]: message``. ``file``, ``line`` (1-based) and
    ``column`` (1-based byte column, or None when the problem concerns the whole line) say where;
    ``message`` says what, without the place.
    """

    def __init__(self, text, file, line, column, message):
        super().__init__(text)
        self.file = file
        self.line = line
        self.column = column
        self.message = message


class PluginError(RuntimeError):
    """A plugin that is not there, is no selection plugin, fails, or answers with edges that
    are not a cut."""


# After the exceptions: the native part raises them.
from . import _inputs, _kestrin  # noqa: E402

# The adapters, imported on first use: each imports its library.
_ADAPTERS = ("networkx", "igraph")


def __getattr__(name):
    if name in _ADAPTERS:
        try:
            return importlib.import_module(f".{name}", __name__)
        except ModuleNotFoundError as missing:
            if missing.name != name:
                raise
            raise ModuleNotFoundError(
                f"kestrin.{name} needs the package {name}, which this interpreter does not have "
                f"(Debian: python3-{name})",
                name=name,
            ) from missing
    raise AttributeError(f"module {__name__!r} has no attribute {name!r}")


def __dir__():
    return sorted(set(globals()) | set(_ADAPTERS))


@dataclass(frozen=True)
class Cut:
    """A minimum cut.

    weight
        The total weight of the cut edges (a float), as the host adds it up from the input.
    edges
        The positions of the cut edges in the input, ascending (a NumPy int64 array; a list of
        ints without NumPy).
    sides
        The two sides: NumPy int64 arrays of node ids (lists without NumPy), ascending, when the
        nodes were ids; lists of labels, in node order, when they were labels (``nodes=...``, a
        file's, a networkx graph's or a DataFrame's). The first side holds the first node. Both
        are empty when the graph has no cut.
    plugin
        The plugin that found the cut.
    connected, components
        Whether the graph is connected, and its number of connected components.
    reason
        Why the graph has no cut (not connected, or fewer than two nodes), or None.
    timings
        Seconds spent reading the input (``input``), in the host before the run (``host``), in
        the plugin (``plugin``) and in the host's check of the answer (``check``).
    """

    weight: float
    edges: object
    sides: tuple
    plugin: str
    connected: bool
    components: int
    reason: str | None
    timings: dict = field(repr=False, compare=False)

    @classmethod
    def _of(cls, answer):
        weight, edges, side_a, side_b, plugin, connected, components, reason, timings = answer
        return cls(weight, edges, (side_a, side_b), plugin, connected, components, reason, timings)


@dataclass(frozen=True, repr=False)
class Graph:
    """A graph read from a file by ``read_graph``.

    nodes
        The node labels as the file writes them (strings), in node order; node i of ``edges``
        is ``nodes[i]``.
    edges
        An (m, 2) NumPy uint32 array of node ids (a list of (u, v) tuples without NumPy), in file
        order: parallel edges and self-loops are kept, so a position leads back to the file.
    weights, weight
        The values of the edge attribute that weighs the edges (a NumPy float64 array; a list
        without NumPy) and its name; None and None for unit weights.
    attributes
        Every numeric edge attribute of the file: name -> NumPy float64 array or list (NaN where
        an edge has no value).
    directed
        Whether the file declares its edges directed; cuts take every edge as undirected.
    format, file
        The format the file was read as, and its name.
    """

    nodes: list
    edges: object
    weights: object
    weight: str | None
    attributes: dict
    directed: bool
    format: str
    file: str

    def minimum_cut(self, *, plugin=None, threads=None) -> Cut:
        """The minimum cut of this graph, weighed by ``weights``; the sides are lists of
        labels. ``plugin`` and ``threads`` are those of ``kestrin.minimum_cut``."""
        answer = _kestrin.minimum_cut(
            self.edges, self.weights, len(self.nodes), _plugin(plugin),
            _threads_for(threads, len(self.edges)),
        )
        weight, edges, side_a, side_b, *rest = answer
        labels = self.nodes
        return Cut._of(
            (weight, edges, [labels[v] for v in side_a], [labels[v] for v in side_b], *rest)
        )

    def __repr__(self):
        return (
            f"Graph(file={self.file!r}, format={self.format!r}, nodes={len(self.nodes)}, "
            f"edges={len(self.edges)}, weight={self.weight!r})"
        )


def _plugin(plugin):
    if plugin is not None and not isinstance(plugin, str):
        raise TypeError(f"plugin must be a plugin name (a str) or None, not {plugin!r}")
    return plugin


def _threads(threads):
    if threads is None:
        return None
    if isinstance(threads, bool):
        raise TypeError("threads must be a whole number of threads, not a bool")
    count = operator.index(threads)
    if count < 1:
        raise ValueError(f"threads must be at least 1, not {count}")
    # A plugin takes more threads than the machine has cores as its cores; the parameter itself
    # is an unsigned int.
    return min(count, 2**32 - 1)


# Below this many edges a second thread costs more than it brings: Fast Minimum Cut on one
# thread took 0.04 ms for 69 edges (2.5 ms with the thread pool), 0.8 ms for 10^4 (4.5 ms) and
# 37 ms for 3 * 10^5 (43 ms); from 10^6 edges on the pool pays (38 ms against 58 ms).
SINGLE_THREAD_EDGES = 250_000


def _threads_for(threads, edge_count):
    """threads as given; for None, one thread for a graph of fewer than SINGLE_THREAD_EDGES
    edges, else the plugin's own choice."""
    if threads is not None:
        return _threads(threads)
    if edge_count is not None and edge_count < SINGLE_THREAD_EDGES:
        return 1
    return None


def _edge_count(edges):
    try:
        return len(edges)
    except TypeError:  # an iterator: counted as the native part reads it
        return None


def minimum_cut(
    edges,
    weights=None,
    *,
    nodes=None,
    plugin=None,
    threads=None,
    weight=_inputs.DEFAULT_WEIGHT,
    source="source",
    target="target",
    symmetrize=False,
) -> Cut:
    """The minimum cut of an undirected graph given by its edges.

    edges
        An (m, 2) NumPy array of integer node ids (any integer type; read in place, never
        copied), or any iterable of pairs. Without ``nodes`` the ends are ids 0..n-1, where n is
        the largest id plus one; with ``nodes`` they are labels of ``nodes``.

        Or a graph or table of edges, whose positions are then those of its edges:

        - a networkx graph (directed or multigraph too: every edge, self-loops included, in
          ``G.edges`` order, undirected), weighed by its edge attribute ``weight`` (1 where an
          edge has none; ``weight=None`` for unit weights); the sides are lists of its nodes;
        - an ``igraph.Graph``: edges by edge id, weighed by the edge attribute ``weight`` when
          the graph has it (unit weights otherwise, or with ``weight=None``); the sides are
          vertex ids;
        - a pandas DataFrame, one edge a row: the columns ``source`` and ``target`` (named by
          the arguments of those names) hold the nodes, and the column ``weight`` the weights
          (when there is one); the nodes are the values found in those columns, in order of
          first appearance, and the sides lists of them, unless ``nodes=...`` names them;
        - a scipy sparse matrix, read as an undirected adjacency matrix: one edge per nonzero
          entry above the diagonal (row-major order), weighed by the entry, nodes 0..n-1 for
          its n rows. A matrix that is not symmetric is refused, unless ``symmetrize=True``
          asks to weigh each pair by the sum of its two entries.
    weights
        None for unit weights, or m numbers >= 0 (a NumPy array is read in place).
    nodes
        The number of nodes n, for ids 0..n-1 (nodes without edges count, and make the graph
        disconnected); or an iterable of distinct hashable labels in node order (a NumPy
        integer array too), which the ends of ``edges`` then are.
    plugin
        The selection plugin to run; None for the one ``kestrin mincut`` runs ("Fast Minimum
        Cut" when it is there, else "Minimum Cut"). ``plugins()`` lists them. Fast Minimum Cut
        compares sums exactly. Minimum Cut orders sums within 1e-9 of each other as equal (the
        smaller node first): its cut can be heavier than the lightest, by up to n - 1 times the
        largest amount a node taken falls short of another in one phase (1e-9 for one
        comparison the rule decides, more along chains of near-equal sums), and by far more
        than the lightest cut when weights are near or below 1e-9 (9e-10 for 1e-12). It warns
        (RuntimeWarning) when the rule ordered two unequal sums against their values; integers,
        halves, decimals and sevenths are ordered as their exact sums.
    threads
        How many threads the plugin may use, for a plugin with a ``threads`` parameter; ignored
        by the others. None: one thread below SINGLE_THREAD_EDGES edges (where starting more
        costs more than they bring), else the plugin's own choice.
    weight, source, target, symmetrize
        For graphs, DataFrames and sparse matrices, as said above.

    Integer weights past 2^53 that no double holds exactly raise a RuntimeWarning naming the
    edge: the plugins weigh edges in doubles, so the cut found may then not be the lightest.

    The GIL is released while the plugin runs. Ctrl-C raises KeyboardInterrupt as soon as the
    plugin stops, which a plugin that polls the host's progress interface does at once.

    Raises TypeError or ValueError for input that is not a graph (naming the edge or node),
    ValueError for a weight that is negative, NaN or infinite (naming the edge), and
    PluginError when the plugin is missing, fails, or answers with what is not a cut.
    """
    given = _inputs.convert(edges, weights, nodes, weight, source, target, symmetrize)
    answer = _kestrin.minimum_cut(
        given.edges, given.weights, given.nodes, _plugin(plugin),
        _threads_for(threads, _edge_count(given.edges)),
    )
    weight_, cut_edges, side_a, side_b, *rest = answer
    return Cut._of((weight_, cut_edges, *given.sides(side_a, side_b), *rest))


@dataclass(frozen=True)
class MinimumCuts:
    """Every minimum cut of a graph, as ``all_minimum_cuts`` finds them.

    weight
        The weight of every minimum cut (a float; 0 for a graph that is not connected).
    count
        How many distinct minimum cuts there are, a cut and its complement counting once: an int
        of any size (a cycle of n nodes has n(n-1)/2; a graph of c components 2^(c-1) - 1).
    cactus
        The cactus that holds them all: a ``networkx.Graph`` whose nodes 0..k-1 have the
        attribute ``members`` (the graph's nodes in that cactus node, possibly none) and whose
        edges have ``weight`` (``weight`` for a tree edge, half of it on a cycle) and ``cycle``;
        without networkx (or with ``as_networkx=False``) a dict ``{"nodes": [[members], ...],
        "edges": [(a, b, weight), ...]}``. Taking away one tree edge, or two edges of one cycle,
        splits the cactus in two: the members on either part are the sides of a minimum cut,
        and every minimum cut comes out so. For a graph that is not connected the cactus nodes
        are its components, with no edges.
    node_cactus
        Each node's cactus node: a NumPy int64 array (a list without NumPy) by node id, or a
        dict from label to cactus node when the nodes were labels.
    edges
        The positions of the edges that cross at least one minimum cut, ascending.
    connected, exact, plugin, timings
        Whether the edges of positive weight join every node; whether the weights were summed
        exactly (false only for weights spanning more than about 2^120); the plugin; seconds
        spent reading the input and in the plugin.
    """

    weight: float
    count: int
    cactus: object
    node_cactus: object
    edges: object
    connected: bool
    exact: bool
    plugin: str
    timings: dict = field(repr=False, compare=False)


def all_minimum_cuts(
    edges,
    weights=None,
    *,
    nodes=None,
    threads=None,
    weight=_inputs.DEFAULT_WEIGHT,
    source="source",
    target="target",
    symmetrize=False,
    as_networkx=None,
) -> MinimumCuts:
    """Every minimum cut of an undirected graph, by the plugin "All Minimum Cuts".

    The graph is given as to ``minimum_cut`` (edges, weights, nodes, a networkx or igraph graph,
    a DataFrame, a sparse matrix). ``as_networkx``: None gives the cactus as a networkx graph
    when networkx can be imported, True requires it, False gives plain lists. Weights are summed
    exactly, so two cuts count as equal only when their exact sums are.

        >>> import kestrin
        >>> cycle = [(i, (i + 1) % 5) for i in range(5)]
        >>> kestrin.all_minimum_cuts(cycle, as_networkx=False).count
        10

    Raises as ``minimum_cut`` does; PluginError when the plugin is not there.
    """
    given = _inputs.convert(edges, weights, nodes, weight, source, target, symmetrize)
    answer = _kestrin.all_minimum_cuts(
        given.edges, given.weights, given.nodes, None if threads is None else _threads(threads)
    )
    (weight_, count, connected, exact, node_of, cactus_nodes, cactus_edges, crossing, plugin,
     timings) = answer
    labels = given.labels
    if labels is None and given.nodes is not None and not isinstance(given.nodes, int):
        labels = list(given.nodes)
    if labels is not None:
        labels = list(labels)
        node_cactus = {labels[v]: int(node_of[v]) for v in range(len(labels))}
        name = labels.__getitem__
    else:
        node_cactus = node_of
        name = int
    members = [[] for _ in range(cactus_nodes)]
    for v in range(len(node_of)):
        members[int(node_of[v])].append(name(v))
    if as_networkx is None:
        try:
            networkx = importlib.import_module("networkx")
        except ModuleNotFoundError:
            networkx = None
    elif as_networkx:
        networkx = importlib.import_module("networkx")
    else:
        networkx = None
    if networkx is not None:
        cactus = networkx.Graph()
        for k, held in enumerate(members):
            cactus.add_node(k, members=held)
        for a, b, w, cycle in cactus_edges:
            cactus.add_edge(a, b, weight=w, cycle=cycle)
    else:
        cactus = {"nodes": members, "edges": [(a, b, w) for a, b, w, _ in cactus_edges]}
    return MinimumCuts(weight_, count, cactus, node_cactus, crossing, connected, exact, plugin,
                       timings)


def _max_expansion(ratio):
    if ratio is None:
        return None
    if isinstance(ratio, bool):
        raise TypeError("max_expansion must be a whole number, not a bool")
    ratio = operator.index(ratio)
    if not 0 <= ratio < 2**32:
        raise ValueError(f"max_expansion must be 0 (no bound) up to 2**32 - 1, not {ratio}")
    return ratio


def read_graph(path, format=None, weight=None, *, max_expansion=None) -> Graph:
    """Reads a graph file with the readers of the command line.

    format
        edgelist, csv, tsv, metis, dimacs, graphml or gml; None to go by the file name's
        extension.
    weight
        The numeric edge attribute that weighs the edges; None for ``weight`` when the file has
        it, or its only other case (``Weight``), as ``kestrin mincut`` chooses (an edge list's
        third column is ``weight``), else unit weights.
    max_expansion
        How far compressed data (gzip, bzip2, xz) may grow: to 64 MiB plus this many times the
        compressed bytes read; None for 100, 0 for no bound. Past it the file is refused as a
        likely decompression bomb (FormatError).

    Raises FormatError (file, line, column) for a malformed file, OSError when it cannot be
    read, and ValueError for an unknown format or attribute, or for a weight that is missing,
    negative, NaN or infinite (naming the edge and its line).
    """
    return Graph(*_kestrin.read_graph(path, format, weight, _max_expansion(max_expansion)))


def minimum_cut_file(
    path, format=None, weight=None, *, plugin=None, threads=None, max_expansion=None
) -> Cut:
    """The minimum cut of a graph file: ``read_graph`` and ``minimum_cut`` in one step, with the
    file's labels on the sides and the positions of the cut edges in file order."""
    return Cut._of(
        _kestrin.minimum_cut_file(
            path, format, weight, _plugin(plugin), _threads(threads), _max_expansion(max_expansion)
        )
    )


def plugins() -> dict:
    """The selection plugins that are loaded: name -> the library file each came from."""
    return _kestrin.plugins()


def default_plugin() -> str:
    """The plugin that ``minimum_cut`` runs when none is named."""
    return _kestrin.default_plugin()


def plugin_folders() -> list:
    """The folders plugins are loaded from, in order: the plugin folder beside the native
    library, then those of ``KESTRIN_PLUGIN_PATH``."""
    return _kestrin.plugin_folders()
