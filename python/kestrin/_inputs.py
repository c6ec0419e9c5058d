"""The inputs minimum_cut takes besides arrays and pairs: networkx and igraph graphs, pandas
DataFrames and scipy sparse matrices, and nodes= as an integer array. Each is turned into what
the native part reads (edges, weights, nodes) and a way back from its answer to the caller's
nodes.

None of the libraries is imported here: an input is recognised by the module its type comes
from, so that a library that is not installed, or not imported, costs nothing.
"""

from __future__ import annotations

import sys

# What minimum_cut takes, for the message of a refusal.
TAKES = (
    "an (m, 2) NumPy integer array, an iterable of (u, v) pairs, a networkx graph, an "
    "igraph.Graph, a pandas DataFrame of edges or a scipy sparse adjacency matrix"
)


# The default weight=: the attribute or column of that name when there is one, else unit
# weights (any other name must be there).
DEFAULT_WEIGHT = "weight"


class Converted:
    """What the native part is given, and how its answer's sides are given back.

    labels
        None: the sides stay as the native part gives them (ids, or the labels of ``nodes``).
        Otherwise a sequence of the caller's nodes by node id, which the sides are mapped to.
    """

    __slots__ = ("edges", "weights", "nodes", "labels")

    def __init__(self, edges, weights, nodes, labels=None):
        self.edges = edges
        self.weights = weights
        self.nodes = nodes
        self.labels = labels

    def sides(self, side_a, side_b):
        if self.labels is None:
            return side_a, side_b
        numpy = sys.modules.get("numpy")
        if numpy is not None and isinstance(self.labels, numpy.ndarray):
            return self.labels[side_a].tolist(), self.labels[side_b].tolist()
        labels = self.labels
        return [labels[v] for v in side_a], [labels[v] for v in side_b]


def _library_of(value):
    """The top-level module the type of value comes from ('networkx', 'pandas', ...)."""
    return type(value).__module__.partition(".")[0]


def _is_networkx_graph(value):
    networkx = sys.modules.get("networkx")
    return networkx is not None and isinstance(value, networkx.Graph)


def _is_igraph_graph(value):
    igraph = sys.modules.get("igraph")
    return igraph is not None and isinstance(value, igraph.Graph)


def _is_dataframe(value):
    pandas = sys.modules.get("pandas")
    return pandas is not None and isinstance(value, pandas.DataFrame)


def _is_sparse(value):
    sparse = sys.modules.get("scipy.sparse")
    return sparse is not None and sparse.issparse(value)


def _integer_array(value):
    """Whether value is a NumPy array of integers (any integer type, not bool)."""
    numpy = sys.modules.get("numpy")
    return numpy is not None and isinstance(value, numpy.ndarray) and value.dtype.kind in "iu"


def _node_labels(nodes):
    """nodes= as the native part takes it: a NumPy array of labels (not of integers, which are
    looked up at once, nor of bools, which are refused there) as a list, since an array looks like
    a number of nodes to it."""
    numpy = sys.modules.get("numpy")
    if (numpy is not None and isinstance(nodes, numpy.ndarray) and nodes.ndim >= 1
            and nodes.dtype.kind not in "iub"):
        return nodes.tolist()
    return nodes


def _weights_go_by_name(kind, weights):
    if weights is not None:
        raise TypeError(
            f"weights goes with edges given as an array or pairs; for {kind}, name what weighs "
            f"the edges with weight=... (not {weights!r})"
        )


def _no_nodes(kind, nodes):
    if nodes is not None:
        raise TypeError(f"nodes goes with edges given as an array or pairs; {kind} has its own")


def convert(edges, weights, nodes, weight, source, target, symmetrize):
    """The Converted input of minimum_cut(edges, weights, nodes=..., weight=..., source=...,
    target=..., symmetrize=...)."""
    if _is_networkx_graph(edges):
        _weights_go_by_name("a networkx graph", weights)
        _no_nodes("a networkx graph", nodes)
        return _from_networkx(edges, weight)
    if _is_igraph_graph(edges):
        _weights_go_by_name("an igraph.Graph", weights)
        _no_nodes("an igraph.Graph", nodes)
        return _from_igraph(edges, weight)
    if _is_dataframe(edges):
        _weights_go_by_name("a pandas DataFrame", weights)
        return _from_dataframe(edges, nodes, weight, source, target)
    if _is_sparse(edges):
        _weights_go_by_name("a scipy sparse matrix (its entries weigh the edges)", weights)
        _no_nodes("a scipy sparse matrix (its rows)", nodes)
        if weight != DEFAULT_WEIGHT:
            raise TypeError("weight=... names an attribute or column; a scipy sparse matrix's "
                            "entries are its weights")
        return _from_sparse(edges, symmetrize)
    if weight != DEFAULT_WEIGHT:
        raise TypeError(
            "weight=... names the edge attribute of a networkx or igraph graph or the column of "
            "a pandas DataFrame; for edges given as an array or pairs, give the weights "
            "themselves as weights=..."
        )
    if symmetrize:
        raise TypeError("symmetrize=True goes with a scipy sparse matrix")
    if isinstance(edges, (str, bytes)):
        raise TypeError(f"edges must be {TAKES}, not the text {edges!r}")
    if not hasattr(edges, "__iter__") and not hasattr(edges, "__getitem__"):
        raise TypeError(f"edges must be {TAKES}, not {_described(edges)}, which is not iterable")
    if _integer_array(nodes) and nodes.ndim == 1:
        return _with_node_array(edges, weights, nodes)
    return Converted(edges, weights, _node_labels(nodes))


def _described(value):
    kind = type(value)
    return f"{kind.__module__}.{kind.__qualname__}" if kind.__module__ != "builtins" else repr(value)


def _from_networkx(G, weight):
    """Every edge in G.edges order (with keys in a multigraph), self-loops included; a directed
    graph's arcs as undirected edges."""
    nodes = list(G)
    if G.is_multigraph():
        rows = G.edges(keys=True, data=weight, default=1) if weight is not None else None
        pairs = [(u, v) for u, v, _ in G.edges(keys=True)]
    else:
        rows = G.edges(data=weight, default=1) if weight is not None else None
        pairs = list(G.edges())
    weights = None if rows is None else [row[-1] for row in rows]
    return Converted(pairs, weights, nodes)


def _from_igraph(graph, weight):
    """Vertex ids as nodes (the sides are ids, as igraph's own cuts give them), edges by edge
    id, weighed by the edge attribute weight: 'weight' when the graph has it, else unit."""
    attributes = graph.es.attribute_names()
    if weight == DEFAULT_WEIGHT and weight not in attributes:
        weight = None
    if weight is not None and weight not in attributes:
        known = ", ".join(repr(name) for name in attributes) or "none"
        raise ValueError(f"the igraph.Graph has no edge attribute {weight!r} (it has: {known}); "
                         "weight=None weighs every edge 1")
    weights = None if weight is None else graph.es[weight]
    return Converted(graph.get_edgelist(), weights, graph.vcount())


def _from_dataframe(frame, nodes, weight, source, target):
    """One edge a row, in row order; the values of the source and target columns are the nodes
    (labels, in order of first appearance, unless nodes= names them)."""
    columns = list(frame.columns)
    for role, name in (("source", source), ("target", target)):
        if name not in columns:
            raise ValueError(
                f"the DataFrame has no {role} column {name!r} (it has: "
                f"{', '.join(repr(c) for c in columns)}); name it with {role}=..."
            )
    if weight == DEFAULT_WEIGHT and weight not in columns:
        weight = None
    elif weight is not None and weight not in columns:
        raise ValueError(
            f"the DataFrame has no weight column {weight!r} (it has: "
            f"{', '.join(repr(c) for c in columns)}); weight=None weighs every edge 1"
        )
    weights = None if weight is None else frame[weight].to_numpy()
    ends = [frame[source].to_numpy(), frame[target].to_numpy()]
    if nodes is not None:
        numpy = sys.modules["numpy"]
        pairs = numpy.column_stack(ends)
        if pairs.dtype.kind not in "iu":
            pairs = list(zip(ends[0].tolist(), ends[1].tolist()))
        if _integer_array(nodes) and nodes.ndim == 1:
            return _with_node_array(pairs, weights, nodes)
        return Converted(pairs, weights, _node_labels(nodes))
    import pandas

    numpy = sys.modules["numpy"]
    # Row by row, source before target: node ids in order of first appearance.
    interleaved = numpy.column_stack(ends).ravel()
    codes, labels = pandas.factorize(interleaved)  # a missing value is -1
    if len(codes) and codes.min() < 0:
        row = int(numpy.flatnonzero(codes < 0)[0]) // 2
        raise ValueError(f"row {row} of the DataFrame has no {source} or {target} node (a "
                         "missing value)")
    edges = codes.reshape(-1, 2)
    return Converted(edges, weights, len(labels), labels=numpy.asarray(labels, dtype=object))


def _from_sparse(matrix, symmetrize):
    """The upper triangle of an undirected adjacency matrix: one edge per nonzero entry above
    the diagonal, in row-major order, weighed by it. The diagonal (self-loops) never crosses a
    cut and is left out."""
    from scipy import sparse

    rows, columns = matrix.shape
    if rows != columns:
        raise ValueError(f"an adjacency matrix is square, not of the shape {matrix.shape}")
    matrix = sparse.csr_matrix(matrix)
    if matrix.dtype.kind not in "iufb":
        raise TypeError(f"the matrix's entries are {matrix.dtype}, not numbers")
    mismatch = matrix != matrix.T
    if mismatch.nnz:
        if not symmetrize:
            found = sparse.find(mismatch)
            i, j = int(found[0][0]), int(found[1][0])
            raise ValueError(
                "the matrix is not symmetric, as an undirected adjacency matrix is (entry "
                f"({i}, {j}) is {matrix[i, j]!r}, ({j}, {i}) is {matrix[j, i]!r}); give "
                "symmetrize=True to weigh each pair i, j by A[i, j] + A[j, i] (so that a "
                "matrix holding each edge once, as a triangle, is read as those edges)"
            )
        matrix = matrix + matrix.T
    upper = sparse.triu(matrix, k=1).tocsr()
    upper.eliminate_zeros()
    upper.sort_indices()
    coo = upper.tocoo()
    numpy = sys.modules["numpy"]
    edges = numpy.column_stack([coo.row, coo.col])
    return Converted(edges, coo.data, rows)


def _with_node_array(edges, weights, nodes):
    """nodes as an integer array of labels: the ends of edges are looked up in it at once."""
    numpy = sys.modules["numpy"]
    if not isinstance(edges, numpy.ndarray) or edges.dtype.kind not in "iu":
        # Pairs of any kind: the native part looks each end up among the labels.
        return Converted(edges, weights, nodes.tolist())
    order = numpy.argsort(nodes, kind="stable")
    sorted_nodes = nodes[order]
    repeated = numpy.flatnonzero(sorted_nodes[1:] == sorted_nodes[:-1])
    if len(repeated):
        raise ValueError(f"nodes: {sorted_nodes[repeated[0]].item()!r} is listed twice")
    if edges.ndim != 2 or edges.shape[1:] != (2,):
        if edges.size == 0:
            return Converted(edges.reshape(0, 2), weights, len(nodes), labels=nodes)
        raise ValueError(f"edges must have the shape (m, 2), not {edges.shape}")
    if len(nodes) == 0:
        if len(edges):
            raise ValueError(f"edge 0: node {edges[0, 0].item()!r} is not in nodes")
        return Converted(edges, weights, 0, labels=nodes)
    # Compared as Python would compare the ints, whatever the two integer types.
    common = numpy.result_type(nodes.dtype, edges.dtype)
    if common.kind == "f":  # int64 against uint64: both fit neither, so compare as objects
        return Converted(edges, weights, nodes.tolist())
    positions = numpy.searchsorted(sorted_nodes.astype(common), edges.astype(common))
    positions = numpy.minimum(positions, len(nodes) - 1)
    found = sorted_nodes[positions] == edges
    if not found.all():
        edge, end = (int(k) for k in numpy.argwhere(~found)[0])
        raise ValueError(f"edge {edge}: node {edges[edge, end].item()!r} is not in nodes")
    return Converted(order[positions], weights, len(nodes), labels=nodes)
