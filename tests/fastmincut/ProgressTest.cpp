// The fast plugin with a host's progress sink: what it is told, and a stop that it heeds.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <kestrin/BooleanAlgorithm.h>
#include <kestrin/Plugin.h>
#include <kestrin/PluginProgress.h>

#include "CutOracle.h"
#include "PluginHarness.h"
#include "TwoPlugins.h"

namespace mincut {
namespace {

// Answers false from its stopAt-th call of progress() on (never with 0), and keeps every call.
class HostSink : public ksn::PluginProgress {
 public:
  explicit HostSink(unsigned stopAt) : stopAt_(stopAt) {}
  bool progress(unsigned long step, unsigned long maxStep) override {
    steps.emplace_back(step, maxStep);
    return stopAt_ == 0 || steps.size() < stopAt_;
  }
  void setComment(const std::string& comment) override { comments.push_back(comment); }

  std::vector<std::pair<unsigned long, unsigned long>> steps;
  std::vector<std::string> comments;

 private:
  unsigned stopAt_;
};

// Sets result true everywhere first, so that a run must clear it; threads 1.
RunOutcome runWithSink(HostGraph& host, ksn::PluginProgress* sink) {
  for (const ksn::edge e : host.edges) host.result->setEdgeValue(e, true);
  ksn::DataSet dataSet = dataSetFor(host, Metric::Weights);
  dataSet.set("threads", 1u);
  ksn::AlgorithmContext context(host.graph.get(), &dataSet, sink);
  RunOutcome outcome;
  std::unique_ptr<ksn::Plugin> object(
      ksn::PluginLister::getPluginObject(FAST_PLUGIN_NAME, &context));
  auto* algorithm = dynamic_cast<ksn::BooleanAlgorithm*>(object.get());
  EXPECT_NE(algorithm, nullptr);
  if (algorithm == nullptr) return outcome;
  outcome.ran = algorithm->run();
  outcome.selected = readSelection(host);
  return outcome;
}

CutGraph cycleWithAHeavyArc(unsigned n) {
  CutGraph graph{n, {}};
  for (unsigned i = 0; i < n; ++i) graph.edges.push_back({i, (i + 1) % n, i < n / 2 ? 1.0 : 2.5});
  return graph;
}

struct ProgressCase {
  const char* name;
  CutGraph graph;
};

void PrintTo(const ProgressCase& c, std::ostream* out) {
  *out << c.name;
}

class FastMinimumCutProgress : public ::testing::TestWithParam<ProgressCase> {};

// The first report always comes, even on a graph solved in microseconds: a sink that says stop
// there gets a run that answers false with every edge false.
TEST_P(FastMinimumCutProgress, AStopAtTheFirstReportAnswersFalseWithNothingSelected) {
  HostGraph host(GetParam().graph);
  HostSink sink(1);
  const RunOutcome outcome = runWithSink(host, &sink);
  EXPECT_FALSE(outcome.ran);
  EXPECT_EQ(selectedIndexes(outcome.selected), std::vector<unsigned>{});
  EXPECT_EQ(sink.steps.size(), 1u);
}

TEST_P(FastMinimumCutProgress, ASinkThatNeverSaysStopGetsTheSameSelection) {
  HostGraph host(GetParam().graph);
  const RunOutcome plain = runWithSink(host, nullptr);
  HostSink sink(0);
  const RunOutcome watched = runWithSink(host, &sink);
  ASSERT_TRUE(plain.ran);
  EXPECT_TRUE(watched.ran);
  EXPECT_EQ(watched.selected, plain.selected);
  ASSERT_FALSE(sink.steps.empty());
  EXPECT_EQ(sink.comments.size(), sink.steps.size()) << "a comment with every step";
  for (const auto& [step, maxStep] : sink.steps) {
    EXPECT_EQ(maxStep, GetParam().graph.nodeCount - 1u);
    EXPECT_LE(step, maxStep);
  }
  for (const std::string& comment : sink.comments) EXPECT_FALSE(comment.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Graphs, FastMinimumCutProgress,
    ::testing::Values(ProgressCase{"Triangle", {3, {{0, 1, 1}, {1, 2, 2}, {2, 0, 3}}}},
                      ProgressCase{"CycleWithAHeavyArc", cycleWithAHeavyArc(3000)},
                      ProgressCase{"TwoComponents", {4, {{0, 1, 1}, {2, 3, 1}}}}),
    [](const ::testing::TestParamInfo<ProgressCase>& info) { return info.param.name; });

}  // namespace
}  // namespace mincut
