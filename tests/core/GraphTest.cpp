/*
 * Checks the graph's element lifecycle, its iteration orders and its handling of bad handles,
 * first on small hand-traced graphs and then against a model. The fixture gives its tests an empty
 * graph, and walks are read into vectors so that order and duplicates can be compared exactly.
 * BadHandleGraph supplies invalid, removed and out-of-range handles for a parameterised test of
 * the mutators and for one of the queries. GraphRandom applies the same random operation to a
 * Graph and a GraphModel, compares counts and id bounds at each step, and compares the whole
 * structure at intervals.
 */
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <kestrin/DoubleProperty.h>
#include <kestrin/Graph.h>

#include "SmallGraph.h"
#include "TestSupport.h"

namespace {

using ksn::edge;
using ksn::Graph;
using ksn::node;
using ksn_test::edgesAt;
using ksn_test::edgesOf;
using ksn_test::nodesOf;

// Takes its vector by value, so the walk passed in keeps its own order and only the copy is
// sorted. It serves where a test fixes which elements are present but not the order a removal left
// them in.
template <typename T>
std::vector<T> sorted(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Googletest builds a new fixture object for each test, so ids start at 0 every time and the tests
// can write expected ids as literals.
class GraphTest : public ::testing::Test {
 protected:
  std::unique_ptr<Graph> graph{ksn::newGraph()};
};

TEST_F(GraphTest, NewGraphIsEmpty) {
  EXPECT_EQ(graph->nodeCount(), 0u);
  EXPECT_EQ(graph->edgeCount(), 0u);
  EXPECT_EQ(graph->nodeIdBound(), 0u);
  EXPECT_EQ(graph->edgeIdBound(), 0u);
  EXPECT_TRUE(nodesOf(*graph).empty());
  EXPECT_TRUE(edgesOf(*graph).empty());
  EXPECT_TRUE(graph->properties().empty());
}

TEST_F(GraphTest, IdsIncreaseFromZeroAndAreNeverReused) {
  const auto [a, b, c] = kestrin::test::addNodes<3>(*graph);
  EXPECT_EQ(a.id, 0u);
  EXPECT_EQ(b.id, 1u);
  EXPECT_EQ(c.id, 2u);
  const edge e0 = graph->createEdge(a, b);
  const edge e1 = graph->createEdge(b, c);
  EXPECT_EQ(e0.id, 0u);
  EXPECT_EQ(e1.id, 1u);

  graph->removeNode(c);  // takes e1 with it
  graph->removeEdge(e0);
  // Node 2 is gone and no higher id was handed out, yet the next node is 3: a new id comes from
  // the bound and not from the freed ones. Edges follow the same rule, with 0 and 1 dead and 2
  // next.
  EXPECT_EQ(graph->createNode().id, 3u);
  EXPECT_EQ(graph->createEdge(a, b).id, 2u);
  EXPECT_EQ(graph->nodeIdBound(), 4u);
  EXPECT_EQ(graph->edgeIdBound(), 3u);
  // Bounds and counts part here: nodes 0, 1 and 3 live under a bound of 4, and edge 2 alone under
  // a bound of 3. An array indexed by id must be sized by the bound.
  EXPECT_EQ(graph->nodeCount(), 3u);
  EXPECT_EQ(graph->edgeCount(), 1u);
  EXPECT_FALSE(graph->isElement(c));
  EXPECT_FALSE(graph->isElement(e0));
  EXPECT_FALSE(graph->isElement(e1));
}

TEST_F(GraphTest, CreateEdgeRecordsItsEndsInOrder) {
  const auto [a, b] = kestrin::test::addNodes<2>(*graph);
  const edge e = graph->createEdge(b, a);
  EXPECT_EQ(graph->edgeSource(e), b);
  EXPECT_EQ(graph->edgeTarget(e), a);
  // Both ends list the edge whatever its direction, so incidence alone does not tell source from
  // target.
  EXPECT_EQ(edgesAt(*graph, a), std::vector<edge>{e});
  EXPECT_EQ(edgesAt(*graph, b), std::vector<edge>{e});
}

TEST_F(GraphTest, RemoveNodeDropsItsEdgesIncludingSelfLoopsAndParallelEdges) {
  const auto [a, b, c] = kestrin::test::addNodes<3>(*graph);
  const edge bc = graph->createEdge(b, c);
  const edge loop = graph->createEdge(a, a);
  const edge ab1 = graph->createEdge(a, b);
  const edge cb = graph->createEdge(c, b);
  const edge ab2 = graph->createEdge(a, b);
  const edge ca = graph->createEdge(c, a);
  const edge loop2 = graph->createEdge(a, a);
  // Each self-loop counts twice: 2 for loop, 2 for loop2 and 1 each for ab1, ab2 and ca make 7.
  // The list of b starts as bc, ab1, cb, ab2, so the removal has to take entries from its middle.
  ASSERT_EQ(graph->degreeOf(a), 7u);

  graph->removeNode(a);

  EXPECT_FALSE(graph->isElement(a));
  for (const edge e : {loop, ab1, ab2, ca, loop2}) EXPECT_FALSE(graph->isElement(e)) << e.id;
  EXPECT_EQ(graph->nodeCount(), 2u);
  EXPECT_EQ(graph->edgeCount(), 2u);
  // Seven edges less the five at a leave two. They are sorted because this test fixes which edges
  // survive, not the places they end up in.
  EXPECT_EQ(sorted(edgesOf(*graph)), (std::vector<edge>{bc, cb}));
  EXPECT_EQ(sorted(edgesAt(*graph, b)), (std::vector<edge>{bc, cb}));
  EXPECT_EQ(sorted(edgesAt(*graph, c)), (std::vector<edge>{bc, cb}));
  // A removed node still answers, with degree 0 and an empty walk rather than an exception.
  EXPECT_EQ(graph->degreeOf(a), 0u);
  EXPECT_TRUE(edgesAt(*graph, a).empty());
  // The survivors still answer their own ends.
  EXPECT_EQ(graph->edgeSource(cb), c);
  EXPECT_EQ(graph->edgeTarget(cb), b);
  EXPECT_EQ(graph->oppositeEnd(bc, b), c);
}

TEST_F(GraphTest, ReconnectEdgeMovesOnlyItsEndsAndKeepsItsIdAndValues) {
  const auto [a, b, c, d] = kestrin::test::addNodes<4>(*graph);
  const edge ab = graph->createEdge(a, b);
  const edge e = graph->createEdge(a, c);
  const edge cd = graph->createEdge(c, d);
  auto* weight = new ksn::DoubleProperty(graph.get(), "weight");
  // Three distinct values make it visible if the reconnect drops the value of e or mixes it up
  // with that of a neighbouring id.
  weight->setEdgeValue(ab, 1.0);
  weight->setEdgeValue(e, 2.5);
  weight->setEdgeValue(cd, 4.0);

  // Turns e from a -> c into d -> b, so both ends change and four incidence lists are touched.
  graph->reconnectEdge(e, d, b);

  EXPECT_TRUE(graph->isElement(e));
  EXPECT_EQ(graph->edgeSource(e), d);
  EXPECT_EQ(graph->edgeTarget(e), b);
  EXPECT_EQ(weight->getEdgeValue(e), 2.5);
  EXPECT_EQ(weight->getEdgeValue(ab), 1.0);
  EXPECT_EQ(weight->getEdgeValue(cd), 4.0);
  EXPECT_EQ(graph->edgeCount(), 3u);
  EXPECT_EQ(graph->edgeIdBound(), 3u);
  EXPECT_EQ(edgesOf(*graph), (std::vector<edge>{ab, e, cd})) << "the edge list is untouched";
  // The expected orders come from detaching and appending: a goes from [ab, e] to [ab] and c from
  // [e, cd] to [cd], while b and d get e after the entry they already had.
  EXPECT_EQ(edgesAt(*graph, a), std::vector<edge>{ab});
  EXPECT_EQ(edgesAt(*graph, b), (std::vector<edge>{ab, e}));
  EXPECT_EQ(edgesAt(*graph, c), std::vector<edge>{cd});
  EXPECT_EQ(edgesAt(*graph, d), (std::vector<edge>{cd, e}));
  EXPECT_EQ(graph->edgeSource(ab), a);
  EXPECT_EQ(graph->edgeTarget(cd), d);
}

TEST_F(GraphTest, ReconnectEdgeCanMakeAndUndoASelfLoop) {
  const auto [a, b] = kestrin::test::addNodes<2>(*graph);
  const edge e = graph->createEdge(a, b);
  // The end at a moves to b, so b has e once as source and once as target: degree 2 and two equal
  // entries.
  graph->reconnectEdge(e, b, b);
  EXPECT_EQ(graph->degreeOf(a), 0u);
  EXPECT_EQ(graph->degreeOf(b), 2u);
  EXPECT_EQ(edgesAt(*graph, b), (std::vector<edge>{e, e}));
  EXPECT_EQ(graph->oppositeEnd(e, b), b);
  // Undoing the loop must take away one of the two entries at b, not both, since b stays the
  // source while a becomes the target.
  graph->reconnectEdge(e, b, a);
  EXPECT_EQ(graph->degreeOf(a), 1u);
  EXPECT_EQ(graph->degreeOf(b), 1u);
  EXPECT_EQ(graph->oppositeEnd(e, b), a);
}

TEST_F(GraphTest, SelfLoopIsYieldedTwiceAndCountsTwo) {
  const auto [a, b] = kestrin::test::addNodes<2>(*graph);
  const edge ab = graph->createEdge(a, b);
  const edge loop = graph->createEdge(a, a);
  EXPECT_EQ(graph->degreeOf(a), 3u);
  // The loop's two entries follow each other because one call attaches both ends. Code that must
  // handle each incident edge once has to allow for the repeat.
  EXPECT_EQ(edgesAt(*graph, a), (std::vector<edge>{ab, loop, loop}));
  EXPECT_EQ(edgesOf(*graph), (std::vector<edge>{ab, loop})) << "but listed once among the edges";
}

TEST_F(GraphTest, OppositeEndAnswersTheOtherEndOrInvalid) {
  const auto [a, b, c] = kestrin::test::addNodes<3>(*graph);
  const edge ab = graph->createEdge(a, b);
  const edge loop = graph->createEdge(c, c);
  EXPECT_EQ(graph->oppositeEnd(ab, a), b);
  EXPECT_EQ(graph->oppositeEnd(ab, b), a);
  // A loop has the same node at both ends, so the answer is c itself and not an invalid node.
  EXPECT_EQ(graph->oppositeEnd(loop, c), c);
  // A node that is not an end, an invalid node, an invalid edge and, after the removal below, a
  // dead edge give an invalid node instead of an exception.
  EXPECT_FALSE(graph->oppositeEnd(ab, c).isValid());
  EXPECT_FALSE(graph->oppositeEnd(ab, node()).isValid());
  EXPECT_FALSE(graph->oppositeEnd(edge(), a).isValid());
  graph->removeEdge(ab);
  EXPECT_FALSE(graph->oppositeEnd(ab, a).isValid());
}

// --- Iteration orders ------------------------------------------------------------------------

TEST_F(GraphTest, NodesAreWalkedInCreationOrderAndRemovalMovesTheLastIntoTheHole) {
  for (int k = 0; k < 5; ++k) graph->createNode();
  EXPECT_EQ(nodesOf(*graph), ksn_test::nodes({0, 1, 2, 3, 4}));
  // Taking 1 out of [0, 1, 2, 3, 4] moves 4 to place 1, and taking 0 out then moves 3 to place 0.
  // Nothing is shifted, but creation order is lost after a removal.
  graph->removeNode(node(1));
  EXPECT_EQ(nodesOf(*graph), ksn_test::nodes({0, 4, 2, 3}));
  graph->removeNode(node(0));
  EXPECT_EQ(nodesOf(*graph), ksn_test::nodes({3, 4, 2}));
  graph->createNode();
  EXPECT_EQ(nodesOf(*graph), ksn_test::nodes({3, 4, 2, 5}));
  // Node 5 is itself the last, so there is nothing to move and the others keep their places.
  graph->removeNode(node(5));
  EXPECT_EQ(nodesOf(*graph), ksn_test::nodes({3, 4, 2}));
}

TEST_F(GraphTest, EdgesAreWalkedInCreationOrderAndRemovalMovesTheLastIntoTheHole) {
  const auto [a, b] = kestrin::test::addNodes<2>(*graph);
  for (int k = 0; k < 5; ++k) graph->createEdge(a, b);
  graph->removeEdge(edge(1));
  EXPECT_EQ(edgesOf(*graph), ksn_test::edges({0, 4, 2, 3}));
  graph->removeEdge(edge(0));
  EXPECT_EQ(edgesOf(*graph), ksn_test::edges({3, 4, 2}));
  // Reconnecting changes ends and incidence lists only; the edge keeps its place in this list.
  graph->reconnectEdge(edge(4), b, a);
  EXPECT_EQ(edgesOf(*graph), ksn_test::edges({3, 4, 2}));
}

TEST_F(GraphTest, IncidenceFollowsAttachmentWithTheLastMovedIntoADetachedPlace) {
  const auto [a, b, c, d] = kestrin::test::addNodes<4>(*graph);
  const edge e0 = graph->createEdge(a, b);
  const edge e1 = graph->createEdge(c, a);
  const edge e2 = graph->createEdge(a, d);
  const edge e3 = graph->createEdge(a, b);
  EXPECT_EQ(edgesAt(*graph, a), (std::vector<edge>{e0, e1, e2, e3}));
  EXPECT_EQ(edgesAt(*graph, b), (std::vector<edge>{e0, e3}));

  // e3, the last entry at a, takes the place of e1, so [e0, e1, e2, e3] becomes [e0, e3, e2].
  graph->removeEdge(e1);
  EXPECT_EQ(edgesAt(*graph, a), (std::vector<edge>{e0, e3, e2}));

  // Leaves a and b, then comes back last to both.
  graph->reconnectEdge(e0, b, a);
  // At a, e2 fills the place of e0 to give [e2, e3], and e0 is then appended. At b, [e0, e3]
  // shrinks to [e3] before e0 comes back, although b is an end of e0 both before and after.
  EXPECT_EQ(edgesAt(*graph, a), (std::vector<edge>{e2, e3, e0}));
  EXPECT_EQ(edgesAt(*graph, b), (std::vector<edge>{e3, e0}));

  const edge e4 = graph->createEdge(d, b);
  EXPECT_EQ(edgesAt(*graph, b), (std::vector<edge>{e3, e0, e4}));
  EXPECT_EQ(edgesAt(*graph, d), (std::vector<edge>{e2, e4}));

  // Removing a takes e2, e3, e0 out of the lists of their other ends the same way.
  graph->removeNode(a);
  EXPECT_EQ(edgesAt(*graph, b), std::vector<edge>{e4});
  EXPECT_EQ(edgesAt(*graph, d), std::vector<edge>{e4});
  EXPECT_EQ(edgesOf(*graph), std::vector<edge>{e4});
}

TEST_F(GraphTest, RemovingANodeReordersTheOtherEndsLikeDetaching) {
  const auto [hub, gone, x, y] = kestrin::test::addNodes<4>(*graph);
  const edge toGone = graph->createEdge(hub, gone);
  const edge toX = graph->createEdge(hub, x);
  const edge toY = graph->createEdge(y, hub);
  // hub starts with [toGone, toX, toY]. When gone takes toGone with it, toY moves into the first
  // place.
  graph->removeNode(gone);
  EXPECT_EQ(edgesAt(*graph, hub), (std::vector<edge>{toY, toX}));
  EXPECT_FALSE(graph->isElement(toGone));
}

// --- Bad handles ------------------------------------------------------------------------------

// A graph a(0) -> b(1), plus a removed node (2) and a removed edge (1), to aim bad handles at.
struct BadHandleGraph {
  // The member initialiser has built graph before this body runs. Creation order gives the nodes
  // ids 0 to 2 and the edges 0 and 1; removing removedNode takes removedEdge along, which leaves
  // counts of 2 and 1 under bounds of 3 and 2.
  BadHandleGraph() {
    a = graph->createNode();
    b = graph->createNode();
    removedNode = graph->createNode();
    e = graph->createEdge(a, b);
    removedEdge = graph->createEdge(a, removedNode);
    graph->removeNode(removedNode);
  }
  std::unique_ptr<Graph> graph{ksn::newGraph()};
  node a, b, removedNode;
  edge e, removedEdge;
};

// One bad call and its label. The label becomes part of the test's name, so it has to be unique in
// the table and made of letters and digits.
struct MutatorCase {
  const char* name;
  std::function<void(BadHandleGraph&)> call;
};

// Googletest finds this by argument-dependent lookup and prints the label in failures; without it
// the struct would be shown as raw bytes.
void PrintTo(const MutatorCase& c, std::ostream* os) {
  *os << c.name;
}

class GraphBadHandle : public ::testing::TestWithParam<MutatorCase> {};

// Each case gets its own graph, so the expected numbers are those the constructor leaves. The id
// bounds are compared too, because a refused call may not use up an id.
TEST_P(GraphBadHandle, MutatorThrowsInvalidArgumentAndChangesNothing) {
  BadHandleGraph g;
  EXPECT_THROW(GetParam().call(g), std::invalid_argument);
  EXPECT_EQ(g.graph->nodeCount(), 2u);
  EXPECT_EQ(g.graph->edgeCount(), 1u);
  EXPECT_EQ(g.graph->nodeIdBound(), 3u);
  EXPECT_EQ(g.graph->edgeIdBound(), 2u);
  EXPECT_EQ(g.graph->edgeSource(g.e), g.a);
  EXPECT_EQ(g.graph->edgeTarget(g.e), g.b);
  EXPECT_EQ(edgesAt(*g.graph, g.a), std::vector<edge>{g.e});
  EXPECT_EQ(edgesAt(*g.graph, g.b), std::vector<edge>{g.e});
}

// Handles are bad in three ways: default-constructed, removed, or never handed out, such as node
// 99 under a bound of 3. Each call has one bad handle only, so CreateEdgeToRemovedNode and
// ReconnectToRemovedTarget would leave a half-attached edge if the target were checked after the
// source had been linked.
const MutatorCase mutatorCases[] = {
    {"RemoveInvalidNode", [](BadHandleGraph& g) { g.graph->removeNode(node()); }},
    {"RemoveRemovedNode", [](BadHandleGraph& g) { g.graph->removeNode(g.removedNode); }},
    {"RemoveNodeBeyondTheIds", [](BadHandleGraph& g) { g.graph->removeNode(node(99)); }},
    {"CreateEdgeFromInvalidNode", [](BadHandleGraph& g) { g.graph->createEdge(node(), g.b); }},
    {"CreateEdgeToRemovedNode", [](BadHandleGraph& g) { g.graph->createEdge(g.a, g.removedNode); }},
    {"RemoveInvalidEdge", [](BadHandleGraph& g) { g.graph->removeEdge(edge()); }},
    {"RemoveRemovedEdge", [](BadHandleGraph& g) { g.graph->removeEdge(g.removedEdge); }},
    {"RemoveEdgeBeyondTheIds", [](BadHandleGraph& g) { g.graph->removeEdge(edge(7)); }},
    {"ReconnectRemovedEdge",
     [](BadHandleGraph& g) { g.graph->reconnectEdge(g.removedEdge, g.a, g.b); }},
    {"ReconnectToInvalidSource",
     [](BadHandleGraph& g) { g.graph->reconnectEdge(g.e, node(), g.b); }},
    {"ReconnectToRemovedTarget",
     [](BadHandleGraph& g) { g.graph->reconnectEdge(g.e, g.b, g.removedNode); }},
};

INSTANTIATE_TEST_SUITE_P(Graph, GraphBadHandle, ::testing::ValuesIn(mutatorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike the mutators, the queries take the same kinds of bad handle without throwing, so a caller
// can probe a handle before using it.
TEST(Graph, QueriesAnswerInvalidZeroOrEmptyForBadHandles) {
  BadHandleGraph g;
  for (const node n : {node(), g.removedNode, node(50)}) {
    EXPECT_FALSE(g.graph->isElement(n));
    EXPECT_EQ(g.graph->degreeOf(n), 0u);
    EXPECT_TRUE(edgesAt(*g.graph, n).empty());
    EXPECT_FALSE(g.graph->oppositeEnd(g.e, n).isValid());
  }
  for (const edge e : {edge(), g.removedEdge, edge(50)}) {
    EXPECT_FALSE(g.graph->isElement(e));
    EXPECT_FALSE(g.graph->edgeSource(e).isValid());
    EXPECT_FALSE(g.graph->edgeTarget(e).isValid());
    EXPECT_FALSE(g.graph->oppositeEnd(e, g.a).isValid());
  }
}

// The iterator has handed out one of four edges when its node disappears along with all of them.
// What it yields afterwards is left open; the test asks only that it comes to an end.
TEST(Graph, IteratorOverARemovedNodeStaysSafe) {
  std::unique_ptr<Graph> graph(ksn::newGraph());
  const auto [a, b] = kestrin::test::addNodes<2>(*graph);
  for (int k = 0; k < 4; ++k) graph->createEdge(a, b);
  std::unique_ptr<ksn::Iterator<edge>> it(graph->incidentEdgeIterator(a));
  ASSERT_TRUE(it->hasNext());
  it->next();
  graph->removeNode(a);
  int steps = 0;
  // The cap of 10 turns an iterator that never ends into a failure instead of a hang.
  while (it->hasNext() && steps < 10) {
    it->next();
    ++steps;
  }
  EXPECT_LT(steps, 10);
  EXPECT_EQ(graph->edgeCount(), 0u);
}

// --- Against a model --------------------------------------------------------------------------

// The graph as the simplest possible structures: which nodes are alive, in what order, and each
// edge's ends.
struct GraphModel {
  std::vector<unsigned int> nodeOrder;  // alive nodes in iteration order
  // Keyed by id, so a walk gives the edges in increasing id whatever was removed before. The pair
  // is source, then target.
  std::map<unsigned int, std::pair<unsigned int, unsigned int>> edges;
  // The next id to expect, which is also the graph's id bound; like edgeIds, it only grows.
  unsigned int nodeIds = 0;
  unsigned int edgeIds = 0;

  // Mirrors the graph's removal: the last id is copied into the hole and the tail is dropped. The
  // id must be in the list, since the result of find is dereferenced at once; when it is itself
  // the last, the copy changes nothing.
  static void dropFrom(std::vector<unsigned int>& order, unsigned int id) {
    auto it = std::find(order.begin(), order.end(), id);
    *it = order.back();
    order.pop_back();
  }
  std::vector<edge> incidence(unsigned int n) const {
    std::vector<edge> out;
    for (const auto& [id, ends] : edges) {
      // Two separate tests and no else, so that a self-loop is entered once for each end.
      if (ends.first == n) out.emplace_back(id);
      if (ends.second == n) out.emplace_back(id);
    }
    return out;  // sorted by id, a self-loop twice
  }
};

class GraphRandom : public ::testing::TestWithParam<unsigned int> {};

TEST_P(GraphRandom, LongRandomSequenceMatchesTheModel) {
  std::mt19937 random(GetParam());
  std::unique_ptr<Graph> graph(ksn::newGraph());
  GraphModel model;
  std::uniform_int_distribution<int> percent(0, 99);
  // Needs a living node, because size() - 1 would wrap on an empty list. The step loop calls it
  // only while two or more are alive.
  const auto anyNode = [&]() {
    return model.nodeOrder[std::uniform_int_distribution<std::size_t>(
        0, model.nodeOrder.size() - 1)(random)];
  };
  // Needs an edge, which both callers check first. A map has no random access, so the pick walks
  // from the start.
  const auto anyEdge = [&]() {
    auto it = model.edges.begin();
    std::advance(it, std::uniform_int_distribution<std::size_t>(0, model.edges.size() - 1)(random));
    return it->first;
  };

  for (int step = 0; step < 3000; ++step) {
    const int roll = percent(random);
    // The first two steps always create nodes and removal needs more than two, so two stay alive
    // from then on. After that the rolls give 15 in 100 to new nodes, 40 to new edges, 15 to edge
    // removal, 20 to reconnection and 10 to node removal. With no edges left, rolls 55 to 89 fall
    // through to node removal.
    if (model.nodeOrder.size() < 2 || roll < 15) {
      // The macro evaluates its arguments once, so the increment happens once and the new id is
      // nodeIds - 1 afterwards.
      ASSERT_EQ(graph->createNode().id, model.nodeIds++);
      model.nodeOrder.push_back(model.nodeIds - 1);
    } else if (roll < 55) {
      // Self-loops and parallel edges are frequent: ends are drawn from few nodes.
      const unsigned int s = anyNode();
      const unsigned int t = percent(random) < 10 ? s : anyNode();
      ASSERT_EQ(graph->createEdge(node(s), node(t)).id, model.edgeIds++);
      model.edges[model.edgeIds - 1] = {s, t};
    } else if (roll < 70 && !model.edges.empty()) {
      const unsigned int e = anyEdge();
      graph->removeEdge(edge(e));
      model.edges.erase(e);
    } else if (roll < 90 && !model.edges.empty()) {
      const unsigned int e = anyEdge();
      const unsigned int s = anyNode();
      const unsigned int t = percent(random) < 10 ? s : anyNode();
      graph->reconnectEdge(edge(e), node(s), node(t));
      model.edges[e] = {s, t};
    } else if (model.nodeOrder.size() > 2) {
      const unsigned int n = anyNode();
      graph->removeNode(node(n));
      GraphModel::dropFrom(model.nodeOrder, n);
      // The graph drops these edges by itself, so the model has to follow. erase returns the next
      // position, and the loop advances on its own only past an edge it keeps.
      for (auto it = model.edges.begin(); it != model.edges.end();)
        it = (it->second.first == n || it->second.second == n) ? model.edges.erase(it) : ++it;
    }

    ASSERT_EQ(graph->nodeCount(), model.nodeOrder.size()) << "step " << step;
    ASSERT_EQ(graph->edgeCount(), model.edges.size()) << "step " << step;
    ASSERT_EQ(graph->nodeIdBound(), model.nodeIds);
    ASSERT_EQ(graph->edgeIdBound(), model.edgeIds);
    // The full comparison costs far more than the counts, so it runs at steps 0, 50 and so on up
    // to 2950 and at the last step, 61 times in all.
    if (step % 50 != 0 && step != 2999) continue;

    std::vector<node> expectedNodes;
    for (unsigned int n : model.nodeOrder) expectedNodes.emplace_back(n);
    // Node order is compared exactly, since the model repeats the move into the hole. Edges are
    // sorted first because the model keeps them by id.
    ASSERT_EQ(nodesOf(*graph), expectedNodes) << "step " << step;
    std::vector<edge> expectedEdges;
    for (const auto& entry : model.edges) expectedEdges.emplace_back(entry.first);
    ASSERT_EQ(sorted(edgesOf(*graph)), expectedEdges) << "step " << step;
    for (unsigned int n : model.nodeOrder) {
      const std::vector<edge> at = edgesAt(*graph, node(n));
      ASSERT_EQ(graph->degreeOf(node(n)), at.size()) << "node " << n << ", step " << step;
      ASSERT_EQ(sorted(at), model.incidence(n)) << "node " << n << ", step " << step;
    }
    for (const auto& [id, ends] : model.edges) {
      ASSERT_EQ(graph->edgeSource(edge(id)).id, ends.first);
      ASSERT_EQ(graph->edgeTarget(edge(id)).id, ends.second);
      ASSERT_EQ(graph->oppositeEnd(edge(id), node(ends.first)).id, ends.second);
      ASSERT_EQ(graph->oppositeEnd(edge(id), node(ends.second)).id, ends.first);
    }
    // Goes through each id ever handed out, so dead elements are checked as well as living ones.
    for (unsigned int id = 0; id < model.nodeIds; ++id) {
      const bool alive =
          std::find(model.nodeOrder.begin(), model.nodeOrder.end(), id) != model.nodeOrder.end();
      ASSERT_EQ(graph->isElement(node(id)), alive);
    }
    for (unsigned int id = 0; id < model.edgeIds; ++id)
      ASSERT_EQ(graph->isElement(edge(id)), model.edges.count(id) == 1);
  }
}

// The range excludes its end, so the seeds are 1 to 8.
INSTANTIATE_TEST_SUITE_P(Graph, GraphRandom, ::testing::Range(1u, 9u));

}  // namespace
