#include <gtest/gtest.h>

#include "IoTestSupport.h"

namespace kestrin::io::test {
namespace {

class LglReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LglReads, GivesExactGraph) {
  expectReads(GraphFormat::Lgl, GetParam());
}

const ReadCase READS[] = {
    // igraph's write_lgl of a weighted graph with names.
    {"IgraphWeighted",
     "# a\nb 1\nc 3.5\n# b\nc 2\n# c\nd 4\n",
     {{"a", "b", "c", "d"}, {{0, 1}, {0, 2}, {1, 2}, {2, 3}}, {{"weight", {1, 3.5, 2, 4}}},
      {2, 3, 5, 7}}},
    // Without names igraph writes ids, and the last node gets no line of its own.
    {"IgraphUnweightedIds",
     "# 0\n1\n# 1\n2\n",
     {{"0", "1", "2"}, {{0, 1}, {1, 2}}, {}, {2, 4}}},
    {"NodeWithoutNeighboursAndBlankLines",
     "#x\n\n# y\nx\n# z\n",
     {{"x", "y", "z"}, {{1, 0}}, {}, {4}}},
    // A weight on some lines only: the others have none, for --default-weight to fill.
    {"SomeLinesWithoutWeight",
     "# a\nb\nc 2\n",
     {{"a", "b", "c"}, {{0, 1}, {0, 2}}, {{"weight", {NOT_A_NUMBER, 2}}}, {2, 3}}},
};

INSTANTIATE_TEST_SUITE_P(Lgl, LglReads, ::testing::ValuesIn(READS), nameOf<ReadCase>);

class LglErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(LglErrors, ReportsFirstProblemWhereItIs) {
  expectError(GraphFormat::Lgl, GetParam());
}

ReadOptions twoNodes() {
  ReadOptions options;
  options.maxNodes = 2;
  return options;
}

const ErrorCase ERRORS[] = {
    {"EmptyFile", "\n\n", 3, 0, "empty file"},
    {"NeighbourBeforeANode", "b 1\n# a\n", 1, 1, "neighbour line before the first node line"},
    {"NodeLineWithMoreWords", "# a comment\n", 1, 5, "LGL has no comments"},
    {"NodeLineWithoutName", "#\n", 1, 0, "without a node name"},
    {"ThreeFields", "# a\nb 1 2\n", 2, 5, "more than 'name [weight]'"},
    {"WeightNotANumber", "# a\nb x\n", 2, 3, "weight 'x' is not a number"},
    {"TooManyNodes", "# a\nb\nc\n", 3, 0, "more than 2 nodes", twoNodes()},
};

INSTANTIATE_TEST_SUITE_P(Lgl, LglErrors, ::testing::ValuesIn(ERRORS), nameOf<ErrorCase>);

}  // namespace
}  // namespace kestrin::io::test
