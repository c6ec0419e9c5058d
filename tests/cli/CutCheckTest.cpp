// checkCut is the host's own judge of a plugin answer, so it must refuse every selection that is
// not a cut and measure the ones that are.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kestrin
