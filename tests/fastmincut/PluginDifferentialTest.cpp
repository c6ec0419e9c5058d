// Fast Minimum Cut as a host runs it, beside Minimum Cut, on graphs of hundreds of nodes with whole
// weights (where Stoer-Wagner's sums in doubles are exact): both plugins' cuts must weigh the
// least maximum flow from node 0, on host graphs whose ids have holes for half the seeds.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CutFamilies.h"
#include "CutOracle.h"
#include "PluginHarness.h"
#include "TwoPlugins.h"

namespace mincut {
namespace {

struct HostFamily {
  Shape shape;
  WeightKind weights;
  unsigned nodes;
};

class PluginsOnLargerGraphs : public ::testing::TestWithParam<HostFamily> {};

TEST_P(PluginsOnLargerGraphs, BothWeighTheLeastMaximumFlow) {
  const HostFamily& family = GetParam();
  for (unsigned seed = 1; seed <= 2; ++seed) {
    const CutGraph graph = drawShape(family.shape, family.nodes, family.weights, seed);
    SCOPED_TRACE(::testing::Message() << "seed " << seed << ", " << graph.nodeCount << " nodes");
    const double lambda = double(lightestCutByMaxFlows(graph));
    HostGraph host(graph, seed % 2 == 0, seed);
    const RunOutcome slow = runPlugin(PLUGIN_NAME, host, Metric::Weights);
    ASSERT_TRUE(slow.ran);
    EXPECT_EQ(checkedCutWeight(graph, slow.selected), lambda) << "Minimum Cut";
    for (const unsigned t : {1u, 8u}) {
      const RunOutcome fast = runPlugin(FAST_PLUGIN_NAME, host, Metric::Weights, threads(t));
      ASSERT_TRUE(fast.ran);
      EXPECT_EQ(checkedCutWeight(graph, fast.selected), lambda) << "Fast Minimum Cut, " << t
                                                                << " threads";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PluginsOnLargerGraphs,
    ::testing::Values(HostFamily{Shape::CircularLadder, WeightKind::Unit, 600},
                      HostFamily{Shape::Torus, WeightKind::Unit, 400},
                      HostFamily{Shape::Random4Regular, WeightKind::Integers, 400},
                      HostFamily{Shape::RingOf4RegularBlocks, WeightKind::Unit, 600},
                      HostFamily{Shape::TwoToriByTwoEdges, WeightKind::SmallIntegers, 500},
                      HostFamily{Shape::RingOfCliques, WeightKind::Unit, 200},
                      HostFamily{Shape::RandomMultigraph, WeightKind::Integers, 500}),
    [](const ::testing::TestParamInfo<HostFamily>& info) {
      return std::string(shapeName(info.param.shape)) + "_" + weightKindName(info.param.weights);
    });

}  // namespace
}  // namespace mincut
