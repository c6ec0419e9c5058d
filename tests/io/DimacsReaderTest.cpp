#include <gtest/gtest.h>

#include "IoTestSupport.h"

namespace kestrin::io::test {
namespace {

class DimacsReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(DimacsReads, GivesExactGraph) {
  expectReads(GraphFormat::Dimacs, GetParam());
}

const ReadCase READS[] = {
    {"CutWithArcsAndComments",
     "c a comment\np cut 4 3\na 1 2 5\na 2 3 0.5\nc mid\n\na 3 1 0\n",
     {{"1", "2", "3", "4"}, {{0, 1}, {1, 2}, {2, 0}}, {{"weight", {5, 0.5, 0}}}, {3, 4, 7}}},
    {"EdgeProblemWithoutWeights",
     "p edge 3 3\ne 1 2\ne 2 3\ne 1 2\n",
     {{"1", "2", "3"}, {{0, 1}, {1, 2}, {0, 1}}, {}, {2, 3, 4}}},
    {"ColProblemWithWeights",
     "p col 2 1\ne 2 2 7\n",
     {{"1", "2"}, {{1, 1}}, {{"weight", {7}}}, {2}}},
};

INSTANTIATE_TEST_SUITE_P(Dimacs, DimacsReads, ::testing::ValuesIn(READS), nameOf<ReadCase>);

// What igraph's write_dimacs writes: a max-flow problem, read as its arcs, with a note that the
// source and the sink are not used.
TEST(DimacsReader, ReadsAMaxFlowProblemAsItsArcs) {
  const GraphData graph = readText(
      GraphFormat::Dimacs,
      "c created by igraph\np max 4 4\nn 1 s\nn 4 t\na 1 2 1\na 2 3 2\na 1 3 3.5\na 3 4 4\n");
  expectGraph(graph, {{"1", "2", "3", "4"},
                      {{0, 1}, {1, 2}, {0, 2}, {2, 3}},
                      {{"weight", {1, 2, 3.5, 4}}},
                      {5, 6, 7, 8}});
  EXPECT_TRUE(graph.directed);
  ASSERT_EQ(graph.notes.size(), 1u);
  EXPECT_EQ(graph.notes[0],
            "the max-flow problem's source and sink lines ('n 1 s', 'n 4 t') are ignored: a "
            "minimum cut of the whole graph has neither");
}

class DimacsErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(DimacsErrors, ReportsFirstProblemWhereItIs) {
  expectError(GraphFormat::Dimacs, GetParam());
}

const ErrorCase ERRORS[] = {
    {"EmptyFile", "", 1, 0, "empty file"},
    {"NoProblemLine", "c only\n", 2, 0, "no problem line"},
    {"UnsupportedProblem", "p min 3 1\n", 1, 3, "unsupported problem 'min'"},
    {"TerminalOutsideAMaxFlowProblem", "p cut 2 1\nn 1 s\n", 2, 1, "unknown line type 'n'"},
    {"TerminalOfNoRole", "p max 2 1\nn 1 x\n", 2, 5, "names 'x', not the source 's'"},
    {"TerminalOutOfRange", "p max 2 1\nn 3 s\n", 2, 3, "node 3 is out of range 1..2"},
    {"SecondProblemLine", "p cut 2 0\np cut 2 0\n", 2, 0, "second problem line"},
    {"ProblemLineTooShort", "p cut 2\n", 1, 0, "needs 'p cut N M'"},
    {"NodeCountBeyondLimit", "p cut 4294967296 0\n", 1, 7, "more than the limit"},
    {"EdgeBeforeProblem", "a 1 2 3\n", 1, 0, "before the problem line"},
    {"NodeOutOfRange", "p cut 2 1\na 1 3 1\n", 2, 5, "node 3 is out of range 1..2"},
    {"NodeZero", "p cut 2 1\na 0 1 1\n", 2, 3, "node 0 is out of range"},
    {"NodeNotANumber", "p cut 2 1\ne 1 b\n", 2, 5, "node 'b' is not a node number"},
    {"MissingTarget", "p cut 2 1\ne 1\n", 2, 4, "needs two node numbers"},
    {"ArcWithoutWeight", "p cut 2 1\na 1 2\n", 2, 6, "arc line needs a weight"},
    {"WeightNotANumber", "p cut 2 1\na 1 2 abc\n", 2, 7, "weight 'abc' is not a number"},
    {"TooManyFields", "p cut 2 1\na 1 2 3 4\n", 2, 9, "more than 'u v w'"},
    {"WeightsMixed", "p edge 3 2\ne 1 2 1\ne 2 3\n", 3, 0,
     "edge has no weight, unlike the edge on line 2"},
    {"FewerEdgesThanAnnounced", "p cut 3 2\na 1 2 1\n", 3, 0, "announces 2 edges but 1 follow"},
    {"MoreEdgesThanAnnounced", "p cut 3 1\na 1 2 1\na 2 3 1\n", 3, 0, "more edges than the 1"},
    {"UnknownLineType", "p cut 2 1\nx 1 2\n", 2, 1, "unknown line type 'x'"},
    {"InvalidUtf8", "p cut 2 1\na 1 2 \xE2\x82\n", 2, 7, "invalid utf-8"},
    // Nodes that no edge names cost memory without content: past the limit they are refused,
    // before any edge is read when the edge count cannot name enough of them.
    {"IsolatedNodesBeyondWhatTheEdgesCanName", "p cut 9 2\ne 1 2\ne 3 4\n", 1, 7,
     "9 nodes, but its 2 edges name at most 4 of them: more than 4 nodes without an edge",
     isolatedAtMost(4)},
    {"IsolatedNodesBeyondLimitOnceCounted", "c\np cut 8 2\ne 1 2\ne 2 1\n", 2, 7,
     "8 nodes, but its 2 edges name only 2 of them", isolatedAtMost(4)},
    {"EveryAnnouncedNodeIsolated", "p cut 134217728 0\n", 1, 7,
     "more than 1048576 nodes without an edge are refused"},
};

INSTANTIATE_TEST_SUITE_P(Dimacs, DimacsErrors, ::testing::ValuesIn(ERRORS), nameOf<ErrorCase>);

TEST(DimacsReader, ReadsIsolatedNodesUpToTheLimit) {
  // Both texts leave exactly 4 nodes without an edge: 8 less the 4 named, and 6 less the 2 named.
  for (const char* text : {"p cut 8 2\ne 1 2\ne 3 4\n", "p cut 6 2\ne 1 2\ne 1 2\n"}) {
    SCOPED_TRACE(text);
    // Character 6 is the node count in "p cut 8 2", which works only while that count has a single
    // digit.
    EXPECT_EQ(readText(GraphFormat::Dimacs, text, isolatedAtMost(4)).nodeCount(), text[6] - '0');
  }
}

}  // namespace
}  // namespace kestrin::io::test
