// All Minimum Cuts on every seed of the exactness families of tests/mincut: its count, its weight,
// its cactus and its selection against every bipartition weighed exactly, and the two other
// minimum-cut plugins' cuts weighing its lambda.
#include <cmath>
#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "CactusCheck.h"
#include "CutOracle.h"
#include "PluginHarness.h"
#include "RandomMultigraph.h"

namespace allcuts_test {
namespace {

using mincut::CutGraph;
using mincut::Family;

// Whole weights summing to at most 2^53: the other plugins' cuts are then exact too; otherwise
// they are held to their own documented rounding (Fast Minimum Cut: 1e-9 of the total weight;
// Minimum Cut: the family's slack).
bool wholeAndSmall(const CutGraph& graph) {
  double total = 0;
  for (const mincut::WeightedEdge& e : graph.edges) {
    if (e.u == e.v) continue;
    if (e.w != std::floor(e.w)) return false;
    total += e.w;
  }
  return total <= 9007199254740992.0;
}

double totalWeight(const CutGraph& graph) {
  double total = 0;
  for (const mincut::WeightedEdge& e : graph.edges)
    if (e.u != e.v) total += e.w;
  return total;
}

class AllMinimumCutsFamilies : public ::testing::TestWithParam<std::tuple<Family, unsigned>> {};

TEST_P(AllMinimumCutsFamilies, CactusCountAndSelectionAreEveryLightestBipartition) {
  const auto& [family, threadCount] = GetParam();
  for (unsigned seed = 1; seed <= mincut::SEEDS_PER_FAMILY; ++seed) {
    const CutGraph drawn = mincut::drawGraph(family, seed);
    const CutGraph graph = mincut::asWeighed(drawn, family.metric);
    std::ostringstream where;
    where << family.name << " seed " << seed << ": " << graph;
    SCOPED_TRACE(where.str());

    mincut::HostGraph host(drawn, family.idGaps, seed);
    const AllRun all = runAllMinimumCuts(host, family.metric, threadCount);
    ASSERT_TRUE(all.ran);
    ASSERT_TRUE(all.cactus.complete);
    if (graph.nodeCount < 2) {
      EXPECT_EQ(all.cactus.count, "0");
      EXPECT_EQ(mincut::selectedIndexes(all.selected), std::vector<unsigned>{});
      continue;
    }
    const BruteForce brute = expectEveryLightestBipartition(all, graph, host);
    if (all.cactus.connected) {
      // Two nodes share a cactus node exactly when no minimum cut separates them.
      for (unsigned u = 0; u < graph.nodeCount; ++u)
        for (unsigned v = u + 1; v < graph.nodeCount; ++v) {
          bool separated = false;
          for (const Side side : brute.cuts) separated |= ((side >> u) & 1) != ((side >> v) & 1);
          EXPECT_EQ(all.cactus.nodeOf[host.nodes[u].id] != all.cactus.nodeOf[host.nodes[v].id],
                    separated)
              << "nodes " << u << " and " << v;
        }
    } else {
      EXPECT_EQ(all.cactus.weight, 0);
    }

    if (!mincut::isConnected(graph)) continue;
    const double fast = exactWeight(graph, runOther(FAST_PLUGIN_NAME, host, family.metric));
    const double stoerWagner = exactWeight(graph, runOther(mincut::PLUGIN_NAME, host, family.metric));
    if (wholeAndSmall(graph)) {
      EXPECT_EQ(fast, brute.weight);
      EXPECT_EQ(stoerWagner, brute.weight);
    } else {
      EXPECT_LE(std::fabs(fast - brute.weight), 1e-9 * totalWeight(graph));
      EXPECT_LE(stoerWagner - brute.weight, family.slack + 1e-12 * totalWeight(graph));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(RandomMultigraphs, AllMinimumCutsFamilies,
                         ::testing::Combine(::testing::ValuesIn(mincut::exactnessFamilies()),
                                            ::testing::Values(1u, 4u)),
                         [](const ::testing::TestParamInfo<std::tuple<Family, unsigned>>& info) {
                           return std::string(std::get<0>(info.param).name) + "_threads" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace allcuts_test

namespace allcuts_test {
namespace {

TEST(AllMinimumCutsCactusShapes, CactusIsEveryLightestBipartition) {
  for (unsigned seed = 1; seed <= 600; ++seed) {
    const CutGraph graph = drawCactusLike(seed);
    std::ostringstream where;
    where << "seed " << seed << ": " << graph;
    SCOPED_TRACE(where.str());
    mincut::HostGraph host(graph);
    const AllRun all = runAllMinimumCuts(host, mincut::Metric::Weights);
    ASSERT_TRUE(all.ran);
    const BruteForce brute = bruteForce(graph);
    EXPECT_EQ(all.cactus.count, std::to_string(brute.cuts.size()));
    EXPECT_EQ(all.cactus.weight, brute.weight);
    EXPECT_EQ(all.selected, brute.crossingSome);
    const CactusCuts cuts = cutsOfCactus(all.cactus, host);
    EXPECT_EQ(cuts.problem, "");
    EXPECT_EQ(cuts.cuts, brute.cuts);
    EXPECT_EQ(exactWeight(graph, runOther(FAST_PLUGIN_NAME, host, mincut::Metric::Weights)),
              brute.weight);
  }
}

}  // namespace
}  // namespace allcuts_test
