# kestrin.igraph for type checkers; the documentation is in igraph.py.
from typing import Any, Sequence

def mincut(
    graph: Any,
    source: None = ...,
    target: None = ...,
    capacity: str | Sequence[float] | None = ...,
    *,
    plugin: str | None = ...,
    threads: int | None = ...,
) -> Any: ...
