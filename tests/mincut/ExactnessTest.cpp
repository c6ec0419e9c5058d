// Seeded random small multigraphs: whatever the plugin selects must be the edge set between the
// two sides of a partition, and no partition may be lighter (all 2^(n-1)-1 of them are tried).
#include <sstream>

#include <gtest/gtest.h>

#include "CutOracle.h"
#include "PluginHarness.h"
#include "RandomMultigraph.h"

namespace mincut {
namespace {

class MinimumCutExactness : public ::testing::TestWithParam<Family> {};

TEST_P(MinimumCutExactness, SelectsTheEdgesOfALightestPartition) {
  const Family& family = GetParam();
  unsigned connected = 0;
  unsigned disconnected = 0;
  for (unsigned seed = 1; seed <= SEEDS_PER_FAMILY; ++seed) {
    const CutGraph drawn = drawGraph(family, seed);
    const CutGraph weighed = asWeighed(drawn, family.metric);
    HostGraph host(drawn, family.idGaps, seed);
    const RunOutcome outcome = runMinimumCut(host, family.metric);

    std::ostringstream where;
    where << family.name << " seed " << seed << ": " << weighed;
    SCOPED_TRACE(where.str());
    ASSERT_TRUE(outcome.ran);

    if (drawn.nodeCount < 2 || !isConnected(drawn)) {
      ++disconnected;
      EXPECT_EQ(selectedIndexes(outcome.selected), std::vector<unsigned>{});
      continue;
    }
    ++connected;
    std::string reason;
    const auto side = partitionOfSelection(weighed, outcome.selected, &reason);
    ASSERT_TRUE(side.has_value()) << reason << "; selected "
                                  << ::testing::PrintToString(selectedIndexes(outcome.selected));
    const LightestPartition lightest = lightestPartitionByEnumeration(weighed);
    const double weight = selectedWeight(weighed, outcome.selected);
    ASSERT_TRUE(sameWeight(weight, lightest.weight) ||
                (weight > lightest.weight && weight <= lightest.weight + family.slack))
        << "selected " << ::testing::PrintToString(selectedIndexes(outcome.selected))
        << " weighing " << weight << ", lightest partition weighs " << lightest.weight;
  }
  // A family that never drew one of the two kinds would check less than its name says.
  EXPECT_GT(connected, 0u);
  EXPECT_GT(disconnected, 0u);
}

INSTANTIATE_TEST_SUITE_P(RandomMultigraphs, MinimumCutExactness,
                         ::testing::ValuesIn(exactnessFamilies()),
                         [](const ::testing::TestParamInfo<Family>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace mincut
