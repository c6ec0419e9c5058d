#ifndef KESTRIN_TESTING_FAST_MINIMUM_CUT_CONTRACTION_H
#define KESTRIN_TESTING_FAST_MINIMUM_CUT_CONTRACTION_H

#include "Buffer.h"
#include "CsrGraph.h"

namespace fastcut {

class UnionFind;
class Workers;

// A graph with every set of sets merged into one node.
template <typename Weight = Weight64>
struct Contracted {
  CsrGraph<Weight> graph;
  // label[u]: the new node of old node u. New nodes are numbered in the order of their smallest
  // old node.
  Buffer<NodeId> label;
};

// Merges the nodes of each set of sets into one node of a new graph: arcs inside a set vanish,
// arcs between the same two sets become one arc with the summed weight, degrees are recomputed
// (see assembleArcs). O(nodes + arcs) work, shared by the workers; peak memory the two graphs,
// 44 bytes per arc that survives and a few words per node. graph is left as it was; the result is
// the same for the same sets and the same number of workers.
template <typename Weight>
Contracted<Weight> contract(const CsrGraph<Weight>& graph, UnionFind& sets, Workers& workers,
                            std::uint64_t directArcs = DIRECT_ARCS);

// The graph of edges (see CsrGraph.h) with every set of sets merged into one node, as contract
// makes it, without the adjacency arrays of edges themselves: when the tests on the edges join
// most nodes, those arrays would cost more than everything after. O(nodes + edges); memory 16
// bytes per surviving edge and the result.
template <typename Weight = Weight64>
Contracted<Weight> contractEdges(const EdgeArrays& edges, UnionFind& sets, Workers& workers,
                                 std::uint64_t directArcs = DIRECT_ARCS);

}  // namespace fastcut

#endif
