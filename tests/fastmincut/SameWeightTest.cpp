// The fast plugin beside Stoer-Wagner on every seed of the exactness families of tests/mincut and
// on the graphs whose lightest cut is known from elsewhere: its selection is always the edge set
// between two non-empty sides, as light as the lightest partition and as the Stoer-Wagner cut,
// sequential or with threads.
#include <sstream>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "CutOracle.h"
#include "DataFiles.h"
#include "PluginHarness.h"
#include "RandomMultigraph.h"
#include "TwoPlugins.h"

namespace mincut {
namespace {

class FastMinimumCutFamilies : public ::testing::TestWithParam<std::tuple<Family, unsigned>> {};

TEST_P(FastMinimumCutFamilies, WeighsAsTheLightestPartitionAndAsStoerWagner) {
  const auto& [family, threadCount] = GetParam();
  for (unsigned seed = 1; seed <= SEEDS_PER_FAMILY; ++seed) {
    const CutGraph drawn = drawGraph(family, seed);
    const CutGraph graph = asWeighed(drawn, family.metric);
    std::ostringstream where;
    where << family.name << " seed " << seed << " threads " << threadCount << ": " << graph;
    SCOPED_TRACE(where.str());

    HostGraph host(drawn, family.idGaps, seed);
    const RunOutcome fast = runPlugin(FAST_PLUGIN_NAME, host, family.metric, threads(threadCount));
    ASSERT_TRUE(fast.ran);
    const RunOutcome stoerWagner = runPlugin(PLUGIN_NAME, host, family.metric);
    ASSERT_TRUE(stoerWagner.ran);

    const double weight = checkedCutWeight(graph, fast.selected);
    if (graph.nodeCount < 2 || !isConnected(graph)) continue;
    const LightestPartition lightest = lightestPartitionByEnumeration(graph);
    EXPECT_TRUE(sameCutWeight(graph, weight, lightest.weight))
        << "selected " << ::testing::PrintToString(selectedIndexes(fast.selected)) << " weighing "
        << weight << ", the lightest partition weighs " << lightest.weight;
    // Stoer-Wagner's own tolerance lets it be up to the family's slack heavier.
    const double theirs = selectedWeight(graph, stoerWagner.selected);
    EXPECT_TRUE(sameCutWeight(graph, weight, theirs) ||
                (theirs > weight && theirs <= weight + family.slack))
        << "fast " << weight << ", Stoer-Wagner " << theirs;
  }
}

INSTANTIATE_TEST_SUITE_P(RandomMultigraphs, FastMinimumCutFamilies,
                         ::testing::Combine(::testing::ValuesIn(exactnessFamilies()),
                                            ::testing::Values(1u, 4u)),
                         [](const ::testing::TestParamInfo<std::tuple<Family, unsigned>>& info) {
                           return std::string(std::get<0>(info.param).name) + "_threads" +
                                  std::to_string(std::get<1>(info.param));
                         });

struct KnownCase {
  const char* file;
  double weight;
};

void PrintTo(const KnownCase& c, std::ostream* out) {
  *out << c.file;
}

class FastMinimumCutKnownGraphs : public ::testing::TestWithParam<std::tuple<KnownCase, unsigned>> {
};

// Each of these graphs has exactly one lightest cut, so the selection is known edge by edge.
TEST_P(FastMinimumCutKnownGraphs, SelectsTheOneLightestCut) {
  const auto& [known, threadCount] = GetParam();
  const DataFile data = readDataFile(dataPath(known.file));
  ASSERT_EQ(data.expectWeight, known.weight) << "the file and this table disagree";
  const FlowCut flows = lightestCutByFlows(data.graph);
  ASSERT_TRUE(flows.unique);

  HostGraph host(data.graph);
  const RunOutcome fast = runPlugin(FAST_PLUGIN_NAME, host, Metric::Weights, threads(threadCount));
  ASSERT_TRUE(fast.ran);
  EXPECT_EQ(selectedWeight(data.graph, fast.selected), known.weight);
  EXPECT_EQ(selectedIndexes(fast.selected), selectedIndexes(crossingEdges(data.graph, flows.side)));
  const RunOutcome stoerWagner = runPlugin(PLUGIN_NAME, host, Metric::Weights);
  EXPECT_EQ(fast.selected, stoerWagner.selected);
}

const KnownCase KNOWN[] = {
    {"bgl_prgen_20_70_2.txt", 3407},
    {"bgl_prgen_50_40_2.txt", 10056},
    {"bgl_prgen_50_70_2.txt", 21755},
};

INSTANTIATE_TEST_SUITE_P(PrgenInstances, FastMinimumCutKnownGraphs,
                         ::testing::Combine(::testing::ValuesIn(KNOWN),
                                            ::testing::Values(1u, 3u, 8u)),
                         [](const ::testing::TestParamInfo<std::tuple<KnownCase, unsigned>>& info) {
                           std::string name = std::get<0>(info.param).file;
                           name = name.substr(0, name.find('.'));
                           return name + "_threads" + std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace mincut
