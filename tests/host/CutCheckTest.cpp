// checkCut is the host's own judge of a plugin answer, so it must refuse every selection that is
// not a cut and measure the ones that are.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <kestrin/host/CutCheck.h>

namespace kestrin {
namespace {

using Edges = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

struct Case {
  const char* name;
  std::uint32_t nodes;
  Edges edges;
  std::vector<bool> selected;
  std::vector<double> weights;  // empty: every edge weighs 1
  bool isCut;
  const char* problem;  // a part of the reason, when it is no cut
  bool connected;
  unsigned components;
  double weight;
  std::size_t side0, side1;
};

const Case CASES[] = {
    {"BridgeOfTwoTriangles",
     6,
     {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}, {2, 3}},
     {false, false, false, false, false, false, true},
     {5, 5, 5, 5, 5, 5, 2},
     true,
     "",
     true,
     1,
     2,
     3,
     3},
    {"StarCentreAlone",
     4,
     {{0, 1}, {0, 2}, {0, 3}},
     {true, true, true},
     {},
     true,
     "",
     true,
     1,
     3,
     1,
     3},
    // The middle of a path on its own side: its two sides need not be connected.
    {"MiddleOfPathAlone",
     3,
     {{0, 1}, {1, 2}},
     {true, true},
     {1.5, 2.5},
     true,
     "",
     true,
     1,
     4,
     2,
     1},
    {"ParallelEdgesAllSelected",
     2,
     {{0, 1}, {1, 0}, {0, 1}},
     {true, true, true},
     {1, 2, 3},
     true,
     "",
     true,
     1,
     6,
     1,
     1},
    {"LoopNotSelectedStaysOutOfTheWeight",
     2,
     {{0, 0}, {0, 1}},
     {false, true},
     {7, 1},
     true,
     "",
     true,
     1,
     1,
     1,
     1},
    {"ZeroWeightCut", 2, {{0, 1}}, {true}, {0}, true, "", true, 1, 0, 1, 1},
    {"OneOfTwoParallelEdges",
     2,
     {{0, 1}, {0, 1}},
     {true, false},
     {},
     false,
     "does not cross",
     true,
     1,
     1,
     0,
     0},
    {"SelectedLoop",
     2,
     {{0, 1}, {1, 1}},
     {true, true},
     {},
     false,
     "does not cross",
     true,
     1,
     2,
     0,
     0},
    {"ChordInsideASide",
     4,
     {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}},
     {false, false, false, false, true},
     {},
     false,
     "edge 4 does not cross",
     true,
     1,
     1,
     0,
     0},
    // Every edge of a triangle: no two-colouring puts all three across.
    {"WholeTriangle",
     3,
     {{0, 1}, {1, 2}, {2, 0}},
     {true, true, true},
     {},
     false,
     "same side",
     true,
     1,
     3,
     0,
     0},
    // Of several selected edges inside one side, the first in input order is named.
    {"FirstOfTwoInsideASideIsNamed",
     3,
     {{0, 1}, {1, 2}, {0, 1}, {1, 2}},
     {true, true, false, false},
     {},
     false,
     "selected edge 0 does not cross",
     true,
     1,
     2,
     0,
     0},
    // An odd cycle of sides: named is the edge that closes it in the walk from node 0's side.
    {"FiveCycleAllSelected",
     5,
     {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}},
     {true, true, true, true, true},
     {},
     false,
     "selected edge 2 joins two nodes of the same side",
     true,
     1,
     5,
     0,
     0},
    {"NothingSelected",
     3,
     {{0, 1}, {1, 2}},
     {false, false},
     {},
     false,
     "two sides",
     true,
     1,
     0,
     0,
     0},
    {"DisconnectedWithNothingSelected",
     4,
     {{0, 1}, {2, 3}},
     {false, false},
     {},
     true,
     "",
     false,
     2,
     0,
     0,
     0},
    {"DisconnectedWithSelection",
     4,
     {{0, 1}, {2, 3}},
     {true, false},
     {},
     false,
     "no cut",
     false,
     2,
     1,
     0,
     0},
    {"IsolatedNodesCount", 5, {{0, 1}}, {false}, {}, true, "", false, 4, 0, 0, 0},
    {"SingleNode", 1, {}, {}, {}, true, "", true, 1, 0, 0, 0},
    {"SingleNodeWithSelectedLoop", 1, {{0, 0}}, {true}, {}, false, "no cut", true, 1, 1, 0, 0},
    {"NoNodes", 0, {}, {}, {}, true, "", true, 0, 0, 0, 0},
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class CutCheck : public testing::TestWithParam<Case> {};

TEST_P(CutCheck, JudgesAndMeasures) {
  const Case& c = GetParam();
  const CutSummary summary =
      checkCut(c.nodes, c.edges, c.selected, c.weights.empty() ? nullptr : &c.weights);
  EXPECT_EQ(summary.isCut, c.isCut) << summary.problem;
  EXPECT_EQ(summary.graphConnected, c.connected);
  EXPECT_EQ(summary.components, c.components);
  EXPECT_DOUBLE_EQ(summary.weight, c.weight);
  if (c.isCut) {
    EXPECT_EQ(summary.problem, "");
  } else {
    EXPECT_NE(summary.problem.find(c.problem), std::string::npos) << summary.problem;
  }
  if (!c.isCut || !c.connected || c.nodes < 2) return;

  EXPECT_EQ(summary.sideSize[0], c.side0);
  EXPECT_EQ(summary.sideSize[1], c.side1);
  ASSERT_EQ(summary.side.size(), c.nodes);
  EXPECT_EQ(summary.side[0], 0) << "node 0 is on side 0";
  // The sides really are split by exactly the selected edges.
  for (std::size_t i = 0; i < c.edges.size(); ++i) {
    const bool across = summary.side[c.edges[i].first] != summary.side[c.edges[i].second];
    EXPECT_EQ(across, c.selected[i]) << "edge " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Selections, CutCheck, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(CutCheckScale, LongPathIsCheckedWithoutRecursion) {
  // A million nodes in a line: a recursive walk would run out of stack.
  const std::uint32_t n = 1000000;
  Edges edges;
  edges.reserve(n - 1);
  for (std::uint32_t v = 1; v < n; ++v) edges.emplace_back(v - 1, v);
  std::vector<bool> selected(edges.size(), false);
  selected[n / 2] = true;
  const CutSummary summary = checkCut(n, edges, selected, nullptr);
  EXPECT_TRUE(summary.isCut) << summary.problem;
  EXPECT_EQ(summary.sideSize[0], n / 2 + 1);
  EXPECT_EQ(summary.sideSize[1], n - n / 2 - 1);
}

// The weight of a selection of every edge of a star, so that checkCut sums exactly `weights`.
double summedByCheck(const std::vector<double>& weights) {
  Edges edges;
  for (std::uint32_t i = 0; i < weights.size(); ++i) edges.emplace_back(0, i + 1);
  const std::vector<bool> selected(weights.size(), true);
  return checkCut(static_cast<std::uint32_t>(weights.size() + 1), edges, selected, &weights).weight;
}

struct SumCase {
  const char* name;
  std::vector<double> weights;
  double exact;  // the real sum rounded once to the nearest double, ties to even
};

const double TWO_53 = 9007199254740992.0;
const double INF = std::numeric_limits<double>::infinity();

// Where a running double sum goes wrong: small weights lost beside a large one, or rounding
// errors that add up.
const SumCase SUMS[] = {
    {"OnesAfterALargeWeight", {TWO_53, 1, 1, 1}, TWO_53 + 4},
    {"OnesAroundALargeWeight", {1, TWO_53, 1}, TWO_53 + 2},
    {"HalfwayRoundsToEven", {TWO_53, 1}, TWO_53},
    {"HalfwayPlusATinyBitRoundsUp", {TWO_53, 1, 1.0 / 1024}, TWO_53 + 2},
    // 0.1 is a little above a tenth, so ten of them are a little above one: 1, not 0.99...9.
    {"TenTenths", std::vector<double>(10, 0.1), 1.0},
    {"SmallestSubnormals", {4.9e-324, 4.9e-324, 4.9e-324}, 1.48e-323},
    {"BeyondTheLargestDouble", {1e308, 1e308}, INF},
    {"LargestDoubleAndAHalfUlp", {1.7976931348623157e308, 9.9792015476736e291}, INF},
    {"Nothing", {}, 0.0},
};

void PrintTo(const SumCase& c, std::ostream* out) {
  *out << c.name;
}

class CutWeight : public testing::TestWithParam<SumCase> {};

TEST_P(CutWeight, IsTheExactSumRoundedOnce) {
  const SumCase& c = GetParam();
  EXPECT_EQ(summedByCheck(c.weights), c.exact);
}

INSTANTIATE_TEST_SUITE_P(Sums, CutWeight, testing::ValuesIn(SUMS),
                         [](const testing::TestParamInfo<SumCase>& info) {
                           return std::string(info.param.name);
                         });

// GCC and Clang have it; -Wpedantic is told that it is meant.
__extension__ typedef unsigned __int128 Wide;

// Seeded weights m * 2^e, so that a 128-bit integer holds their exact sum after scaling and the
// conversion to double, which rounds to nearest even, is the oracle.
TEST(CutWeightRandom, MatchesIntegerArithmetic) {
  std::mt19937_64 random(20240601);
  for (int round = 0; round < 300; ++round) {
    const int lowest = -30 + static_cast<int>(random() % 60);
    const int spread = static_cast<int>(random() % 60);
    std::vector<double> weights;
    Wide scaled = 0;
    const int count = 1 + static_cast<int>(random() % 50);
    for (int i = 0; i < count; ++i) {
      const std::uint64_t mantissa = random() >> (11 + random() % 40);  // at most 53 bits
      const int shift = spread == 0 ? 0 : static_cast<int>(random() % spread);
      weights.push_back(std::ldexp(static_cast<double>(mantissa), lowest + shift));
      scaled += static_cast<Wide>(mantissa) << shift;
    }
    const double exact = std::ldexp(static_cast<double>(scaled), lowest);
    EXPECT_EQ(summedByCheck(weights), exact) << "round " << round;
  }
}

struct PrecisionCase {
  const char* name;
  std::vector<double> weights;
  bool mayLoseEdges;
};

const PrecisionCase PRECISION[] = {
    {"TotalJustBelow2To53", {1, TWO_53 - 2}, false},
    {"TotalAt2To53", {1, TWO_53 - 1}, true},
    {"ScaledDownTogether", {0.5, TWO_53 / 4}, false},
    {"ScaledDownPastTheLimit", {0.5, TWO_53 / 2}, true},
    {"ZerosAreNotTheSmallest", {0, 0, 1, 2}, false},
    {"AllZero", {0, 0}, false},
    {"NoWeights", {}, false},
};

void PrintTo(const PrecisionCase& c, std::ostream* out) {
  *out << c.name;
}

class SumPrecision : public testing::TestWithParam<PrecisionCase> {};

TEST_P(SumPrecision, WarnsWhereDoubleSumsLoseWholeEdges) {
  EXPECT_EQ(sumsMayLoseEdges(GetParam().weights), GetParam().mayLoseEdges);
}

INSTANTIATE_TEST_SUITE_P(Totals, SumPrecision, testing::ValuesIn(PRECISION),
                         [](const testing::TestParamInfo<PrecisionCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kestrin
