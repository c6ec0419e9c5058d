// The fast plugin as a host meets it: its identity and parameters, the data sets and weights it
// refuses, the input it must leave as it was, the answer that one thread repeats, and a library
// that unloads and loads again after its threads ran.
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <kestrin/BooleanAlgorithm.h>
#include <kestrin/ForEach.h>
#include <kestrin/ParameterDescriptionList.h>
#include <kestrin/Plugin.h>
#include <kestrin/PluginLister.h>

#include "CutOracle.h"
#include "PluginHarness.h"
#include "TwoPlugins.h"

namespace mincut {
namespace {

// e0 = 0-1 and e1 = 2-3 weigh 10, e2 = 0-2 and e3 = 1-3 weigh 1: the one lightest cut is {e2, e3}.
const CutGraph TWO_PAIRS{4, {{0, 1, 10}, {2, 3, 10}, {0, 2, 1}, {1, 3, 1}}};

std::unique_ptr<ksn::BooleanAlgorithm> createFast(ksn::PluginContext* context) {
  std::unique_ptr<ksn::Plugin> plugin(
      ksn::PluginLister::getPluginObject(FAST_PLUGIN_NAME, context));
  auto* algorithm = dynamic_cast<ksn::BooleanAlgorithm*>(plugin.get());
  if (algorithm != nullptr) plugin.release();
  return std::unique_ptr<ksn::BooleanAlgorithm>(algorithm);
}

TEST(FastMinimumCutPlugin, SaysWhoItIsAndDeclaresMetricAndThreads) {
  const ksn::PluginInfo* info = ksn::PluginLister::pluginInformation(FAST_PLUGIN_NAME);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->category, "Selection");
  EXPECT_EQ(info->group, "Selection");
  EXPECT_EQ(info->kestrinRelease, "5.0.0");
  EXPECT_EQ(std::string(info->library).find("libfastminimumcut-5.0.0.so") == std::string::npos,
            false)
      << info->library;

  const auto& parameters = info->parameters.getParameters();
  ASSERT_EQ(parameters.size(), 2u);
  EXPECT_EQ(parameters[0].name, "metric");
  EXPECT_EQ(parameters[0].type, typeid(ksn::DoubleProperty).name());
  EXPECT_EQ(parameters[1].name, "threads");
  EXPECT_EQ(parameters[1].type, typeid(unsigned int).name());
  for (const ksn::ParameterDescription& p : parameters) {
    EXPECT_FALSE(p.mandatory) << p.name;
    EXPECT_EQ(p.direction, ksn::IN_PARAM) << p.name;
    EXPECT_EQ(p.defaultValue, "") << p.name;
  }

  ksn::AlgorithmContext context;
  const std::unique_ptr<ksn::BooleanAlgorithm> plugin = createFast(&context);
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->name(), FAST_PLUGIN_NAME);
  std::string message = "left over from an earlier check";
  EXPECT_TRUE(plugin->check(message));
  EXPECT_EQ(message, "");
}

// What the data set holds besides "result", and the weights of TWO_PAIRS' edges.
enum class Entry {
  None,
  MetricInt,
  MetricBoolean,
  MetricOfAnotherGraph,
  ThreadsInt,
  ThreadsDouble
};

struct RefusalCase {
  const char* name;
  Entry entry;
  std::vector<double> weights;  // one per edge of the graph below
  bool ran;
  std::vector<unsigned> selected;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
  *out << c.name;
}

class FastMinimumCutInputs : public ::testing::TestWithParam<RefusalCase> {};

// TWO_PAIRS with a self-loop e4 at node 0.
TEST_P(FastMinimumCutInputs, RefusesWhatItCannotWeighAndSelectsNothingThen) {
  const RefusalCase& c = GetParam();
  CutGraph graph = TWO_PAIRS;
  graph.edges.push_back({0, 0, 1});
  for (std::size_t j = 0; j < graph.edges.size(); ++j) graph.edges[j].w = c.weights[j];
  HostGraph host(graph);
  for (const ksn::edge e : host.edges) host.result->setEdgeValue(e, true);
  ksn::DataSet dataSet = dataSetFor(host, Metric::Weights);
  switch (c.entry) {
    case Entry::None:
      break;
    case Entry::MetricInt:
      dataSet.set("metric", 1);
      break;
    case Entry::MetricBoolean:
      dataSet.set("metric", host.result);
      break;
    case Entry::MetricOfAnotherGraph:
      dataSet.set("metric", host.otherGraphWeight());
      break;
    case Entry::ThreadsInt:
      dataSet.set("threads", 2);
      break;
    case Entry::ThreadsDouble:
      dataSet.set("threads", 2.0);
      break;
  }
  ksn::AlgorithmContext context(host.graph.get(), &dataSet);
  const std::unique_ptr<ksn::BooleanAlgorithm> plugin = createFast(&context);
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->run(), c.ran);
  EXPECT_EQ(selectedIndexes(readSelection(host)), c.selected);
  for (std::size_t j = 0; j < host.edges.size(); ++j) {
    const double w = host.weight->getEdgeValue(host.edges[j]);
    EXPECT_TRUE(w == c.weights[j] || (std::isnan(w) && std::isnan(c.weights[j]))) << "e" << j;
  }
}

const double NAN_WEIGHT = std::numeric_limits<double>::quiet_NaN();
const double INFINITE = std::numeric_limits<double>::infinity();

const RefusalCase REFUSALS[] = {
    {"PlainWeights", Entry::None, {10, 10, 1, 1, 1}, true, {2, 3}},
    {"MetricHoldingAnInt", Entry::MetricInt, {10, 10, 1, 1, 1}, false, {}},
    {"MetricHoldingABooleanProperty", Entry::MetricBoolean, {10, 10, 1, 1, 1}, false, {}},
    {"MetricOfAnotherGraph", Entry::MetricOfAnotherGraph, {10, 10, 1, 1, 1}, false, {}},
    {"ThreadsHoldingAnInt", Entry::ThreadsInt, {10, 10, 1, 1, 1}, false, {}},
    {"ThreadsHoldingADouble", Entry::ThreadsDouble, {10, 10, 1, 1, 1}, false, {}},
    {"NegativeWeight", Entry::None, {10, 10, -1, 1, 1}, false, {}},
    {"WeightNotANumber", Entry::None, {10, NAN_WEIGHT, 1, 1, 1}, false, {}},
    {"InfiniteWeight", Entry::None, {10, 10, 1, INFINITE, 1}, false, {}},
    // A self-loop never crosses a cut: whatever it weighs does not matter.
    {"SelfLoopWeighingNotANumber", Entry::None, {10, 10, 1, 1, NAN_WEIGHT}, true, {2, 3}},
    {"SelfLoopWeighingMinusOne", Entry::None, {10, 10, 1, 1, -1}, true, {2, 3}},
};

INSTANTIATE_TEST_SUITE_P(DataSets, FastMinimumCutInputs, ::testing::ValuesIn(REFUSALS),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(FastMinimumCutPlugin, AnswersFalseWithoutAGraphOrAResult) {
  HostGraph host(TWO_PAIRS);
  for (const ksn::edge e : host.edges) host.result->setEdgeValue(e, true);
  ksn::DataSet withResult = dataSetFor(host, Metric::Weights);
  ksn::AlgorithmContext noGraph(nullptr, &withResult);
  std::unique_ptr<ksn::BooleanAlgorithm> plugin = createFast(&noGraph);
  ASSERT_NE(plugin, nullptr);
  EXPECT_FALSE(plugin->run());
  // The result it was handed is cleared all the same.
  EXPECT_EQ(selectedIndexes(readSelection(host)), std::vector<unsigned>{});

  ksn::DataSet withoutResult;
  withoutResult.set("metric", host.weight);
  ksn::AlgorithmContext noResult(host.graph.get(), &withoutResult);
  plugin = createFast(&noResult);
  ASSERT_NE(plugin, nullptr);
  EXPECT_FALSE(plugin->run());
}

// Ends, iteration orders and weights: what a reader of the host graph can see.
std::vector<double> observable(const HostGraph& host) {
  std::vector<double> seen;
  ksn::node n;
  ksnForEach(n, host.graph->nodeIterator()) {
    seen.push_back(n.id);
    ksn::edge e;
    ksnForEach(e, host.graph->incidentEdgeIterator(n)) seen.push_back(e.id);
  }
  ksn::edge e;
  ksnForEach(e, host.graph->edgeIterator()) {
    seen.push_back(e.id);
    seen.push_back(host.graph->edgeSource(e).id);
    seen.push_back(host.graph->edgeTarget(e).id);
    seen.push_back(host.weight->getEdgeValue(e));
  }
  seen.push_back(static_cast<double>(host.graph->properties().size()));
  return seen;
}

// Two dense clusters of 40 nodes and many equally light ways to cut a ring between them, on ids
// with holes: the input stays as it was and one thread picks the same cut every time.
TEST(FastMinimumCutPlugin, LeavesTheInputAsItWasAndRepeatsItsAnswerWithOneThread) {
  CutGraph graph{80, {}};
  for (unsigned half = 0; half < 2; ++half)
    for (unsigned i = 0; i < 40; ++i)
      for (unsigned j = i + 1; j < 40; j += 1 + (i * j) % 3)
        graph.edges.push_back({40 * half + i, 40 * half + j, 1.0 + (i + j) % 4});
  for (unsigned i = 0; i < 40; i += 8) graph.edges.push_back({i, 40 + i, 1});
  graph.edges.push_back({5, 5, 3});
  HostGraph host(graph, true, 11);
  const std::vector<double> before = observable(host);

  const RunOutcome stoerWagner = runPlugin(PLUGIN_NAME, host, Metric::Weights);
  const double lightest = selectedWeight(graph, stoerWagner.selected);
  const RunOutcome first = runPlugin(FAST_PLUGIN_NAME, host, Metric::Weights, threads(1));
  ASSERT_TRUE(first.ran);
  EXPECT_EQ(observable(host), before);
  EXPECT_EQ(checkedCutWeight(graph, first.selected), lightest);
  for (unsigned run = 0; run < 3; ++run) {
    const RunOutcome again = runPlugin(FAST_PLUGIN_NAME, host, Metric::Weights, threads(1));
    EXPECT_EQ(again.selected, first.selected) << "run " << run;
  }
  for (const Threads t : {threads(0), threads(8), threads(100000), DEFAULT_THREADS}) {
    const RunOutcome other = runPlugin(FAST_PLUGIN_NAME, host, Metric::Weights, t);
    ASSERT_TRUE(other.ran) << describe(t);
    EXPECT_EQ(checkedCutWeight(graph, other.selected), lightest) << describe(t);
    EXPECT_EQ(observable(host), before) << describe(t);
  }
}

// Two halves of 50000 nodes, each a cycle with random chords, 2100001 edges in all: large enough
// for the plugin to start threads (it solves graphs of fewer than 2^21 edges on one). The only lightest cut is
// the bridge between the halves, the last edge.
CutGraph halvesWithABridge() {
  constexpr unsigned HALF = 50000;
  CutGraph graph{2 * HALF, {}};
  std::mt19937 random(5);
  for (unsigned side = 0; side < 2; ++side) {
    const unsigned first = side * HALF;
    for (unsigned i = 0; i < HALF; ++i) graph.edges.push_back({first + i, first + (i + 1) % HALF, 1});
    while (graph.edges.size() < (side + 1) * 1050000u) {
      const unsigned u = random() % HALF;
      const unsigned v = random() % HALF;
      if (u != v) graph.edges.push_back({first + u, first + v, 1});
    }
  }
  graph.edges.push_back({0, HALF, 1});
  return graph;
}

// A library whose threads left something behind (a thread-exit handler, a thread still running)
// could not be unloaded, and loading it again would register nothing.
TEST(FastMinimumCutPluginLifecycle, UnloadsAfterAThreadedRunAndLoadsAgain) {
  const CutGraph graph = halvesWithABridge();
  const std::vector<unsigned> bridge{static_cast<unsigned>(graph.edges.size() - 1)};
  {
    HostGraph host(graph);
    const RunOutcome outcome = runPlugin(FAST_PLUGIN_NAME, host, Metric::Weights, threads(8));
    EXPECT_TRUE(outcome.ran);
    EXPECT_EQ(selectedIndexes(outcome.selected), bridge);
  }
  ksn::PluginLister::unloadPluginLibraries();
  EXPECT_FALSE(ksn::PluginLister::pluginExists(FAST_PLUGIN_NAME));
  const ksn::PluginLoadReport report = ksn::PluginLister::loadPluginsFromDirectory(pluginFolder());
  setEnvironmentLoadReport(report);
  ASSERT_TRUE(ksn::PluginLister::pluginExists(FAST_PLUGIN_NAME));
  HostGraph host(graph);
  const RunOutcome outcome = runPlugin(FAST_PLUGIN_NAME, host, Metric::Weights, threads(8));
  EXPECT_TRUE(outcome.ran);
  EXPECT_EQ(selectedIndexes(outcome.selected), bridge);
}

}  // namespace
}  // namespace mincut
