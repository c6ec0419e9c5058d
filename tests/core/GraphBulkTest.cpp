// createEdges against createEdge: the bulk call must leave exactly the graph that one createEdge
// per pair leaves (ids, ends, every iteration order), and the graph must go on behaving the same
// under later changes, which read the bookkeeping the bulk call wrote.
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <kestrin/Graph.h>

#include "TestSupport.h"

namespace {

using ksn::edge;
using ksn::Graph;
using ksn::node;
using ksn_test::edgesAt;
using ksn_test::edgesOf;
using ksn_test::nodesOf;
using Ends = std::vector<std::pair<unsigned int, unsigned int>>;

// Everything a caller can observe of a graph, in iteration order.
struct Observed {
  std::vector<node> nodes;
  std::vector<edge> edges;
  std::vector<std::pair<node, node>> ends;   // by edge, in edge order
  std::vector<std::vector<edge>> incidence;  // by node, in node order
  unsigned int nodeIdBound, edgeIdBound;

  bool operator==(const Observed& o) const {
    return nodes == o.nodes && edges == o.edges && ends == o.ends && incidence == o.incidence &&
           nodeIdBound == o.nodeIdBound && edgeIdBound == o.edgeIdBound;
  }
};

Observed observe(const Graph& g) {
  Observed seen{nodesOf(g), edgesOf(g), {}, {}, g.nodeIdBound(), g.edgeIdBound()};
  for (const edge e : seen.edges) seen.ends.emplace_back(g.edgeSource(e), g.edgeTarget(e));
  for (const node n : seen.nodes) {
    seen.incidence.push_back(edgesAt(g, n));
    EXPECT_EQ(g.degreeOf(n), seen.incidence.back().size());
  }
  return seen;
}

// A graph that is not fresh: nodes 0..nodes-1 with edges among them, some removed, moved or
// made into self-loops, and every third node from 1 removed with its edges (when asked).
void giveHistory(Graph& g, unsigned int nodes, bool removeNodes, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<unsigned int> anyNode(0, nodes - 1);
  for (unsigned int k = 0; k < nodes; ++k) g.createNode();
  for (unsigned int k = 0; k < 3 * nodes; ++k)
    g.createEdge(node(anyNode(random)), node(anyNode(random)));
  for (unsigned int k = 0; k < 3 * nodes; k += 4) g.removeEdge(edge(k));
  for (unsigned int k = 1; k < 3 * nodes; k += 4) {
    const unsigned int end = anyNode(random);
    g.reconnectEdge(edge(k), node(end), node(k % 3 == 0 ? end : anyNode(random)));
  }
  if (removeNodes) {
    for (unsigned int k = 1; k < nodes; k += 3) g.removeNode(node(k));
  }
}

// Random ends among the nodes of g, with self-loops and parallel edges.
Ends randomEnds(const Graph& g, std::size_t count, std::uint32_t seed) {
  const std::vector<node> alive = nodesOf(g);
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> anyNode(0, alive.size() - 1);
  Ends ends(count);
  for (auto& [s, t] : ends) {
    s = alive[anyNode(random)].id;
    t = random() % 16 == 0 ? s : alive[anyNode(random)].id;
  }
  for (std::size_t k = 1; k < count; k += 97) ends[k] = ends[k - 1];
  return ends;
}

// The same changes on both graphs, each of which reads the slots the bulk call wrote: edges
// removed and moved, then nodes removed with all their edges.
void changeAlike(Graph& g, std::uint32_t seed) {
  std::mt19937 random(seed);
  const std::vector<edge> edges = edgesOf(g);
  const std::vector<node> nodes = nodesOf(g);
  for (std::size_t k = 0; k < edges.size(); k += 5) {
    if (random() % 2 == 0) {
      g.removeEdge(edges[k]);
    } else {
      g.reconnectEdge(edges[k], nodes[random() % nodes.size()], nodes[random() % nodes.size()]);
    }
  }
  for (std::size_t k = 0; k < nodes.size(); k += 7) g.removeNode(nodes[k]);
}

struct Case {
  const char* name;
  unsigned int nodes;
  bool history;      // edges made, moved and removed before the bulk call
  bool removeNodes;  // and some nodes removed
  std::size_t edges;
  bool thenMore = true;  // more edges made after the changes (left out where it costs seconds)
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class CreateEdges : public ::testing::TestWithParam<Case> {};

TEST_P(CreateEdges, LeavesTheGraphOfOneCreateEdgePerPair) {
  const Case& c = GetParam();
  std::unique_ptr<Graph> bulk(ksn::newGraph());
  std::unique_ptr<Graph> single(ksn::newGraph());
  if (c.history) {
    giveHistory(*bulk, c.nodes, c.removeNodes, 5);
    giveHistory(*single, c.nodes, c.removeNodes, 5);
  } else {
    for (unsigned int k = 0; k < c.nodes; ++k) bulk->createNode(), single->createNode();
  }
  const Ends ends = randomEnds(*bulk, c.edges, 9);

  const unsigned int firstId = single->edgeIdBound();
  for (const auto& [s, t] : ends) single->createEdge(node(s), node(t));
  const edge first = bulk->createEdges(ends.data(), ends.size());
  EXPECT_EQ(first, edge(firstId));
  ASSERT_TRUE(observe(*bulk) == observe(*single)) << "right after the call";

  changeAlike(*bulk, 13);
  changeAlike(*single, 13);
  EXPECT_TRUE(observe(*bulk) == observe(*single)) << "after removals and moves";
  if (!c.thenMore) return;
  // And the graph still grows as before.
  const Ends more = randomEnds(*single, 50, 17);
  for (const auto& [s, t] : more) bulk->createEdge(node(s), node(t));
  single->createEdges(more.data(), more.size());
  EXPECT_TRUE(observe(*bulk) == observe(*single)) << "after more edges";
}

// Ends are grouped by blocks of 2048 node ids and a batch at a time (2^22 edges): the cases span
// several blocks, and one case more than one batch.
const Case cases[] = {
    {"OneEdge", 2, false, false, 1},
    {"SelfLoopsAndParallelEdgesOnTwoNodes", 2, false, false, 40},
    {"FreshNodesInSeveralBlocks", 7000, false, false, 60000},
    {"AfterEdgesWereMadeMovedAndRemoved", 5000, true, false, 30000},
    {"AfterNodesWereRemoved", 5000, true, true, 30000},
    {"MoreThanOneBatch", 3000, false, false, (std::size_t{1} << 22) + 1001, false},
};

INSTANTIATE_TEST_SUITE_P(Graph, CreateEdges, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A graph whose edges were all removed lays out its next edges anew (the nodes' old arrays given
// back), and keeps its edges' list from the first removal on: the same graph as createEdge's.
TEST(CreateEdges, AfterEveryEdgeWasRemovedLeavesTheGraphOfOneCreateEdgePerPair) {
  std::unique_ptr<Graph> bulk(ksn::newGraph());
  std::unique_ptr<Graph> single(ksn::newGraph());
  for (Graph* g : {bulk.get(), single.get()}) {
    giveHistory(*g, 300, true, 21);
    for (const edge e : edgesOf(*g)) g->removeEdge(e);
    ASSERT_EQ(g->edgeCount(), 0u);
  }
  const Ends ends = randomEnds(*bulk, 2000, 23);
  for (const auto& [s, t] : ends) single->createEdge(node(s), node(t));
  bulk->createEdges(ends.data(), ends.size());
  ASSERT_TRUE(observe(*bulk) == observe(*single)) << "right after the call";
  changeAlike(*bulk, 29);
  changeAlike(*single, 29);
  EXPECT_TRUE(observe(*bulk) == observe(*single)) << "after removals and moves";
}

// Until an edge is removed the graph keeps no list of its edges; the first removal makes it as
// it would have been: the last edge moved into the removed one's place. An iterator made before
// stays safe across the change (what it yields then is unspecified, but no id is out of bounds).
TEST(EdgeIterator, FirstRemovalKeepsTheDocumentedOrderAndAnIteratorSafe) {
  std::unique_ptr<Graph> g(ksn::newGraph());
  g->createNode();
  g->createNode();
  const Ends ends(5, {0, 1});
  g->createEdges(ends.data(), ends.size());
  EXPECT_EQ(edgesOf(*g), (std::vector<edge>{edge(0), edge(1), edge(2), edge(3), edge(4)}));
  std::unique_ptr<ksn::Iterator<edge>> it(g->edgeIterator());
  ASSERT_TRUE(it->hasNext());
  EXPECT_EQ(it->next(), edge(0));
  g->removeEdge(edge(0));
  std::size_t steps = 0;
  while (it->hasNext() && steps++ < 10) EXPECT_LT(it->next().id, g->edgeIdBound());
  EXPECT_LE(steps, 4u);
  EXPECT_EQ(g->edgeCount(), 4u);
  EXPECT_EQ(edgesOf(*g), (std::vector<edge>{edge(4), edge(1), edge(2), edge(3)}));
  g->removeNode(node(1));
  EXPECT_EQ(g->edgeCount(), 0u);
  EXPECT_TRUE(edgesOf(*g).empty());
}

TEST(CreateEdges, NoPairsMakeNoEdge) {
  std::unique_ptr<Graph> graph(ksn::newGraph());
  graph->createNode();
  EXPECT_FALSE(graph->createEdges(nullptr, 0).isValid());
  EXPECT_EQ(graph->edgeCount(), 0u);
  EXPECT_EQ(graph->edgeIdBound(), 0u);
}

// Nodes 0..4 with node 3 removed and a few edges; each batch has one bad end among good ones.
struct BadCase {
  const char* name;
  Ends ends;
};

void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.name;
}

class CreateEdgesBadEnd : public ::testing::TestWithParam<BadCase> {};

TEST_P(CreateEdgesBadEnd, ThrowsInvalidArgumentAndChangesNothing) {
  std::unique_ptr<Graph> graph(ksn::newGraph());
  for (int k = 0; k < 5; ++k) graph->createNode();
  graph->createEdge(node(0), node(1));
  graph->createEdge(node(3), node(4));
  graph->createEdge(node(2), node(2));
  graph->removeNode(node(3));
  const Observed before = observe(*graph);
  const Ends& ends = GetParam().ends;
  EXPECT_THROW(graph->createEdges(ends.data(), ends.size()), std::invalid_argument);
  EXPECT_TRUE(observe(*graph) == before);
  // Nothing half-made is left behind: the next edges take the next ids.
  EXPECT_EQ(graph->createEdge(node(0), node(2)), edge(3));
}

const BadCase badCases[] = {
    {"SourceRemoved", {{0, 1}, {3, 1}, {1, 2}}},
    {"TargetRemoved", {{0, 1}, {1, 2}, {2, 3}}},
    {"BeyondTheIds", {{0, 1}, {1, 5}}},
    {"InvalidNode", {{0, ~0u}}},
    {"LastPairBad", {{0, 1}, {1, 2}, {2, 4}, {4, 0}, {0, 9}}},
};

INSTANTIATE_TEST_SUITE_P(Graph, CreateEdgesBadEnd, ::testing::ValuesIn(badCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CreateEdges, BadEndOnAGraphWithoutRemovedNodesChangesNothing) {
  std::unique_ptr<Graph> graph(ksn::newGraph());
  for (int k = 0; k < 3; ++k) graph->createNode();
  graph->createEdge(node(0), node(1));
  const Observed before = observe(*graph);
  const Ends ends{{0, 1}, {1, 2}, {2, 3}};
  EXPECT_THROW(graph->createEdges(ends.data(), ends.size()), std::invalid_argument);
  EXPECT_TRUE(observe(*graph) == before);
}

}  // namespace
