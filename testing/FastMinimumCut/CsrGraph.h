#ifndef KESTRIN_TESTING_FAST_MINIMUM_CUT_CSR_GRAPH_H
#define KESTRIN_TESTING_FAST_MINIMUM_CUT_CSR_GRAPH_H

#include <cstddef>
#include <cstdint>

#include "Buffer.h"

namespace fastcut {

class Workers;

using NodeId = std::uint32_t;
// Edge weights after IntegerWeights: whole numbers whose sum over all edges stays below 2^64, so
// no sum the engine forms (a degree, a cut, a scan's attachment) can overflow.
using Weight = std::uint64_t;

// An undirected weighted graph as adjacency arrays: node u's arcs are begin[u]..begin[u+1]-1 of
// target and weight, every edge {u, v} is an arc at u and an arc at v, there are no self-loops and
// no two arcs of a node lead to the same neighbour (parallel edges are merged, their weights
// summed). degree[u] is u's weighted degree. Immutable once built: a round reads it from every
// thread without locks, and contraction builds a new one.
struct CsrGraph {
  NodeId nodeCount = 0;
  Buffer<std::uint64_t> begin;  // nodeCount + 1 entries
  Buffer<NodeId> target;
  Buffer<Weight> weight;
  Buffer<Weight> degree;

  std::uint64_t arcCount() const { return nodeCount == 0 ? 0 : begin[nodeCount]; }
};

// The edges of a graph on nodes 0..nodeCount-1, self-loops already left out, as parallel arrays.
struct EdgeArrays {
  NodeId nodeCount = 0;
  Buffer<NodeId> source;
  Buffer<NodeId> target;
  Buffer<Weight> weight;
  std::size_t edgeCount = 0;
};

// The adjacency arrays of edges: O(nodes + edges) time, peak memory the result plus one counter
// per node. Merging happens per node with a scratch slot per node, never by sorting.
CsrGraph buildCsr(const EdgeArrays& edges, Workers& workers);

// Whether every node reaches every other one; true below two nodes. One breadth-first pass.
bool isConnected(const CsrGraph& graph);

}  // namespace fastcut

#endif
