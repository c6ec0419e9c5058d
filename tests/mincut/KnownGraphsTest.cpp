// Larger graphs whose lightest cut is known from elsewhere (data/: three prgen instances of the
// Boost Graph Library's Stoer-Wagner test data), each with exactly one lightest cut.
#include <string>

#include <gtest/gtest.h>

#include "CutOracle.h"
#include "DataFiles.h"
#include "PluginHarness.h"

namespace mincut {
namespace {

struct Case {
  const char* name;
  const char* file;
  unsigned nodes;
  double weight;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class MinimumCutKnownGraphs : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { data = readDataFile(dataPath(GetParam().file)); }
  DataFile data;
};

TEST_P(MinimumCutKnownGraphs, SelectsTheOneLightestCut) {
  const Case& c = GetParam();
  ASSERT_EQ(data.graph.nodeCount, c.nodes);
  ASSERT_EQ(data.expectWeight, c.weight) << "the file and this table disagree";

  // The flow oracle confirms the weight and that no other cut is as light, and gives the sides.
  const FlowCut flows = lightestCutByFlows(data.graph);
  ASSERT_EQ(flows.weight, c.weight);
  ASSERT_TRUE(flows.unique);

  HostGraph host(data.graph);
  const RunOutcome outcome = runMinimumCut(host, Metric::Weights);
  ASSERT_TRUE(outcome.ran);
  EXPECT_EQ(selectedWeight(data.graph, outcome.selected), c.weight);
  EXPECT_EQ(selectedIndexes(outcome.selected),
            selectedIndexes(crossingEdges(data.graph, flows.side)));
}

// Small enough to try every partition: the enumeration agrees with the flows.
TEST(MinimumCutKnownGraphsByEnumeration, FindsTheOneLightestPartitionOfTheTwentyNodeGraph) {
  const DataFile data = readDataFile(dataPath("bgl_prgen_20_70_2.txt"));
  const LightestPartition lightest = lightestPartitionByEnumeration(data.graph);
  EXPECT_EQ(lightest.weight, 3407);
  EXPECT_EQ(lightest.count, 1u);

  HostGraph host(data.graph);
  const RunOutcome outcome = runMinimumCut(host, Metric::Weights);
  ASSERT_TRUE(outcome.ran);
  EXPECT_EQ(outcome.selected, crossingEdges(data.graph, lightest.side));
}

const Case CASES[] = {
    {"Prgen20Nodes70Percent", "bgl_prgen_20_70_2.txt", 20, 3407},
    {"Prgen50Nodes40Percent", "bgl_prgen_50_40_2.txt", 50, 10056},
    {"Prgen50Nodes70Percent", "bgl_prgen_50_70_2.txt", 50, 21755},
};

INSTANTIATE_TEST_SUITE_P(PrgenInstances, MinimumCutKnownGraphs, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace mincut
