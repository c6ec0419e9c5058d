// What the plugin tells a host's progress sink while it runs: phases done of the n - 1 there are
// and the lightest phase weight so far, on both engines, without changing the selection.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <kestrin/DataSet.h>
#include <kestrin/PluginContext.h>
#include <kestrin/PluginProgress.h>

#include "CutOracle.h"
#include "PluginHarness.h"

namespace mincut {
namespace {

struct Report {
  unsigned long step;
  unsigned long maxStep;
  std::string comment;
};

// Keeps every call; the comment set last is paired with the next step.
class RecordingProgress : public ksn::PluginProgress {
 public:
  bool progress(unsigned long step, unsigned long maxStep) override {
    reports.push_back({step, maxStep, comment});
    return true;
  }
  void setComment(const std::string& text) override { comment = text; }

  std::vector<Report> reports;
  std::string comment;
};

struct ProgressCase {
  const char* name;
  CutGraph graph;
  std::string lastComment;  // after the kept phase, nothing lighter is found
};

std::ostream& operator<<(std::ostream& out, const ProgressCase& c) {
  return out << c.name;
}

// Nodes 0..3 and 4..7 are two K4 of 3s and 4s joined by 3-4.
CutGraph twoK4(double scale, double bridge) {
  CutGraph g{8, {}};
  for (unsigned base : {0u, 4u}) {
    for (unsigned a = 0; a < 4; ++a)
      for (unsigned b = a + 1; b < 4; ++b)
        g.edges.push_back({base + a, base + b, scale * ((a + b) % 2 == 0 ? 4 : 3)});
  }
  g.edges.push_back({3, 4, scale * bridge});
  return g;
}

class MinimumCutProgress : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(MinimumCutProgress, ReportsEveryPhaseAndTheLightestSoFar) {
  const ProgressCase& c = GetParam();
  HostGraph host(c.graph);
  const RunOutcome silent = runMinimumCut(host, Metric::Weights);
  ASSERT_TRUE(silent.ran);

  RecordingProgress progress;
  ksn::DataSet dataSet = dataSetFor(host, Metric::Weights);
  ksn::AlgorithmContext context(host.graph.get(), &dataSet, &progress);
  std::unique_ptr<ksn::BooleanAlgorithm> plugin = createMinimumCut(&context);
  ASSERT_NE(plugin, nullptr);
  ASSERT_TRUE(plugin->run());

  EXPECT_EQ(readSelection(host), silent.selected) << "a progress sink changed the selection";
  ASSERT_FALSE(progress.reports.empty());
  for (std::size_t i = 0; i < progress.reports.size(); ++i) {
    EXPECT_EQ(progress.reports[i].step, i + 1);
    EXPECT_EQ(progress.reports[i].maxStep, c.graph.nodeCount - 1);
  }
  EXPECT_EQ(progress.reports.back().comment, c.lastComment);
}

const ProgressCase CASES[] = {
    {"IntegerWeightsTakeTheExactEngine", twoK4(1, 2), "lightest phase so far 2"},
    {"SeventhsTakeTheGeneralEngine", twoK4(1.0 / 7, 2), "lightest phase so far 0.285714285714286"},
};
INSTANTIATE_TEST_SUITE_P(Engines, MinimumCutProgress, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mincut
