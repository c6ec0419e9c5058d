/*
 * Checks that ksnForEach deletes its iterator exactly once however the loop is left, and that it
 * asks the iterator for no more than it needs. CountingIterator writes its calls and its deletion
 * into an IteratorLog owned by the test, which therefore has to outlive the loop. The remaining
 * tests cover the loop variable after the loop, empty and null iterators, and nesting.
 */
#include <memory>
#include <stdexcept>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <kestrin/ForEach.h>
#include <kestrin/Graph.h>

#include "TestSupport.h"

namespace {

using ksn::node;
using ksn_test::CountingIterator;
using ksn_test::IteratorLog;

// How a loop body leaves the loop.
enum class Exit { RunsToEnd, Breaks, Throws, Returns };

struct Case {
  const char* name;
  Exit exit;
  unsigned int stopAt;  // the element at which the body leaves (unused for RunsToEnd)
  // Left empty for the throwing case, where walk() never returns a list to compare.
  std::vector<unsigned int> expectedVisited;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class ForEachExit : public ::testing::TestWithParam<Case> {};

// Walks 0..4 and leaves as the case says; answers the visited ids.
std::vector<unsigned int> walk(const Case& c, IteratorLog& log) {
  std::vector<unsigned int> visited;
  node n;
  ksnForEach(n, (new CountingIterator<node>(ksn_test::nodes({0, 1, 2, 3, 4}), log))) {
    visited.push_back(n.id);
    // The id is recorded before this check, so the element at which the body leaves counts as
    // visited: stopping at 2 gives 0, 1, 2. The 99 of RunsToEnd matches no element.
    if (n.id != c.stopAt) continue;
    if (c.exit == Exit::Breaks) break;
    if (c.exit == Exit::Throws) throw std::runtime_error("body failed");
    if (c.exit == Exit::Returns) return visited;
  }
  return visited;
}

TEST_P(ForEachExit, DeletesTheIteratorExactlyOnce) {
  const Case& c = GetParam();
  IteratorLog log;
  std::vector<unsigned int> visited;
  if (c.exit == Exit::Throws) {
    EXPECT_THROW(walk(c, log), std::runtime_error);
  } else {
    visited = walk(c, log);
    EXPECT_EQ(visited, c.expectedVisited);
  }
  // Read after walk() has ended, by return or by unwinding, so every way out is held to the same
  // count.
  EXPECT_EQ(log.deletions, 1);
}

const Case exitCases[] = {
    {"RunsToEnd", Exit::RunsToEnd, 99, {0, 1, 2, 3, 4}},
    {"BreaksInTheMiddle", Exit::Breaks, 2, {0, 1, 2}},
    {"BreaksAtTheFirst", Exit::Breaks, 0, {0}},
    {"ThrowsInTheMiddle", Exit::Throws, 3, {}},
    {"ReturnsFromTheLoop", Exit::Returns, 1, {0, 1}},
};

INSTANTIATE_TEST_SUITE_P(ForEach, ForEachExit, ::testing::ValuesIn(exitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ForEach, CallsHasNextOncePerStepAndNextOncePerElement) {
  IteratorLog log;
  int bodies = 0;
  node n;
  // The loop body is the increment of bodies that follows the closing parenthesis. Three elements
  // take four hasNext calls: one before each element and a last one that answers no.
  ksnForEach(n, (new CountingIterator<node>(ksn_test::nodes({7, 8, 9}), log)))++ bodies;
  EXPECT_EQ(bodies, 3);
  EXPECT_EQ(log.nextCalls, 3);
  EXPECT_EQ(log.hasNextCalls, 4);
}

TEST(ForEach, ElementKeepsTheLastValueAfterTheLoop) {
  IteratorLog log;
  node n;
  ksnForEach(n, (new CountingIterator<node>(ksn_test::nodes({4, 2, 6}), log))) {}
  EXPECT_EQ(n, node(6));
}

// The iterator must be deleted even though it yields nothing, and next must not be called, as
// there is no element to fetch.
TEST(ForEach, EmptySequenceRunsNoBodyAndLeavesTheElementInvalid) {
  IteratorLog log;
  int bodies = 0;
  node n;
  ksnForEach(n, (new CountingIterator<node>({}, log)))++ bodies;
  EXPECT_EQ(bodies, 0);
  EXPECT_FALSE(n.isValid());
  EXPECT_EQ(log.deletions, 1);
  EXPECT_EQ(log.nextCalls, 0);
}

TEST(ForEach, EmptyGraphSequencesRunNoBody) {
  std::unique_ptr<ksn::Graph> graph(ksn::newGraph());
  int bodies = 0;
  node n;
  ksnForEach(n, graph->nodeIterator())++ bodies;
  ksn::edge e;
  ksnForEach(e, graph->edgeIterator())++ bodies;
  // Node 0 does not exist in this graph; asking for its edges must still give an empty sequence.
  ksnForEach(e, graph->incidentEdgeIterator(node(0)))++ bodies;
  EXPECT_EQ(bodies, 0);
  EXPECT_FALSE(n.isValid());
  EXPECT_FALSE(e.isValid());
}

TEST(ForEach, NullIteratorRunsNoBody) {
  int bodies = 0;
  // Starts out valid, so that any write by the loop would show. The cast below gives the null
  // pointer the iterator type that a bare nullptr lacks.
  node n(3);
  ksnForEach(n, static_cast<ksn::Iterator<node>*>(nullptr))++ bodies;
  EXPECT_EQ(bodies, 0);
  EXPECT_EQ(n, node(3));
}

TEST(ForEach, NestedLoopsEachDeleteTheirOwnIterator) {
  IteratorLog outerLog;
  IteratorLog innerLog;
  std::vector<std::pair<unsigned int, unsigned int>> pairs;
  node a;
  ksnForEach(a, (new CountingIterator<node>(ksn_test::nodes({0, 1}), outerLog))) {
    node b;
    ksnForEach(b, (new CountingIterator<node>(ksn_test::nodes({5, 6, 7}), innerLog))) {
      // Leaves the inner loop only. The outer loop goes on to its second element and makes a
      // second inner iterator, hence four pairs, two inner deletions and one outer.
      if (b.id == 7) break;
      pairs.emplace_back(a.id, b.id);
    }
  }
  const std::vector<std::pair<unsigned int, unsigned int>> expected = {
      {0, 5}, {0, 6}, {1, 5}, {1, 6}};
  EXPECT_EQ(pairs, expected);
  EXPECT_EQ(outerLog.deletions, 1);
  EXPECT_EQ(innerLog.deletions, 2);
}

}  // namespace
