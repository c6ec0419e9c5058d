/*
 * Asks ConnectedTest for connectivity, component count and the component of each node id, over a
 * table of small graphs and one very long path. A table row holds the edges, the nodes to remove
 * and the expected answers; the fixture builds one graph from it and the test puts all three
 * questions to that graph. Removals come after the edges are made, so they leave gaps in the ids.
 */
#include <climits>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <kestrin/ConnectedTest.h>
#include <kestrin/Graph.h>

#include "SmallGraph.h"

namespace {

using ksn::ConnectedTest;
using ksn::Graph;
using ksn::node;

constexpr unsigned int NO = UINT_MAX;

struct Case {
  const char* name;
  unsigned int nodes;
  std::vector<std::pair<unsigned int, unsigned int>> edges;
  std::vector<unsigned int> removed;  // node ids removed after the edges were made
  bool connected;
  unsigned int components;
  // Indexed by node id, not by place in the node sequence. A removed id keeps its slot and holds
  // NO, so the length is the number of nodes made, not the number left.
  std::vector<unsigned int> componentOf;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class ConnectedTestCases : public ::testing::TestWithParam<Case> {
 protected:
  std::unique_ptr<Graph> build(const Case& c) {
    kestrin::test::SmallGraph small(c.nodes, c.edges);
    for (unsigned int r : c.removed) small.graph->removeNode(small.nodes.at(r));
    // A member is not moved implicitly on return, so ownership of the graph has to be moved out
    // before small is destroyed.
    return std::move(small.graph);
  }
};

TEST_P(ConnectedTestCases, AnswersConnectivityCountAndComponents) {
  const Case& c = GetParam();
  const std::unique_ptr<Graph> graph = build(c);
  EXPECT_EQ(ConnectedTest::isConnected(graph.get()), c.connected);
  EXPECT_EQ(ConnectedTest::numberOfConnectedComponents(graph.get()), c.components);
  EXPECT_EQ(ConnectedTest::componentOf(graph.get()), c.componentOf);
}

// In NumberingFollowsTheOrderAfterARemoval, node 4 comes first once 0 is gone, so the pair 3-4 is
// component 0 and the pair 1-2 is component 1, although 1 is the lower id.
const Case cases[] = {
    // No pair of nodes is apart in these two, so they count as connected.
    {"EmptyGraph", 0, {}, {}, true, 0, {}},
    {"OneNode", 1, {}, {}, true, 1, {0}},
    {"OneNodeWithASelfLoop", 1, {{0, 0}}, {}, true, 1, {0}},
    {"TwoIsolatedNodes", 2, {}, {}, false, 2, {0, 1}},
    {"EdgeDirectionIsIgnored", 3, {{0, 1}, {2, 1}}, {}, true, 1, {0, 0, 0}},
    {"TwoTriangles",
     6,
     {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}},
     {},
     false,
     2,
     {0, 0, 0, 1, 1, 1}},
    // Components are numbered in the order of their first node in the node sequence.
    {"NumberingFollowsTheNodeOrder", 6, {{5, 0}, {1, 3}, {4, 2}}, {}, false, 3, {0, 1, 2, 1, 2, 0}},
    // Removing 0 moves node 4 to the front of the node sequence.
    {"NumberingFollowsTheOrderAfterARemoval", 5, {{1, 2}, {3, 4}}, {0}, false, 2, {NO, 1, 1, 0, 0}},
    {"RemovingTheCutNodeSplits",
     5,
     {{0, 1}, {1, 2}, {2, 3}, {3, 4}},
     {2},
     false,
     2,
     {0, 0, NO, 1, 1}},
    {"ParallelEdgesAndLoopsChangeNothing",
     3,
     {{0, 1}, {1, 0}, {1, 1}, {2, 2}},
     {},
     false,
     2,
     {0, 0, 1}},
    {"OneNodeLeftAfterRemovals", 3, {{0, 1}, {1, 2}}, {0, 2}, true, 1, {NO, 0, NO}},
};

INSTANTIATE_TEST_SUITE_P(ConnectedTest, ConnectedTestCases, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A search that recursed once per node would go two million calls deep here and could exhaust the
// stack. Removing the middle node then leaves two halves, ids 0 to 999,999 and 1,000,001 to
// 1,999,999.
TEST(ConnectedTest, LongPathNeedsNoRecursion) {
  constexpr unsigned int NODES = 2'000'000;
  std::unique_ptr<Graph> graph(ksn::newGraph());
  graph->reserveNodes(NODES);
  graph->reserveEdges(NODES - 1);
  node previous = graph->createNode();
  const node first = previous;
  for (unsigned int k = 1; k < NODES; ++k) {
    const node next = graph->createNode();
    graph->createEdge(previous, next);
    previous = next;
  }
  EXPECT_TRUE(ConnectedTest::isConnected(graph.get()));
  graph->removeNode(node(NODES / 2));
  const std::vector<unsigned int> component = ConnectedTest::componentOf(graph.get());
  // ASSERT rather than EXPECT, because the lines below index the vector and must not run if it is
  // too short.
  ASSERT_EQ(component.size(), NODES);
  EXPECT_EQ(component[first.id], 0u);
  EXPECT_EQ(component[NODES / 2], NO);
  EXPECT_EQ(component[NODES - 1], component[NODES / 2 + 1]);
  EXPECT_NE(component[NODES - 1], component[0]);
}

}  // namespace
