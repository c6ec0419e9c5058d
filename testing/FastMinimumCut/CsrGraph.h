#ifndef KESTRIN_TESTING_FAST_MINIMUM_CUT_CSR_GRAPH_H
#define KESTRIN_TESTING_FAST_MINIMUM_CUT_CSR_GRAPH_H

#include <cstddef>
#include <cstdint>

#include "Buffer.h"
#include "IntegerWeights.h"

namespace fastcut {

class Workers;

using NodeId = std::uint32_t;

// An undirected weighted graph as adjacency arrays: node u's arcs are begin[u]..begin[u+1]-1 of
// target and weight, every edge {u, v} is an arc at u and an arc at v, and there are no
// self-loops. A graph built from edges has an arc per edge, parallel ones included; a contracted
// graph has at most one arc between two nodes (their weights summed). degree[u] is u's weighted
// degree. Immutable once built: a round reads it from every thread without locks, and
// contraction builds a new one. Weight is the engine's whole-number type (IntegerWeights.h).
template <typename Weight = Weight64>
struct CsrGraph {
  NodeId nodeCount = 0;
  Buffer<std::uint64_t> begin;  // nodeCount + 1 entries
  Buffer<NodeId> target;
  Buffer<Weight> weight;
  Buffer<Weight> degree;

  std::uint64_t arcCount() const { return nodeCount == 0 ? 0 : begin[nodeCount]; }
};

// The edges of a graph on nodes 0..nodeCount-1, self-loops already left out, as parallel arrays;
// weight[i] becomes a whole number through scale (see IntegerWeights.h), of the width it names.
struct EdgeArrays {
  NodeId nodeCount = 0;
  Buffer<NodeId> source;
  Buffer<NodeId> target;
  Buffer<double> weight;
  WeightScale scale;
  std::size_t edgeCount = 0;
};

// Up to this many arcs a graph is placed directly: about 6 MiB, which the cache holds.
constexpr std::uint64_t DIRECT_ARCS = std::uint64_t{1} << 19;

// The adjacency arrays of edges, in O(nodes + edges) time (see assembleArcs: shared by the
// workers above directArcs arcs). The arcs of a node keep the order of the edges, so the graph
// is the same for the same edges and the same number of workers. Peak memory: the result plus
// 16 bytes per arc; edges.weight is released on the way.
template <typename Weight = Weight64>
CsrGraph<Weight> buildCsr(EdgeArrays& edges, Workers& workers,
                          std::uint64_t directArcs = DIRECT_ARCS);

// Whether every node reaches every other one; true below two nodes. One breadth-first pass.
template <typename Weight>
bool isConnected(const CsrGraph<Weight>& graph);

}  // namespace fastcut

#endif
