/*
 * Checks that StableIterator copies its source on construction and afterwards walks only the copy.
 * The graph tests move, add and remove edges during a walk and expect the original sequence. The
 * others wrap a source that logs its deletion, to pin sorting, the size hint, and who deletes the
 * source and when, including when copying fails.
 */
#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include <kestrin/ForEach.h>
#include <kestrin/Graph.h>
#include <kestrin/StableIterator.h>

#include "TestSupport.h"

namespace {

using ksn::edge;
using ksn::node;
using ksn::StableIterator;
using ksn_test::CountingIterator;
using ksn_test::IteratorLog;

// A star at a with three edges e1, e2, e3 and spare nodes to reconnect to.
class StableIteratorOnGraph : public ::testing::Test {
 protected:
  // The edge e2 arrives at a while e1 and e3 leave it, so the expected sequences cover both
  // directions of incident edges.
  void SetUp() override {
    a = graph->createNode();
    b = graph->createNode();
    c = graph->createNode();
    d = graph->createNode();
    e1 = graph->createEdge(a, b);
    e2 = graph->createEdge(c, a);
    e3 = graph->createEdge(a, d);
  }

  std::unique_ptr<ksn::Graph> graph{ksn::newGraph()};
  node a, b, c, d;
  edge e1, e2, e3;
};

TEST_F(StableIteratorOnGraph, YieldsTheSnapshotInOrderWhileTheNodeChanges) {
  StableIterator<edge> snapshot(graph->incidentEdgeIterator(a));
  std::vector<edge> seen;

  ASSERT_TRUE(snapshot.hasNext());
  seen.push_back(snapshot.next());
  // Moving e1 away makes e3 take its place in a's own list; a new edge at a is appended there.
  graph->reconnectEdge(e1, b, c);
  graph->createEdge(a, a);

  ASSERT_TRUE(snapshot.hasNext());
  seen.push_back(snapshot.next());
  graph->reconnectEdge(e3, b, d);
  graph->createEdge(d, a);
  // By now e2 has been yielded and e3 no longer touches a, yet e3 must still come next and the
  // edges added at a must not appear.
  graph->removeEdge(e2);

  ASSERT_TRUE(snapshot.hasNext());
  seen.push_back(snapshot.next());
  EXPECT_FALSE(snapshot.hasNext());
  EXPECT_EQ(seen, (std::vector<edge>{e1, e2, e3}));
}

TEST_F(StableIteratorOnGraph, LetsALoopReconnectEveryEdgeOfTheNodeItWalks) {
  std::vector<edge> seen;
  edge e;
  // Each pass puts the edge back at the end of a's list. The copy fixes the walk at the three
  // original edges, so it ends after three passes.
  ksnForEach(e, new StableIterator<edge>(graph->incidentEdgeIterator(a))) {
    seen.push_back(e);
    graph->reconnectEdge(e, b, a);  // a gets e back, at the end of its list
  }
  EXPECT_EQ(seen, (std::vector<edge>{e1, e2, e3}));
  // Every edge now runs from b to a, so both nodes count all three.
  EXPECT_EQ(graph->degreeOf(a), 3u);
  EXPECT_EQ(graph->degreeOf(b), 3u);
}

TEST_F(StableIteratorOnGraph, RestartWalksTheSameSnapshotAgain) {
  StableIterator<edge> snapshot(graph->incidentEdgeIterator(a));
  snapshot.next();
  // The snapshot still yields e2 after the restart, although the graph no longer has it. Code that
  // uses the yielded edges has to allow for this.
  graph->removeEdge(e2);
  snapshot.restart();
  std::vector<edge> seen;
  while (snapshot.hasNext()) seen.push_back(snapshot.next());
  EXPECT_EQ(seen, (std::vector<edge>{e1, e2, e3}));
}

TEST(StableIterator, SortCopyOrdersTheSnapshot) {
  IteratorLog log;
  // The arguments after the source are the size hint, ownership of the source and sorting of the
  // copy.
  StableIterator<node> snapshot(new CountingIterator<node>(ksn_test::nodes({5, 1, 9, 3}), log), 4,
                                true, true);
  std::vector<node> seen;
  while (snapshot.hasNext()) seen.push_back(snapshot.next());
  EXPECT_EQ(seen, ksn_test::nodes({1, 3, 5, 9}));
}

TEST(StableIterator, SizeHintDoesNotLimitTheCopy) {
  IteratorLog log;
  // The hint of 1 is smaller than the four elements, and all four still arrive. Their falling
  // order also shows that nothing is sorted unless asked for.
  StableIterator<node> snapshot(new CountingIterator<node>(ksn_test::nodes({4, 3, 2, 1}), log), 1);
  std::vector<node> seen;
  while (snapshot.hasNext()) seen.push_back(snapshot.next());
  EXPECT_EQ(seen, ksn_test::nodes({4, 3, 2, 1}));
}

TEST(StableIterator, EmptySourceAnswersFalseAtOnceAndIsDeleted) {
  IteratorLog log;
  StableIterator<node> snapshot(new CountingIterator<node>({}, log));
  // The source is gone before the first call of hasNext, even though it had nothing to copy.
  EXPECT_EQ(log.deletions, 1);
  EXPECT_FALSE(snapshot.hasNext());
}

TEST(StableIterator, DeletesTheSourceOnceAsSoonAsItIsCopied) {
  IteratorLog log;
  auto* snapshot =
      new StableIterator<node>(new CountingIterator<node>(ksn_test::nodes({1, 2}), log));
  EXPECT_EQ(log.deletions, 1);
  // The second check shows that the snapshot's destructor does not delete the source again.
  delete snapshot;
  EXPECT_EQ(log.deletions, 1);
}

TEST(StableIterator, LeavesTheSourceToTheCallerWithoutOwnership) {
  IteratorLog log;
  auto source = std::make_unique<CountingIterator<node>>(ksn_test::nodes({1, 2}), log);
  {
    // With ownership set to false the source stays with the unique_ptr, so it is alive after the
    // snapshot's scope ends.
    StableIterator<node> snapshot(source.get(), 0, false);
    EXPECT_EQ(snapshot.next(), node(1));
  }
  EXPECT_EQ(log.deletions, 0);
  EXPECT_FALSE(source->hasNext());  // the snapshot walked it to its end
}

TEST(StableIterator, DeletesTheSourceWhenCopyingFails) {
  IteratorLog log;
  // An exception leaves the constructor, so the destructor of the snapshot never runs. The
  // constructor therefore has to delete the source itself before passing the exception on.
  EXPECT_THROW(StableIterator<node>(new CountingIterator<node>(ksn_test::nodes({1, 2, 3}), log, 1)),
               std::runtime_error);
  EXPECT_EQ(log.deletions, 1);
}

TEST(StableIterator, NullSourceIsAnEmptySnapshot) {
  // A null source is accepted and must not be dereferenced; the walk is over at once.
  StableIterator<node> snapshot(nullptr);
  EXPECT_FALSE(snapshot.hasNext());
}

}  // namespace
