/*
 * Feeds small METIS texts to the reader and checks the graph or the first error it gives. The
 * format lists an edge on the lines of both its ends, so the good cases check that the two
 * listings become one edge, and many of the bad ones make the listings disagree. Good texts go
 * through expectReads, which repeats each in several chunk sizes, and bad ones through
 * expectError.
 */
#include <gtest/gtest.h>

#include "IoTestSupport.h"

namespace kestrin::io::test {
namespace {

class MetisReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(MetisReads, GivesEachEdgeOnceInOrderOfFirstListing) {
  expectReads(GraphFormat::Metis, GetParam());
}

const ReadCase READS[] = {
    {"TriangleWithIsolatedNodeAndComments",
     "% comment\n4 3\n2 3\n1 3\n% between\n1 2\n\n",
     {{"1", "2", "3", "4"}, {{0, 1}, {0, 2}, {1, 2}}, {}, {3, 3, 4}}},
    {"EdgeWeights",
     "3 2 1\n2 5 3 7\n1 5\n1 7\n",
     {{"1", "2", "3"}, {{0, 1}, {0, 2}}, {{"weight", {5, 7}}}, {2, 2}}},
    {"NodeWeightsSkipped", "2 1 10\n5 2\n6 1\n", {{"1", "2"}, {{0, 1}}, {}, {2}}},
    {"SeveralNodeWeightsAndEdgeWeights",
     "3 2 011 2\n9 9 2 4\n9 9 1 4 3 6\n9 9 2 6\n",
     {{"1", "2", "3"}, {{0, 1}, {1, 2}}, {{"weight", {4, 6}}}, {2, 3}}},
    {"NeighboursInAnyOrder",
     "3 3\n3 2\n3 1\n2 1\n",
     {{"1", "2", "3"}, {{0, 2}, {0, 1}, {1, 2}}, {}, {2, 2, 3}}},
    // A self-loop (listed twice) and two parallel edges, paired with the other end's
    // listings in order, so each keeps its own weight.
    {"MultigraphLoopsAndParallelEdges",
     "3 4 101\n1 2 2 5 2 6 1 2\n1 5 3 1 1 6\n2 1\n",
     {{"1", "2", "3"}, {{0, 0}, {0, 1}, {0, 1}, {1, 2}}, {{"weight", {2, 5, 6, 1}}}, {2, 2, 2, 3}}},
    {"EmptyGraph", "0 0\n", {{}, {}, {}, {}}},
    {"NoFinalNewline", "2 1\n2\n1", {{"1", "2"}, {{0, 1}}, {}, {2}}},
};

// Test names are built as Metis/MetisReads.<test>/<case>, so this prefix can be shared with the
// error suite.
INSTANTIATE_TEST_SUITE_P(Metis, MetisReads, ::testing::ValuesIn(READS), nameOf<ReadCase>);

class MetisErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(MetisErrors, ReportsFirstProblemWhereItIs) {
  expectError(GraphFormat::Metis, GetParam());
}

const ErrorCase ERRORS[] = {
    {"EmptyFile", "", 1, 0, "empty file"},
    {"OnlyComment", "% x\n", 2, 0, "empty file"},
    {"HeaderCountNotANumber", "3 x\n", 1, 3, "edge count 'x' is not a number"},
    {"HeaderTooShort", "3\n", 1, 0, "at least 'n m'"},
    {"HeaderTooLong", "1 0 0 1 9\n", 1, 9, "more than 'n m fmt ncon'"},
    {"BadFmt", "2 1 2\n", 1, 5, "fmt '2'"},
    {"NconWithoutNodeWeights", "2 1 1 3\n", 1, 7, "no node weights"},
    {"NodesBeyondLimit", "4294967295 1\n", 1, 1, "more than the limit"},
    {"EdgesBeyond32Bits", "2 4294967296\n", 1, 3, "more than 4294967295 edges"},
    {"NeighbourOutOfRange", "2 1\n3\n1\n", 2, 1, "neighbour 3 is out of range 1..2"},
    {"NeighbourZero", "2 1\n 0\n1\n", 2, 2, "neighbour 0 is out of range"},
    {"NeighbourNotANumber", "2 1\n2x\n1\n", 2, 1, "neighbour '2x' is not a node number"},
    {"NeighbourNegative", "2 1\n-1\n1\n", 2, 1, "neighbour '-1' is not a node number"},
    {"MissingBackListing", "3 2\n2 3\n1\n\n", 4, 0,
     "node 3 does not list neighbour 1, which lists it on line 2"},
    {"BackListingWithoutForward", "3 2\n2\n1 3\n1 2\n", 4, 1,
     "node 3 lists neighbour 1, which does not list it back"},
    {"WeightsDisagree", "2 1 1\n2 5\n1 6\n", 3, 3, "edge 1-2 has weight 6 here but 5 on line 2"},
    {"FewerParallelListings", "2 2 100\n2 2\n1\n", 3, 0, "fewer times than line 2"},
    {"MoreParallelListings", "2 1 100\n2\n1 1\n", 3, 3, "more times than line 2"},
    {"SelfLoopWithoutMultigraphFmt", "2 1\n1 2\n1\n", 2, 1, "self-loop on node 1"},
    {"ParallelWithoutMultigraphFmt", "2 2\n2 2\n1 1\n", 2, 3, "lists neighbour 2 twice"},
    {"SelfLoopListedOnce", "1 1 100\n1\n", 2, 1, "listed once"},
    {"SelfLoopListingsDisagree", "1 1 101\n1 2 1 3\n", 2, 7, "disagree on the weight (2 and 3)"},
    {"FewerEdgesThanHeader", "3 3\n2\n1\n\n", 5, 0,
     "the header announces 3 edges but the adjacency lines hold 1"},
    {"MoreEdgesThanHeader", "3 1\n2 3\n1\n1\n", 2, 3, "more edges than the 1"},
    {"TruncatedAdjacency", "3 0\n\n", 3, 0, "3 nodes but only 1 adjacency lines"},
    {"ExtraAdjacencyLine", "1 0\n\n  2\n", 3, 3, "more adjacency lines than the 1 nodes"},
    {"MissingEdgeWeight", "2 1 1\n2\n1 1\n", 2, 2, "neighbour 2 has no edge weight"},
    {"EdgeWeightNotANumber", "2 1 1\n2 w\n1 1\n", 2, 3, "edge weight 'w' is not a number"},
    {"MissingNodeWeights", "2 1 10 2\n5\n", 2, 2, "expected 2 node weight(s)"},
    {"NodeWeightNotANumber", "2 1 10\nq 2\n", 2, 1, "node weight 'q' is not a number"},
    {"BinaryJunk", std::string("2 1\n\0\x01\n", 7), 2, 1, "nul byte"},
};

INSTANTIATE_TEST_SUITE_P(Metis, MetisErrors, ::testing::ValuesIn(ERRORS), nameOf<ErrorCase>);

}  // namespace
}  // namespace kestrin::io::test
