#ifndef KESTRIN_CONNECTED_TEST_H
#define KESTRIN_CONNECTED_TEST_H

#include <vector>

#include <kestrin/Export.h>
#include <kestrin/Node.h>

namespace ksn {

class Graph;

// Connectivity of a graph with every edge taken as undirected. Each operation is one pass over
// the edge sequence that joins the ends in a union-find forest (union by rank, path halving):
// O(n + m a(n)), a the inverse Ackermann function, which is at most 4 for any graph that fits in
// memory. Iterative (no recursion, whatever the size of the graph), O(n) extra memory;
// isConnected stops as soon as every node is joined.
//
// The empty graph and a graph of one node count as connected: there is no pair of nodes that is
// not joined.
class KSN_API ConnectedTest {
 public:
  static bool isConnected(const Graph* graph);
  // 0 for the empty graph.
  static unsigned int numberOfConnectedComponents(const Graph* graph);
  // The component of every node, indexed by node id (size graph->nodeIdBound()); components are
  // numbered from 0 in the order of their first node in nodeIterator(); ids not in the graph get
  // UINT_MAX.
  static std::vector<unsigned int> componentOf(const Graph* graph);
};

}  // namespace ksn

#endif
