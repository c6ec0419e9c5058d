# The public API of kestrin, for type checkers; the documentation is in __init__.py.
from dataclasses import dataclass
from os import PathLike
from typing import Any, Iterable, Mapping, Sequence, Union

from . import networkx as networkx, igraph as igraph

__version__: str
SINGLE_THREAD_EDGES: int

_Path = Union[str, bytes, PathLike[str], PathLike[bytes]]
# An (m, 2) NumPy integer array, pairs of node ids or labels, a networkx or igraph graph, a
# pandas DataFrame or a scipy sparse matrix.
_Edges = Any
# A NumPy array or a sequence of numbers.
_Weights = Any

class FormatError(ValueError):
    file: str
    line: int
    column: int | None
    message: str
    def __init__(self, text: str, file: str, line: int, column: int | None, message: str) -> None: ...

class PluginError(RuntimeError): ...

@dataclass(frozen=True)
class Cut:
    weight: float
    # A NumPy int64 array, or a list of ints without NumPy.
    edges: Any
    # Two NumPy int64 arrays (lists without NumPy) of node ids, or two lists of labels.
    sides: tuple[Any, Any]
    plugin: str
    connected: bool
    components: int
    reason: str | None
    timings: dict[str, float]

@dataclass(frozen=True, repr=False)
class Graph:
    nodes: list[str]
    edges: Any
    weights: Any | None
    weight: str | None
    attributes: dict[str, Any]
    directed: bool
    format: str
    file: str
    def minimum_cut(self, *, plugin: str | None = ..., threads: int | None = ...) -> Cut: ...

def minimum_cut(
    edges: _Edges,
    weights: _Weights | None = ...,
    *,
    nodes: int | Iterable[Any] | None = ...,
    plugin: str | None = ...,
    threads: int | None = ...,
    weight: str | None = ...,
    source: Any = ...,
    target: Any = ...,
    symmetrize: bool = ...,
) -> Cut: ...
@dataclass(frozen=True)
class MinimumCuts:
    weight: float
    count: int
    # A networkx.Graph, or {"nodes": [[members], ...], "edges": [(a, b, weight), ...]}.
    cactus: Any
    # A NumPy int64 array (a list without NumPy) by node id, or a dict from label.
    node_cactus: Any
    edges: Any
    connected: bool
    exact: bool
    plugin: str
    timings: dict[str, float]

def all_minimum_cuts(
    edges: _Edges,
    weights: _Weights | None = ...,
    *,
    nodes: int | Iterable[Any] | None = ...,
    threads: int | None = ...,
    weight: str | None = ...,
    source: Any = ...,
    target: Any = ...,
    symmetrize: bool = ...,
    as_networkx: bool | None = ...,
) -> MinimumCuts: ...
def read_graph(
    path: _Path, format: str | None = ..., weight: str | None = ..., *, max_expansion: int | None = ...
) -> Graph: ...
def minimum_cut_file(
    path: _Path,
    format: str | None = ...,
    weight: str | None = ...,
    *,
    plugin: str | None = ...,
    threads: int | None = ...,
    max_expansion: int | None = ...,
) -> Cut: ...
def plugins() -> dict[str, str]: ...
def default_plugin() -> str: ...
def plugin_folders() -> list[str]: ...
