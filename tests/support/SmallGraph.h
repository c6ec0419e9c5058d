#ifndef KESTRIN_TESTS_SUPPORT_SMALL_GRAPH_H
#define KESTRIN_TESTS_SUPPORT_SMALL_GRAPH_H

// Small host graphs for tests, built in the order a test would write by hand, so that node i has
// id i and edge j id j in a new graph.

#include <array>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include <kestrin/Graph.h>

namespace kestrin::test {

// N new nodes of graph, in creation order: `const auto [a, b, c] = addNodes<3>(*graph);`.
template <std::size_t N>
std::array<ksn::node, N> addNodes(ksn::Graph& graph) {
  std::array<ksn::node, N> nodes;
  for (ksn::node& n : nodes) n = graph.createNode();
  return nodes;
}

// A new graph of nodeCount nodes and one edge per pair of node indexes, in order.
struct SmallGraph {
  SmallGraph(unsigned int nodeCount, const std::vector<std::pair<unsigned int, unsigned int>>& ends)
      : graph(ksn::newGraph()) {
    for (unsigned int k = 0; k < nodeCount; ++k) nodes.push_back(graph->createNode());
    for (const auto& [s, t] : ends) edges.push_back(graph->createEdge(nodes.at(s), nodes.at(t)));
  }

  std::unique_ptr<ksn::Graph> graph;
  std::vector<ksn::node> nodes;
  std::vector<ksn::edge> edges;
};

}  // namespace kestrin::test

#endif
