#ifndef KESTRIN_PYTHON_NETWORKX_GRAPH_H
#define KESTRIN_PYTHON_NETWORKX_GRAPH_H

#include <optional>
#include <string>
#include <vector>

#include <pybind11/pybind11.h>

#include "CutInput.h"

namespace kestrin::python {

// A networkx graph (Graph or MultiGraph, or a view of one) read once into the host's form. Nodes
// keep the graph's order; every edge is taken once, in the order of the graph's adjacency, with
// its weight attribute as stored (the int 1 when the edge has none, or for every edge when the
// attribute name is None). Self-loops are left out: they never cross a cut, and networkx's own
// minimum cut leaves them out too, weights included. Reading costs one pass over the adjacency,
// O(n + m) dictionary lookups, with the GIL held.
class NetworkxGraph {
 public:
  NetworkxGraph(pybind11::handle graph, pybind11::handle weightName);

  // The first edge whose weight cannot weigh a cut, as ("negative" | "nan" | "infinite" |
  // "type", message), or None. Reading goes on past it, so that a caller can decide which of
  // several faults of a graph to report first.
  pybind11::object weightProblem() const;

  // Connected components of the whole graph (the host's count; 0 for the empty graph).
  unsigned components() const;

  // The minimum cut, as (cut value, side of the first node, other side, cut edges, plugin,
  // connected, components, timings: seconds in the host, the plugin and the check). The value is the sum of the cut edges' weights as stored, so its
  // type is theirs (an int for int weights). A cut edge is (u, v), or (u, v, key) in a
  // multigraph. A graph without a cut answers 0 and no cut edges: one that is not connected with
  // the first node's component against the rest as its sides, one of fewer than two nodes with
  // empty sides. Raises ValueError or TypeError while weightProblem() is not None.
  pybind11::tuple minimumCut(const std::string& plugin, std::optional<unsigned> threads) const;

  std::size_t nodeCount() const { return input.nodeCount; }
  std::size_t edgeCount() const { return input.edges.size(); }

 private:
  void addEdge(std::uint32_t u, std::uint32_t v, pybind11::handle key, pybind11::handle data);

  CutInput input;
  bool multigraph = false;
  pybind11::object weightName;
  std::vector<pybind11::object> weightValues;  // as stored, by edge
  std::vector<pybind11::object> keys;          // by edge, multigraphs only
  std::optional<std::size_t> problemEdge;
  std::string problemKind;
  std::string problemMessage;
};

}  // namespace kestrin::python

#endif
