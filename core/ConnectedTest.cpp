#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include <kestrin/ConnectedTest.h>
#include <kestrin/ForEach.h>
#include <kestrin/Graph.h>

namespace ksn {
namespace {

// Union-find over node ids with union by rank and path halving, so that each operation costs
// O(alpha(n)) amortised, at most 4 for any graph that fits in memory, and nothing recurses.
class Forest {
 public:
  explicit Forest(unsigned int idBound) : parent(idBound), rank(idBound, 0) {
    for (unsigned int v = 0; v < idBound; ++v) parent[v] = v;
  }
  unsigned int find(unsigned int v) {
    while (parent[v] != v) v = parent[v] = parent[parent[v]];
    return v;
  }
  // Whether a and b were apart.
  bool unite(unsigned int a, unsigned int b) {
    a = find(a);
    b = find(b);
    if (a == b) return false;
    if (rank[a] < rank[b]) std::swap(a, b);
    parent[b] = a;
    if (rank[a] == rank[b]) ++rank[a];
    return true;
  }

 private:
  std::vector<unsigned int> parent;
  std::vector<std::uint8_t> rank;
};

// Joins the ends of every edge, in one pass over the edge sequence; stops early once every node
// is in one tree when stopWhenConnected. Returns the number of trees.
unsigned int joinEnds(const Graph* graph, Forest& forest, bool stopWhenConnected) {
  unsigned int trees = graph->nodeCount();
  edge e;
  ksnForEach(e, graph->edgeIterator()) {
    if (stopWhenConnected && trees == 1) break;
    if (forest.unite(graph->edgeSource(e).id, graph->edgeTarget(e).id)) --trees;
  }
  return trees;
}

}  // namespace

bool ConnectedTest::isConnected(const Graph* graph) {
  if (graph->nodeCount() <= 1) return true;
  Forest forest(graph->nodeIdBound());
  return joinEnds(graph, forest, true) == 1;
}

unsigned int ConnectedTest::numberOfConnectedComponents(const Graph* graph) {
  Forest forest(graph->nodeIdBound());
  return joinEnds(graph, forest, false);
}

std::vector<unsigned int> ConnectedTest::componentOf(const Graph* graph) {
  Forest forest(graph->nodeIdBound());
  joinEnds(graph, forest, false);
  // Numbered by first appearance in the node sequence: each root's number is given to the first
  // of its nodes that the walk meets, and stored at the root until every node has its own.
  std::vector<unsigned int> component(graph->nodeIdBound(), UINT_MAX);
  std::vector<unsigned int> numberOfRoot(graph->nodeIdBound(), UINT_MAX);
  unsigned int count = 0;
  node n;
  ksnForEach(n, graph->nodeIterator()) {
    unsigned int& number = numberOfRoot[forest.find(n.id)];
    if (number == UINT_MAX) number = count++;
    component[n.id] = number;
  }
  return component;
}

}  // namespace ksn
