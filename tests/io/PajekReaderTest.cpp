#include <gtest/gtest.h>

#include "IoTestSupport.h"

namespace kestrin::io::test {
namespace {

struct PajekCase {
  ReadCase read;
  bool directed;
};

void PrintTo(const PajekCase& c, std::ostream* out) {
  *out << c.read.name;
}

class PajekReads : public ::testing::TestWithParam<PajekCase> {};

TEST_P(PajekReads, GivesExactGraph) {
  expectReads(GraphFormat::Pajek, GetParam().read);
  EXPECT_EQ(readText(GraphFormat::Pajek, GetParam().read.text).directed, GetParam().directed);
}

const PajekCase READS[] = {
    // networkx's write_pajek: labels bare or quoted, then a position and a shape.
    {{"Networkx",
      "*vertices 4\n1 a 0.0 0.0 ellipse\n2 b 0.0 0.0 ellipse\n3 \"a b\" 0.0 0.0 ellipse\n"
      "4 5 0.0 0.0 ellipse\n*edges\n1 2 3\n2 3 2.5\n3 4 1\n",
      {{"a", "b", "a b", "5"}, {{0, 1}, {1, 2}, {2, 3}}, {{"weight", {3, 2.5, 1}}}, {7, 8, 9}}},
     false},
    // igraph's write_pajek without labels: the vertices show their numbers.
    {{"IgraphWithoutVertexLines",
      "*Vertices 3\r\n*Arcs\r\n1 2\r\n2 3\r\n",
      {{"1", "2", "3"}, {{0, 1}, {1, 2}}, {}, {3, 4}}},
     true},
    {{"ListsCommentsAndDrawingAttributes",
      "% by hand\n*Network x\n*Vertices 5\n3 c\n1 \"a b\" 0.1 0.2 0.5 box\n*Edgeslist\n1 2 3\n"
      "*Edges :2 \"friends\"\n4 5 2.5 c Blue\n5 5 x\n",
      {{"a b", "2", "c", "4", "5"},
       {{0, 1}, {0, 2}, {3, 4}, {4, 4}},
       {{"weight", {NOT_A_NUMBER, NOT_A_NUMBER, 2.5, NOT_A_NUMBER}}},
       {7, 7, 9, 10}}},
     false},
};

INSTANTIATE_TEST_SUITE_P(Pajek, PajekReads, ::testing::ValuesIn(READS),
                         [](const ::testing::TestParamInfo<PajekCase>& info) {
                           return std::string(info.param.read.name);
                         });

class PajekErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(PajekErrors, ReportsFirstProblemWhereItIs) {
  expectError(GraphFormat::Pajek, GetParam());
}

const ErrorCase ERRORS[] = {
    {"EmptyFile", "", 1, 0, "empty file"},
    {"NoVertices", "% x\n", 2, 0, "no '*Vertices N' line"},
    {"LineBeforeVertices", "1 2\n", 1, 0, "expected '*Vertices N'"},
    {"EdgesBeforeVertices", "*Edges\n", 1, 0, "'*Edges' before the '*Vertices N' line"},
    {"TwoMode", "*Vertices 5 2\n", 1, 13, "two-mode networks"},
    {"Matrix", "*Vertices 2\n*Matrix\n0 1\n1 0\n", 2, 1, "'*Matrix' sections are not read"},
    {"UnknownSection", "*Vertices 2\n*Partition x\n", 2, 1, "unknown section '*Partition'"},
    {"VertexOutOfRange", "*Vertices 2\n*Edges\n1 3\n", 3, 3, "vertex 3 is out of range 1..2"},
    {"VertexNotANumber", "*Vertices 2\n*Edges\na 1\n", 3, 1, "vertex 'a' is not a vertex number"},
    {"VertexListedTwice", "*Vertices 2\n1 a\n2 b\n1 c\n", 4, 0,
     "vertex 1 is listed twice, first on line 2"},
    {"UnterminatedLabel", "*Vertices 2\n1 \"a b\n", 2, 3, "unterminated quoted label"},
    {"WeightOutOfRange", "*Vertices 2\n*Edges\n1 2 1e999\n", 3, 5, "out of range"},
    {"IsolatedVerticesBeyondTheLimit", "*Vertices 100\n*Edges\n1 2\n", 1, 11,
     "more than 10 nodes without an edge are refused", isolatedAtMost(10)},
};

INSTANTIATE_TEST_SUITE_P(Pajek, PajekErrors, ::testing::ValuesIn(ERRORS), nameOf<ErrorCase>);

}  // namespace
}  // namespace kestrin::io::test
