// Graphs at the edges of what a minimum cut means, and data sets a host may get wrong.
#include <memory>

#include <gtest/gtest.h>

#include "CutOracle.h"
#include "PluginHarness.h"
#include "SelectionCase.h"

namespace mincut {
namespace {

const CutGraph TRIANGLE{3, {{0, 1, 1}, {1, 2, 2}, {0, 2, 3}}};
const CutGraph TWO_TRIANGLES{6, {{0, 1, 1}, {1, 2, 1}, {2, 0, 1}, {3, 4, 1}, {4, 5, 1}, {5, 3, 1}}};
// Unit weights would cut 1-2 (the first phase ends on node 2); the weights make 0-1 the lightest.
const CutGraph LIGHT_FIRST_EDGE_PATH{3, {{0, 1, 1}, {1, 2, 5}}};
// Nodes a..h are 0..7; inside each K4 the edges weigh 3 or 4, e12 = d-e joins them.
const CutGraph TWO_K4{8,
                      {{0, 1, 3},
                       {0, 2, 4},
                       {0, 3, 3},
                       {1, 2, 3},
                       {1, 3, 4},
                       {2, 3, 3},
                       {4, 5, 3},
                       {4, 6, 4},
                       {4, 7, 3},
                       {5, 6, 3},
                       {5, 7, 4},
                       {6, 7, 3},
                       {3, 4, 6}}};

class MinimumCutEdgeCases : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(MinimumCutEdgeCases, SelectsExactlyTheExpectedEdges) {
  expectSelection(GetParam());
}

const SelectionCase EDGE_CASES[] = {
    {"TwoSeparateTriangles", TWO_TRIANGLES, Metric::Weights, true, {}},
    {"EmptyGraph", {0, {}}, Metric::Weights, true, {}},
    {"OneNode", {1, {}}, Metric::Weights, true, {}},
    {"OneNodeWithASelfLoop", {1, {{0, 0, 2}}}, Metric::Weights, true, {}},
    {"TwoNodesWithThreeParallelEdgesWithoutMetric",
     {2, {{0, 1, 5}, {1, 0, 7}, {0, 1, 0}}},
     Metric::Absent,
     true,
     {0, 1, 2}},
    {"TwoNodesJoinedByOneEdgeOfWeightFive", {2, {{0, 1, 5}}}, Metric::Weights, true, {0}},
    // The loop sits on the node whose edges the only phase cuts.
    {"TwoNodesJoinedByOneEdgeAndASelfLoop",
     {2, {{0, 1, 1}, {1, 1, 0.5}}},
     Metric::Weights,
     true,
     {0}},
    // The first phase takes 0, then 1, and cuts node 2: e1; the next phase's cut is no lighter.
    {"PathOfThreeWithUnitWeights", {3, {{0, 1, 1}, {1, 2, 1}}}, Metric::Absent, true, {1}},
    {"TriangleWithWeightFiveOnOneEdgeAndZeroOnTheOthers",
     {3, {{0, 1, 5}, {1, 2, 0}, {0, 2, 0}}},
     Metric::Weights,
     true,
     {1, 2}},
    {"MetricHoldingANullPointerWeighsEveryEdgeOne",
     LIGHT_FIRST_EDGE_PATH,
     Metric::NullPointer,
     true,
     {1}},
    {"MetricWeightsAreUsed", LIGHT_FIRST_EDGE_PATH, Metric::Weights, true, {0}},
    // Boost Graph Library issue #286: its Stoer-Wagner answered 7 on this graph; the lightest cut
    // is the joining edge alone, weight 6.
    {"TwoWeightedK4JoinedByAnEdgeOfWeightSix", TWO_K4, Metric::Weights, true, {12}},
    {"MetricHoldingAnInt", TRIANGLE, Metric::WrongTypeInt, false, {}},
    {"MetricHoldingABooleanProperty", TRIANGLE, Metric::WrongTypeBoolean, false, {}},
    {"MetricOfAnotherGraph", TRIANGLE, Metric::OtherGraph, false, {}},
    // A weight that cannot be read is refused whatever the graph, also where no cut is needed.
    {"DisconnectedGraphWithAMetricHoldingAnInt", TWO_TRIANGLES, Metric::WrongTypeInt, false, {}},
    {"DisconnectedGraphWithAMetricOfAnotherGraph", TWO_TRIANGLES, Metric::OtherGraph, false, {}},
    {"OneNodeWithAMetricHoldingABooleanProperty",
     {1, {{0, 0, 1}}},
     Metric::WrongTypeBoolean,
     false,
     {}},
};

INSTANTIATE_TEST_SUITE_P(Graphs, MinimumCutEdgeCases, ::testing::ValuesIn(EDGE_CASES), caseName);

// Without a graph or a result property the plugin has nowhere to answer.
enum class Setup { NoResultEntry, NullResult, ResultOfAnotherType, NullDataSet, NullGraph };

struct AnswerlessCase {
  const char* name;
  Setup setup;
};

void PrintTo(const AnswerlessCase& c, std::ostream* out) {
  *out << c.name;
}

class MinimumCutWithNowhereToAnswer : public ::testing::TestWithParam<AnswerlessCase> {};

TEST_P(MinimumCutWithNowhereToAnswer, AnswersFalseAndSelectsNothing) {
  HostGraph host(TRIANGLE);
  for (const ksn::edge e : host.edges) host.result->setEdgeValue(e, true);
  ksn::DataSet dataSet;
  dataSet.set("metric", host.weight);
  ksn::Graph* graph = host.graph.get();
  ksn::DataSet* context = &dataSet;
  switch (GetParam().setup) {
    case Setup::NoResultEntry:
      break;
    case Setup::NullResult:
      dataSet.set("result", static_cast<ksn::BooleanProperty*>(nullptr));
      break;
    case Setup::ResultOfAnotherType:
      dataSet.set("result", host.weight);
      break;
    case Setup::NullDataSet:
      context = nullptr;
      break;
    case Setup::NullGraph:
      dataSet.set("result", host.result);
      graph = nullptr;
      break;
  }
  ksn::AlgorithmContext algorithmContext(graph, context);
  const std::unique_ptr<ksn::BooleanAlgorithm> algorithm = createMinimumCut(&algorithmContext);
  ASSERT_NE(algorithm, nullptr);
  EXPECT_FALSE(algorithm->run());

  // Whatever result the data set named is left with nothing selected, and the weights as given.
  const std::vector<unsigned> untouched{0, 1, 2};
  EXPECT_EQ(selectedIndexes(readSelection(host)),
            GetParam().setup == Setup::NullGraph ? std::vector<unsigned>() : untouched);
  for (std::size_t j = 0; j < host.edges.size(); ++j)
    EXPECT_EQ(host.weight->getEdgeValue(host.edges[j]), TRIANGLE.edges[j].w);
}

const AnswerlessCase ANSWERLESS_CASES[] = {
    {"NoResultEntry", Setup::NoResultEntry},
    {"ResultHoldingANullPointer", Setup::NullResult},
    {"ResultHoldingADoubleProperty", Setup::ResultOfAnotherType},
    {"NoDataSet", Setup::NullDataSet},
    {"NoGraph", Setup::NullGraph},
};

INSTANTIATE_TEST_SUITE_P(Contexts, MinimumCutWithNowhereToAnswer,
                         ::testing::ValuesIn(ANSWERLESS_CASES),
                         [](const ::testing::TestParamInfo<AnswerlessCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace mincut
