// Which of the plugin's two engines a run takes, read from its "engine report": the exact one only
// where every sum the phases form is exact (weights in units of 2^-k, k <= 29, totalling at most
// 2^53), the general one everywhere else; and the exact one's early stop, on graphs where the
// reference's selection is also checked. Without these, the identity tests could pass with one
// engine never running, or with the early stop never taken.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <kestrin/DataSet.h>
#include <kestrin/PluginContext.h>

#include "CutOracle.h"
#include "PluginHarness.h"
#include "RandomMultigraph.h"
#include "ReferenceMinimumCut.h"

namespace mincut {
namespace {

struct Reported {
  RunOutcome outcome;
  std::string report;
};

Reported runReporting(HostGraph& host, Metric metric) {
  ksn::DataSet dataSet = dataSetFor(host, metric);
  std::string report = "(nothing written)";
  dataSet.set("engine report", &report);
  ksn::AlgorithmContext context(host.graph.get(), &dataSet);
  Reported r;
  const std::unique_ptr<ksn::BooleanAlgorithm> algorithm = createMinimumCut(&context);
  if (algorithm == nullptr) return r;
  r.outcome.ran = algorithm->run();
  r.outcome.selected = readSelection(host);
  r.report = report;
  return r;
}

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

struct PathCase {
  const char* name;
  std::vector<double> weights;  // of the edges 0-1, 1-2, 2-3, 3-0, 0-2 and the loop 1-1
  Metric metric;
  const char* path;  // "exact", "rational" or "general"
};

void PrintTo(const PathCase& c, std::ostream* out) {
  *out << c.name;
}

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();
const double UNIT29 = std::ldexp(1, -29);
const double UNIT30 = std::ldexp(1, -30);
const double TWO53 = std::ldexp(1, 53);

const PathCase PATH_CASES[] = {
    {"UnitWeightsWithoutMetric", {NaN, NaN, NaN, NaN, NaN, NaN}, Metric::Absent, "exact"},
    {"Integers", {1, 2, 3, 4, 5, 6}, Metric::Weights, "exact"},
    {"ZerosAndIntegers", {0, 2, 0, 4, 0, 6}, Metric::Weights, "exact"},
    {"Halves", {0.5, 1, 1.5, 2, 2.5, 0.5}, Metric::Weights, "exact"},
    {"UnitsOf2ToMinus29", {UNIT29, 3 * UNIT29, 1 + UNIT29, 2, UNIT29, 7}, Metric::Weights, "exact"},
    {"UnitsOf2ToMinus30",
     {UNIT30, 3 * UNIT30, 1 + UNIT30, 2, UNIT30, 7},
     Metric::Weights,
     "general"},
    {"OneUnitOf2ToMinus30", {1, 2, 3, 4, 5 + UNIT30, 6}, Metric::Weights, "general"},
    {"Tenths", {0.1, 0.2, 0.3, 0.4, 0.5, 1}, Metric::Weights, "rational"},
    {"Sevenths", {1 / 7.0, 2 / 7.0, 3 / 7.0, 1, 5 / 7.0, 6 / 7.0}, Metric::Weights, "rational"},
    {"ThirdsAndHalves", {1 / 3.0, 0.5, 2 / 3.0, 1.5, 7 / 3.0, 0}, Metric::Weights, "rational"},
    // The rational path takes units of 1/d for d up to 2^28: 3 * 2^26 is below, 3 * 2^27 above.
    {"UnitOf1Over3Times2To26", {1 / (3 * std::ldexp(1, 26)), 1, 2, 3, 4, 5}, Metric::Weights,
     "rational"},
    {"UnitOf1Over3Times2To27", {1 / (3 * std::ldexp(1, 27)), 1, 2, 3, 4, 5}, Metric::Weights,
     "general"},
    {"NearTies", {1, 1 + 4e-10, 1 + 8e-10, 2, 3, 4}, Metric::Weights, "general"},
    // A self-loop's weight never enters a sum, so whatever it holds the exact engine may run.
    {"LoopOfATenth", {1, 2, 3, 4, 5, 0.1}, Metric::Weights, "exact"},
    {"LoopOfNotANumber", {1, 2, 3, 4, 5, NaN}, Metric::Weights, "exact"},
    {"TotalOf2To53",
     {TWO53 / 4, TWO53 / 4, TWO53 / 4, TWO53 / 8, TWO53 / 8, 1},
     Metric::Weights,
     "exact"},
    {"TotalOf2To53PlusTwo",
     {TWO53 / 4, TWO53 / 4, TWO53 / 4, TWO53 / 8, TWO53 / 8 + 2, 1},
     Metric::Weights,
     "general"},
    {"OneWeightOf2To54", {1, 2, 3, std::ldexp(1, 54), 5, 6}, Metric::Weights, "general"},
    {"NotANumber", {1, 2, NaN, 4, 5, 6}, Metric::Weights, "general"},
    {"Infinite", {1, 2, INF, 4, 5, 6}, Metric::Weights, "general"},
    {"Negative", {1, 2, -3, 4, 5, 6}, Metric::Weights, "general"},
    {"NegativeZero", {1, 2, -0.0, 4, 5, 6}, Metric::Weights, "exact"},
};

class EnginePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(EnginePath, FollowsTheWeights) {
  const PathCase& c = GetParam();
  CutGraph graph{4, {{0, 1, 0}, {1, 2, 0}, {2, 3, 0}, {3, 0, 0}, {0, 2, 0}, {1, 1, 0}}};
  for (std::size_t j = 0; j < graph.edges.size(); ++j) graph.edges[j].w = c.weights[j];
  HostGraph host(graph);
  const Reported run = runReporting(host, c.metric);
  ASSERT_TRUE(run.outcome.ran);
  EXPECT_TRUE(startsWith(run.report, std::string(c.path) + " path")) << run.report;

  HostGraph again(graph);
  for (const ksn::edge e : again.edges) again.result->setEdgeValue(e, true);
  ksn::DataSet dataSet = dataSetFor(again, c.metric);
  ksn::AlgorithmContext context(again.graph.get(), &dataSet);
  reference::ReferenceMinimumCut expected(&context);
  ASSERT_TRUE(expected.run());
  EXPECT_EQ(selectedIndexes(run.outcome.selected), selectedIndexes(readSelection(again)));
}

INSTANTIATE_TEST_SUITE_P(Weights, EnginePath, ::testing::ValuesIn(PATH_CASES),
                         [](const ::testing::TestParamInfo<PathCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(EngineReport, SaysWhyNoPhaseRan) {
  HostGraph apart(CutGraph{4, {{0, 1, 1}, {2, 3, 1}}});
  EXPECT_EQ(runReporting(apart, Metric::Weights).report, "not connected");
  HostGraph single(CutGraph{1, {{0, 0, 1}}});
  EXPECT_EQ(runReporting(single, Metric::Weights).report, "fewer than two nodes");
}

// The exact engine stops at the first phase that weighs as little as the certified lightest cut;
// its selection must still be the reference's, which runs every phase.
TEST(EarlyStop, KeepsTheReferencesSelection) {
  const Family family{"Medium", 150, 300, 12, 10, 2, Weights::Integers, Metric::Weights, true, 0};
  unsigned stopped = 0;
  for (unsigned seed = 1; seed <= 12; ++seed) {
    const CutGraph drawn = drawGraph(family, 2 * seed - 1);  // odd seeds: connected
    HostGraph host(drawn, family.idGaps, seed);
    const Reported run = runReporting(host, family.metric);
    ASSERT_TRUE(run.outcome.ran);
    ASSERT_TRUE(startsWith(run.report, "exact path")) << run.report;
    if (run.report.find("stopped after phase") != std::string::npos) ++stopped;

    for (const ksn::edge e : host.edges) host.result->setEdgeValue(e, true);
    ksn::DataSet dataSet = dataSetFor(host, family.metric);
    ksn::AlgorithmContext context(host.graph.get(), &dataSet);
    reference::ReferenceMinimumCut expected(&context);
    ASSERT_TRUE(expected.run());
    EXPECT_EQ(selectedIndexes(run.outcome.selected), selectedIndexes(readSelection(host)))
        << "seed " << seed << ", " << run.report;
  }
  EXPECT_GT(stopped, 0u) << "no graph stopped early: the test checks less than its name says";
}

// The phases a report says ran: "... stopped after phase X of ..." or "... all X phases ...".
unsigned phasesRun(const std::string& report) {
  const std::size_t stopped = report.find("stopped after phase ");
  if (stopped != std::string::npos) return std::stoul(report.substr(stopped + 20));
  return std::stoul(report.substr(report.find("all ") + 4));
}

// The rational path runs a phase again on the general path when its certificate fails (sums of
// heavy sevenths round by far more than the tolerance), and stops once no cut left is as light as
// the kept one: either way the selection is the reference's, which runs every phase; graphs of
// both kinds of phase, and runs that stop early, happen here.
// A ring of sevenths (many cuts as light as the lightest: the phases go on long) around a clique
// of heavy sevenths (10^7 / 7 and more: a key of two of them rounds past the certificate's bound),
// with chords drawn by seed: the clique's phases run again on the general path, the rest stay
// certified.
CutGraph ringAroundHeavyClique(unsigned seed) {
  std::mt19937 random(seed);
  const unsigned n = 40 + seed % 20;
  CutGraph g{n, {}};
  for (unsigned v = 0; v < n; ++v) g.edges.push_back({v, (v + 1) % n, (1 + random() % 2) / 7.0});
  for (unsigned a = 0; a < 5; ++a)
    for (unsigned b = a + 1; b < 5; ++b)
      g.edges.push_back({a, b, (10000000 + random() % 1000) / 7.0});
  for (unsigned chord = 0; chord < n / 10; ++chord)
    g.edges.push_back({static_cast<unsigned>(random() % n), static_cast<unsigned>(random() % n),
                       (3 + random() % 5) / 7.0});
  return g;
}

// A complete graph of sevenths plus a perfect matching drawn by seed: every node weighs the same,
// so a cut as light as the lightest is left for many phases, and the frontier of a phase soon
// holds every node (the phases that start every node in the heap, and every 16th that starts
// them in the pool).
CutGraph regularAndDense(unsigned seed) {
  std::mt19937 random(seed);
  const unsigned n = 2 * (20 + seed % 10);
  CutGraph g{n, {}};
  for (unsigned a = 0; a < n; ++a)
    for (unsigned b = a + 1; b < n; ++b) g.edges.push_back({a, b, 1 / 7.0});
  std::vector<unsigned> order(n);
  for (unsigned v = 0; v < n; ++v) order[v] = v;
  std::shuffle(order.begin(), order.end(), random);
  for (unsigned v = 0; v < n; v += 2) g.edges.push_back({order[v], order[v + 1], 2 / 7.0});
  return g;
}

// Random graphs of heavy sevenths, the ring and the dense regular graphs: certified phases,
// phases run again on the general path, runs that stop early and runs that go on long, each
// selecting what the reference selects, which runs every phase.
TEST(RationalPath, CertifiedGeneralAndSkippedPhasesKeepTheReferencesSelection) {
  const Family random{"Random", 30, 80, 10, 30, 2, Weights::HeavySevenths, Metric::Weights, true,
                      0};
  unsigned mixed = 0;
  unsigned stopped = 0;
  unsigned long_ = 0;  // runs of more than 32 phases
  for (unsigned seed = 1; seed <= 60; ++seed) {
    const unsigned kind = seed % 3;
    const CutGraph drawn = kind == 0   ? drawGraph(random, seed)
                           : kind == 1 ? ringAroundHeavyClique(seed)
                                       : regularAndDense(seed);
    HostGraph host(drawn, kind == 0, seed);
    const Reported run = runReporting(host, Metric::Weights);
    ASSERT_TRUE(run.outcome.ran);
    if (run.report == "not connected") continue;
    ASSERT_TRUE(startsWith(run.report, "rational path")) << run.report;
    const std::size_t general = run.report.find(" on the general path");
    ASSERT_NE(general, std::string::npos) << run.report;
    const std::size_t count = run.report.rfind(' ', general - 1) + 1;
    const unsigned generalPhases = std::stoul(run.report.substr(count, general - count));
    if (generalPhases > 0 && generalPhases < phasesRun(run.report)) ++mixed;
    if (run.report.find("stopped after phase") != std::string::npos) ++stopped;
    if (phasesRun(run.report) > 32) ++long_;

    for (const ksn::edge e : host.edges) host.result->setEdgeValue(e, true);
    ksn::DataSet dataSet = dataSetFor(host, Metric::Weights);
    ksn::AlgorithmContext context(host.graph.get(), &dataSet);
    reference::ReferenceMinimumCut expected(&context);
    ASSERT_TRUE(expected.run());
    EXPECT_EQ(selectedIndexes(run.outcome.selected), selectedIndexes(readSelection(host)))
        << "seed " << seed << ", " << run.report << "\n" << drawn;
  }
  EXPECT_GT(mixed, 0u) << "no run mixed certified and general phases";
  EXPECT_GT(stopped, 0u) << "no run stopped early";
  EXPECT_GT(long_, 0u) << "no run went past its 32nd phase";
}

}  // namespace
}  // namespace mincut
