// Weights whose sums doubles cannot hold: a huge weight beside tiny ones that decide the cut,
// totals past the largest double, subnormals, decimals summing past 2^64 units, exact ties that
// doubles break and near ties that doubles merge. The fast plugin's cut must weigh exactly the
// lightest partition's exact weight (brute force in exact arithmetic), on every number of
// threads.
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "CutOracle.h"
#include "ExactCutOracle.h"
#include "PluginHarness.h"
#include "TwoPlugins.h"

namespace mincut {
namespace {

const double SUBNORMAL = std::numeric_limits<double>::denorm_min();

void addClique(CutGraph& graph, unsigned first, unsigned size, double w) {
  for (unsigned i = 0; i < size; ++i)
    for (unsigned j = i + 1; j < size; ++j) graph.edges.push_back({first + i, first + j, w});
}

// `count` cliques of `size` nodes with edges of weight `inside`, clique k joined to clique k+1 by
// the edge of weight bridges[k] (to clique 0 again after the last one when ring).
CutGraph cliquesJoinedBy(unsigned size, double inside, const std::vector<double>& bridges,
                         bool ring) {
  const unsigned count = ring ? unsigned(bridges.size()) : unsigned(bridges.size()) + 1;
  CutGraph graph{count * size, {}};
  for (unsigned k = 0; k < count; ++k) addClique(graph, k * size, size, inside);
  for (unsigned k = 0; k < bridges.size(); ++k)
    graph.edges.push_back({k * size + 1, ((k + 1) % count) * size, bridges[k]});
  return graph;
}

struct ExactCase {
  const char* name;
  CutGraph graph;
};

void PrintTo(const ExactCase& c, std::ostream* out) {
  *out << c.name;
}

const std::vector<ExactCase>& exactCases() {
  static const std::vector<ExactCase> cases{
      // 0.12345 cuts q off; 64-bit fixed point scaled to the 1e15 rounds both to the same.
      {"HugeEdgeBesideTinyCompetingOnes",
       {4, {{0, 1, 1e15}, {0, 2, 0.12346}, {1, 3, 0.12345}}}},
      // The lightest cut is the two lighter bridges; one heavy edge inside a cluster.
      {"RingOfK4WithOneHeavyInnerEdge",
       [] {
         CutGraph g = cliquesJoinedBy(4, 1, {3e-5, 2e-5, 2.6e-5}, true);
         g.edges[0].w = 1e15;
         return g;
       }()},
      // 1e16 + 1 and 1e16 are the same double; exactly, the cut with the 1 is heavier.
      {"CutsApartByLessThanTheDoublesResolution",
       {4, {{0, 1, 1e16}, {1, 2, 1e16}, {2, 3, 1e16}, {3, 0, 1e16}, {0, 2, 1}, {1, 3, 2}}}},
      // The total is beyond the largest double; the lightest cut weighs 1.
      {"TotalBeyondTheLargestDouble", {4, {{0, 1, 1e308}, {1, 2, 1e308}, {2, 3, 1}}}},
      {"ParallelEdgesOfNearlyTheLargestDouble",
       {3, {{0, 1, 1.7e308}, {0, 1, 1.7e308}, {1, 2, 1}, {1, 2, 0.5}}}},
      // A whole cut beyond the largest double: still the lightest one.
      {"EveryCutBeyondTheLargestDouble",
       {3, {{0, 1, 1.7e308}, {0, 1, 1.7e308}, {1, 2, 1.7e308}, {1, 2, 1.7e308}, {2, 0, 1e308}}}},
      // Subnormals that decide the cut beside weights of 1, and subnormals alone.
      {"SubnormalsBesideOne",
       {4, {{0, 1, 1}, {1, 2, 1}, {2, 0, 1}, {2, 3, 3 * SUBNORMAL}, {3, 0, SUBNORMAL}, {1, 3, SUBNORMAL}}}},
      {"SubnormalsAlone",
       {4,
        {{0, 1, 7 * SUBNORMAL},
         {1, 2, 5 * SUBNORMAL},
         {2, 3, 6 * SUBNORMAL},
         {3, 0, 2 * SUBNORMAL},
         {0, 2, 1e-310}}}},
      // Decimals whose total passes 2^64 units of 2^-55 (the clusters' 25.3s); in the second,
      // 0.1 + 0.2 weighs more than 0.3 exactly, while doubles sum both to 0.3 or more.
      {"DecimalsPastTwoTo64Units", cliquesJoinedBy(5, 25.3, {0.3, 0.1}, false)},
      {"DecimalBridgesSummingToAThird",
       [] {
         CutGraph g = cliquesJoinedBy(5, 25.3, {0.1, 0.3}, false);
         g.edges.push_back({2, 6, 0.2});
         return g;
       }()},
      // A spread of about 200 bits.
      {"EnormousBesideMinute", {4, {{0, 1, 1e30}, {1, 2, 1e30}, {0, 2, 1e30}, {2, 3, 3e-30}, {3, 0, 2.5e-30}}}},
      // Whole weights summing past 2^64, and two light nodes (5 and 6) that only exact sums tell
      // apart from each other at that total.
      {"WholeWeightsPast2To64",
       {6,
        {{0, 1, 5e18},
         {1, 2, 5e18},
         {2, 3, 5e18},
         {3, 0, 5e18},
         {0, 2, 2e18},
         {3, 4, 3},
         {4, 1, 2},
         {3, 5, 4},
         {5, 1, 2}}}},
  };
  return cases;
}

class FastMinimumCutExactWeights : public ::testing::TestWithParam<std::tuple<ExactCase, unsigned>> {
};

TEST_P(FastMinimumCutExactWeights, SelectsACutOfTheExactLightestWeight) {
  const auto& [c, threadCount] = GetParam();
  SCOPED_TRACE(::testing::Message() << c.graph);
  ASSERT_TRUE(isConnected(c.graph));
  const ExactPartition lightest = lightestPartitionExactly(c.graph);
  HostGraph host(c.graph);
  const RunOutcome fast = runPlugin(FAST_PLUGIN_NAME, host, Metric::Weights, threads(threadCount));
  ASSERT_TRUE(fast.ran);
  std::string reason;
  ASSERT_TRUE(partitionOfSelection(c.graph, fast.selected, &reason).has_value()) << reason;
  const ExactSum weight = exactSelectedWeight(c.graph, fast.selected);
  EXPECT_TRUE(weight == lightest.weight)
      << "the selection weighs " << weight.text() << ", the lightest partition "
      << lightest.weight.text() << "; selected "
      << ::testing::PrintToString(selectedIndexes(fast.selected));
}

INSTANTIATE_TEST_SUITE_P(Shapes, FastMinimumCutExactWeights,
                         ::testing::Combine(::testing::ValuesIn(exactCases()),
                                            ::testing::Values(1u, 2u, 3u, 8u)),
                         [](const ::testing::TestParamInfo<std::tuple<ExactCase, unsigned>>& info) {
                           return std::string(std::get<0>(info.param).name) + "_threads" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace mincut
