#include <gtest/gtest.h>

#include "IoTestSupport.h"

namespace kestrin::io::test {
namespace {

struct MatrixCase {
  ReadCase read;
  bool directed;
  std::size_t notes;
};

void PrintTo(const MatrixCase& c, std::ostream* out) {
  *out << c.read.name;
}

class MatrixMarketReads : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(MatrixMarketReads, GivesExactGraph) {
  expectReads(GraphFormat::MatrixMarket, GetParam().read);
  const GraphData graph = readText(GraphFormat::MatrixMarket, GetParam().read.text);
  EXPECT_EQ(graph.directed, GetParam().directed);
  EXPECT_EQ(graph.notes.size(), GetParam().notes);
}

const MatrixCase READS[] = {
    // scipy.io.mmwrite of an undirected graph's adjacency: the lower triangle.
    {{"SymmetricWithADiagonalEntry",
      "%%MatrixMarket matrix coordinate real symmetric\n%\n4 4 4\n2 1 3\n3 2 2.5\n4 3 1.5\n"
      "4 4 1\n",
      {{"1", "2", "3", "4"}, {{1, 0}, {2, 1}, {3, 2}, {3, 3}}, {{"weight", {3, 2.5, 1.5, 1}}},
       {4, 5, 6, 7}}},
     false, 0},
    {{"IntegerWithCrlfAndBlankLines",
      "%%MatrixMarket matrix coordinate integer symmetric\r\n\r\n3 3 2\r\n2 1 7\r\n\r\n3 1 2\r\n",
      {{"1", "2", "3"}, {{1, 0}, {2, 0}}, {{"weight", {7, 2}}}, {4, 6}}},
     false, 0},
    // The same graph written in full as 'general': each pair is one edge, and a note says so.
    {{"GeneralThatIsSymmetric",
      "%%MatrixMarket matrix coordinate pattern general\n3 3 5\n1 2\n2 1\n3 3\n3 2\n2 3\n",
      {{"1", "2", "3"}, {{0, 1}, {2, 2}, {1, 2}}, {}, {3, 5, 7}}},
     false, 1},
    {{"GeneralThatIsDirected",
      "%%MatrixMarket matrix coordinate real general\n3 3 3\n1 2 5\n2 1 4\n2 3 1\n",
      {{"1", "2", "3"}, {{0, 1}, {1, 0}, {1, 2}}, {{"weight", {5, 4, 1}}}, {3, 4, 5}}},
     true, 0},
    {{"BannerInAnyCase",
      "%%matrixmarket MATRIX Coordinate Real General\n2 2 1\n1 2 0.5\n",
      {{"1", "2"}, {{0, 1}}, {{"weight", {0.5}}}, {3}}},
     true, 0},
};

INSTANTIATE_TEST_SUITE_P(MatrixMarket, MatrixMarketReads, ::testing::ValuesIn(READS),
                         [](const ::testing::TestParamInfo<MatrixCase>& info) {
                           return std::string(info.param.read.name);
                         });

class MatrixMarketErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(MatrixMarketErrors, ReportsFirstProblemWhereItIs) {
  expectError(GraphFormat::MatrixMarket, GetParam());
}

const std::string REAL = "%%MatrixMarket matrix coordinate real general\n";

const ErrorCase ERRORS[] = {
    {"EmptyFile", "", 1, 0, "empty file"},
    {"NoBanner", "3 3 1\n1 2 1\n", 1, 0, "expected the banner"},
    {"DenseArray", "%%MatrixMarket matrix array real general\n2 2\n1\n0\n0\n1\n", 1, 23,
     "dense 'array' files are not read"},
    {"Complex", "%%MatrixMarket matrix coordinate complex general\n", 1, 34,
     "a matrix of 'complex' values is not read"},
    {"SkewSymmetric", "%%MatrixMarket matrix coordinate real skew-symmetric\n", 1, 39,
     "a 'skew-symmetric' matrix is not read as a graph"},
    {"NoSizeLine", REAL + "% only\n", 3, 0, "no size line"},
    {"NotSquare", REAL + "3 4 1\n1 2 5\n", 2, 0, "the matrix is 3 x 4"},
    {"EntryOutOfRange", REAL + "2 2 1\n1 3 5\n", 3, 3, "column 3 is out of range 1..2"},
    {"EntryWithoutValue", REAL + "2 2 1\n1 2\n", 3, 4, "entry needs a value"},
    {"PatternWithValue", "%%MatrixMarket matrix coordinate pattern general\n2 2 1\n1 2 3\n", 3,
     5, "(a pattern matrix has no values)"},
    {"ValueNotANumber", REAL + "2 2 1\n1 2 x\n", 3, 5, "value 'x' is not a number"},
    {"UpperTriangleOfSymmetric",
     "%%MatrixMarket matrix coordinate real symmetric\n2 2 1\n1 2 5\n", 3, 1,
     "entry above the diagonal of a symmetric matrix"},
    {"FewerEntries", REAL + "3 3 2\n1 2 5\n", 4, 0, "announces 2 entries but 1 follow"},
    {"MoreEntries", REAL + "3 3 1\n1 2 5\n2 3 1\n", 4, 0, "more entries than the 1"},
    {"IsolatedNodesBeyondTheLimit", REAL + "100 100 1\n1 2 5\n", 2, 1,
     "more than 10 nodes without an edge are refused", isolatedAtMost(10)},
};

INSTANTIATE_TEST_SUITE_P(MatrixMarket, MatrixMarketErrors, ::testing::ValuesIn(ERRORS),
                         nameOf<ErrorCase>);

}  // namespace
}  // namespace kestrin::io::test
