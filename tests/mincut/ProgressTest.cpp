// What the plugin tells a host's progress sink while it runs: phases done of the n - 1 there are
// and the lightest phase weight so far, on both engines, without changing the selection; and how
// it stops when the sink answers false: at once, every edge false, run answering false.
#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <kestrin/DataSet.h>
#include <kestrin/PluginContext.h>
#include <kestrin/PluginProgress.h>

#include "CutOracle.h"
#include "DataFiles.h"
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

// Runs the plugin on host, weighed, with progress as its sink: whether it made a plugin and run
// answered true.
bool runRecorded(HostGraph& host, RecordingProgress& progress) {
  ksn::DataSet dataSet = dataSetFor(host, Metric::Weights);
  ksn::AlgorithmContext context(host.graph.get(), &dataSet, &progress);
  std::unique_ptr<ksn::BooleanAlgorithm> plugin = createMinimumCut(&context);
  return plugin != nullptr && plugin->run();
}

class MinimumCutProgress : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(MinimumCutProgress, ReportsEveryPhaseAndTheLightestSoFar) {
  const ProgressCase& c = GetParam();
  HostGraph host(c.graph);
  const RunOutcome silent = runMinimumCut(host, Metric::Weights);
  ASSERT_TRUE(silent.ran);

  RecordingProgress progress;
  ASSERT_TRUE(runRecorded(host, progress));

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
    {"SeventhsTakeTheRationalEngine", twoK4(1.0 / 7, 2), "lightest phase so far 0.285714285714286"},
    {"NearTiesTakeTheGeneralEngine", twoK4(1 + 4e-10, 2), "lightest phase so far 2.0000000008"},
};
INSTANTIATE_TEST_SUITE_P(Engines, MinimumCutProgress, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The warning the plugin leaves as its last comment when the tie rule ordered two unequal sums
// against their values, and only then: never on weights the rule orders as their exact sums.
struct WarningCase {
  const char* name;
  CutGraph graph;
  bool warns;
};

std::ostream& operator<<(std::ostream& out, const WarningCase& c) {
  return out << c.name;
}

const double UNIT30 = 1.0 / (1u << 30);

const WarningCase WARNING_CASES[] = {
    // Node 0 is taken first; then 1 goes before 2 by number, though 2 is heavier. The answer
    // (9e-10) is 900 times the lightest cut (1e-12).
    {"TinyWeights", {3, {{0, 1, 1e-12}, {0, 2, 9e-10}}}, true},
    {"SumsWithinTheTolerance", {3, {{0, 1, 1.0000000004}, {0, 2, 1.0000000009}}}, true},
    {"UnitsBelowTheTolerance", {3, {{0, 1, 1}, {0, 2, 1 + UNIT30}}}, true},
    // The same near tie, but the node first by number is also the heavier.
    {"NearTieTheValuesAgreeWith", {3, {{0, 1, 1.0000000009}, {0, 2, 1.0000000004}}}, false},
    {"Integers", twoK4(1, 2), false},
    {"Eighths", twoK4(1.0 / 8, 3), false},
    {"Sevenths", twoK4(1.0 / 7, 2), false},
    {"Tenths", twoK4(0.1, 2), false},
    // Sums of tenths that round (0.1 + 0.2 against 0.3) are equal sums to the rational path.
    {"TenthsThatRound", {4, {{0, 1, 0.1}, {0, 2, 0.1}, {1, 3, 0.2}, {2, 3, 0.3}, {0, 3, 0.1}}},
     false},
    {"BridgeOfOne", twoK4(1, 1), false},
};

class MinimumCutWarning : public ::testing::TestWithParam<WarningCase> {};

TEST_P(MinimumCutWarning, OnlyWhereTheRuleDecidedAgainstTheSums) {
  const WarningCase& c = GetParam();
  HostGraph host(c.graph);
  const RunOutcome silent = runMinimumCut(host, Metric::Weights);
  ASSERT_TRUE(silent.ran);

  RecordingProgress progress;
  ASSERT_TRUE(runRecorded(host, progress));
  EXPECT_EQ(readSelection(host), silent.selected) << "the warning changed the selection";
  const std::string mark = "warning: ";
  EXPECT_EQ(progress.comment.compare(0, mark.size(), mark) == 0, c.warns) << progress.comment;
  if (c.warns) {
    EXPECT_NE(progress.comment.find("within 1e-9"), std::string::npos) << progress.comment;
    EXPECT_NE(progress.comment.find("Fast Minimum Cut compares exactly"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Weights, MinimumCutWarning, ::testing::ValuesIn(WARNING_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Weights of 1e-12 to 1e-9, where every sum is within the tolerance of the others: many answers
// are heavier than the lightest cut, and every one of them is warned of.
TEST(MinimumCutWarning, ComesWithEveryHeavierAnswerOnTinyWeights) {
  unsigned heavier = 0;
  for (unsigned seed = 1; seed <= 400; ++seed) {
    std::mt19937 random(seed);
    CutGraph g{3 + seed % 7, {}};
    for (unsigned v = 1; v < g.nodeCount; ++v)
      g.edges.push_back({static_cast<unsigned>(random() % v), v, (1 + random() % 1000) * 1e-12});
    for (unsigned extra = 0; extra < g.nodeCount; ++extra)
      g.edges.push_back({static_cast<unsigned>(random() % g.nodeCount),
                         static_cast<unsigned>(random() % g.nodeCount),
                         (1 + random() % 1000) * 1e-12});
    HostGraph host(g);
    RecordingProgress progress;
    ASSERT_TRUE(runRecorded(host, progress));
    const std::optional<std::vector<bool>> side =
        partitionOfSelection(g, readSelection(host), nullptr);
    ASSERT_TRUE(side) << g;
    const double lightest = lightestPartitionByEnumeration(g).weight;
    if (crossingWeight(g, *side) > lightest * (1 + 1e-12)) {
      ++heavier;
      EXPECT_EQ(progress.comment.rfind("warning: ", 0), 0u) << "not warned of, seed " << seed;
    }
  }
  EXPECT_GT(heavier, 0u) << "no answer was heavier: the test checks less than its name says";
}

// The graphs of the test data, whose weights are integers: never a warning.
TEST(MinimumCutWarning, NeverOnTheTestData) {
  for (const char* file :
       {"bgl_prgen_20_70_2.txt", "bgl_prgen_50_40_2.txt", "bgl_prgen_50_70_2.txt"}) {
    const DataFile data = readDataFile(dataPath(file));
    HostGraph host(data.graph);
    RecordingProgress progress;
    ASSERT_TRUE(runRecorded(host, progress)) << file;
    EXPECT_EQ(progress.comment.rfind("warning: ", 0), std::string::npos) << file;
  }
}

// Answers false from its stopAt-th call on (0: never), keeping the step of every call.
class StoppingProgress : public ksn::PluginProgress {
 public:
  explicit StoppingProgress(std::size_t stopAt) : stopAt(stopAt) {}
  bool progress(unsigned long step, unsigned long) override {
    steps.push_back(step);
    return stopAt == 0 || steps.size() < stopAt;
  }
  void setComment(const std::string&) override {}

  std::size_t stopAt;
  std::vector<unsigned long> steps;
};

struct StopOutcome {
  bool ran;
  std::vector<bool> selected;
};

// As runMinimumCut, with progress as the context's sink: every edge true first, so that the run
// must clear what it does not select.
StopOutcome runWithProgress(HostGraph& host, ksn::PluginProgress& progress) {
  for (const ksn::edge e : host.edges) host.result->setEdgeValue(e, true);
  ksn::DataSet dataSet = dataSetFor(host, Metric::Weights);
  ksn::AlgorithmContext context(host.graph.get(), &dataSet, &progress);
  std::unique_ptr<ksn::BooleanAlgorithm> plugin = createMinimumCut(&context);
  EXPECT_NE(plugin, nullptr);
  if (plugin == nullptr) return {false, {}};
  const bool ran = plugin->run();
  return {ran, readSelection(host)};
}

// The complete graph on n nodes with `copies` parallel edges between every two, each weighing
// `weight`: a phase of either engine looks at n (n - 1) edge ends, of the general engine at
// copies times as many, more than a stop may wait for when they are many.
CutGraph complete(unsigned n, unsigned copies, double weight) {
  CutGraph g{n, {}};
  for (unsigned copy = 0; copy < copies; ++copy)
    for (unsigned a = 0; a < n; ++a)
      for (unsigned b = a + 1; b < n; ++b) g.edges.push_back({a, b, weight});
  return g;
}

struct StopCase {
  const char* name;
  CutGraph graph;
  std::size_t stopAt;            // the call that says stop
  unsigned long stepOfLastCall;  // what that call was told: phases done by then
};

std::ostream& operator<<(std::ostream& out, const StopCase& c) {
  return out << c.name;
}

class MinimumCutStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(MinimumCutStop, StopsAtOnceWithNothingSelected) {
  const StopCase& c = GetParam();
  HostGraph host(c.graph);
  StoppingProgress progress(c.stopAt);
  const StopOutcome outcome = runWithProgress(host, progress);

  EXPECT_FALSE(outcome.ran) << "a run that was asked to stop answered true";
  EXPECT_EQ(selectedIndexes(outcome.selected), std::vector<unsigned>{})
      << "a stopped run left a selection";
  // Nothing more is asked once the sink said stop: the phases ended there.
  ASSERT_EQ(progress.steps.size(), c.stopAt);
  EXPECT_EQ(progress.steps.back(), c.stepOfLastCall);
}

const StopCase STOP_CASES[] = {
    {"ExactEngineAtTheFirstPhase", twoK4(1, 2), 1, 1},
    {"ExactEngineAtTheThirdPhase", twoK4(1, 5), 3, 3},
    {"RationalEngineAtTheFirstPhase", twoK4(1.0 / 7, 2), 1, 1},
    // Every node of a complete graph is a lightest cut: no early stop before the fifth phase.
    {"RationalEngineAtTheFifthPhase", complete(12, 1, 1.0 / 7), 5, 5},
    {"GeneralEngineAtTheFifthPhase", twoK4(1 + 4e-10, 2), 5, 5},
    // Asked before any phase is over: inside the certificate's first round on the exact path,
    // inside the first phase on the general and the rational ones.
    {"ExactEngineInsideALongRound", complete(800, 1, 1), 1, 0},
    {"GeneralEngineInsideALongPhase", complete(20, 1600, 1 + 4e-10), 1, 0},
    {"RationalEngineInsideALongPhase", complete(800, 1, 1.0 / 7), 1, 0},
};
INSTANTIATE_TEST_SUITE_P(Engines, MinimumCutStop, ::testing::ValuesIn(STOP_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// A sink that is asked inside long phases, and never says stop, leaves the answer as it is
// without one.
TEST(MinimumCutStop, ASinkThatNeverStopsChangesNothingOnLongPhases) {
  for (const CutGraph& long_ :
       {complete(800, 1, 1), complete(20, 1600, 1 + 4e-10), complete(800, 1, 1.0 / 7)}) {
    CutGraph g = long_;
    g.edges[0].w /= 2;  // one lighter edge, so that a lightest cut is node 0 or 1 alone
    HostGraph host(g);
    const RunOutcome silent = runMinimumCut(host, Metric::Weights);
    ASSERT_TRUE(silent.ran);

    StoppingProgress progress(0);
    const StopOutcome outcome = runWithProgress(host, progress);
    EXPECT_TRUE(outcome.ran);
    EXPECT_EQ(outcome.selected, silent.selected) << g.nodeCount << " nodes";
    ASSERT_FALSE(progress.steps.empty());
    EXPECT_TRUE(std::is_sorted(progress.steps.begin(), progress.steps.end()));
    EXPECT_EQ(progress.steps.front(), 0u) << "no question was asked inside the first phase";
  }
}

}  // namespace
}  // namespace mincut
