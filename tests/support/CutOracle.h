#ifndef KESTRIN_TESTS_SUPPORT_CUT_ORACLE_H
#define KESTRIN_TESTS_SUPPORT_CUT_ORACLE_H

// Answers about cuts of small weighted multigraphs, worked out without the host library and
// without any maximum-adjacency ordering, so that they cannot share the plugin's faults.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace mincut {

struct WeightedEdge {
  unsigned u;
  unsigned v;
  double w;
};

// Nodes 0..nodeCount-1; edges are undirected, parallel edges and self-loops allowed.
struct CutGraph {
  unsigned nodeCount = 0;
  std::vector<WeightedEdge> edges;
};

std::ostream& operator<<(std::ostream& out, const CutGraph& graph);

// Whether every node can reach every other one (weights ignored); true below two nodes.
bool isConnected(const CutGraph& graph);

// Summed weight of the edges whose side differs; side has one entry per node.
double crossingWeight(const CutGraph& graph, const std::vector<bool>& side);
// The edges whose ends lie on different sides.
std::vector<bool> crossingEdges(const CutGraph& graph, const std::vector<bool>& side);
double selectedWeight(const CutGraph& graph, const std::vector<bool>& selected);

// Two weights that are the same up to the rounding of summing them in another order.
bool sameWeight(double a, double b);

// Every partition of the nodes into two non-empty sides, node 0 always on side false: 2^(n-1)-1
// of them. Needs 2 <= nodeCount <= 24.
struct LightestPartition {
  double weight = 0;
  unsigned count = 0;      // partitions whose weight is sameWeight as the lightest
  std::vector<bool> side;  // the first of them met
};
LightestPartition lightestPartitionByEnumeration(const CutGraph& graph);

// The lightest cut as the minimum over t of a minimum 0-t cut, by augmenting paths on the summed
// capacities: fine for graphs of a few hundred nodes. side is the source side of the first
// lightest t. Every lightest cut is a minimum 0-t cut for each t beyond it, so the lightest cut
// is unique exactly when every t that reaches the lightest weight has one minimum 0-t cut (what 0
// reaches in the residual graph and what reaches t in it cover all nodes) and all of those are
// the same. Needs nodeCount >= 2; weights must not be negative.
struct FlowCut {
  double weight = 0;
  std::vector<bool> side;
  bool unique = false;
};
FlowCut lightestCutByFlows(const CutGraph& graph);

// If selected is exactly the set of edges between the two sides of some partition of the nodes
// into two non-empty sides, one such partition. Otherwise nothing, and why in *reason. The sides
// are read off the components left when the selected edges are taken away.
std::optional<std::vector<bool>> partitionOfSelection(const CutGraph& graph,
                                                      const std::vector<bool>& selected,
                                                      std::string* reason);

}  // namespace mincut

#endif
