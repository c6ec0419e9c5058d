/*
 * Tests the peer solvers against known minimum cuts and against each other, then tests the
 * checking tools themselves. Real peers are held to the known cases, with knownFaults replacing
 * the expected value where a peer is known to differ. The crossCheck test uses stub solvers from
 * fixed() instead, so agreement, disagreement and failure can each be produced on demand. The last
 * test checks that MemoryProbe notices newly touched memory.
 */
#include <gtest/gtest.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/stoer_wagner_min_cut.hpp>

#include <cstring>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "kestrin/bench/CutBenchmark.h"
#include "kestrin/bench/Peers.h"

namespace kestrin::bench {
namespace {

// Wrong answers the peers are known to give, kept here so a peer upgrade that fixes (or
// changes) one shows up as a failing test and the notes in docs/performance.md get updated.
struct KnownFault {
  std::string solver;
  std::string knownCase;
  // The value the peer is expected to return in place of the true minimum.
  double answer;
};
const std::vector<KnownFault> knownFaults{
    {"boost", "two-k4-bridge-6", 9},  // Boost.Graph issue #286
};

TEST(Peers, KnownCasesGiveTheMinimumOrTheKnownFault) {
  for (const Solver& solver : peerSolvers()) {
    for (const KnownCase& known : knownCases()) {
      SCOPED_TRACE(solver.name + " on " + known.instance.name);
      double want = known.minimumCut;
      for (const auto& fault : knownFaults)
        if (fault.solver == solver.name && fault.knownCase == known.instance.name)
          want = fault.answer;
      const auto prepared = solver.prepare(known.instance);
      EXPECT_EQ(prepared->solve(), want);
      // Solving twice catches a solver that alters its prepared graph or weights during the first
      // run.
      EXPECT_EQ(prepared->solve(), want) << "a second solve on the same graph";
    }
  }
}

TEST(Peers, OneCallFunctionsMatchTheirSolvers) {
  const Instance instance = instanceByName("ring-of-cliques-10x10");
  const std::vector<std::pair<std::string, double (*)(const Instance&)>> calls{
      {"boost", boostStoerWagner},
      {"igraph", igraphMincut},
      {"lemon-ni", lemonNagamochiIbaraki},
      {"lemon-ho", lemonHaoOrlin},
  };
  // Solvers and calls are paired by position, so calls must follow the order of peerSolvers(). The
  // size is asserted first to keep the indexing below in range.
  ASSERT_EQ(peerSolvers().size(), calls.size());
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(peerSolvers()[i].name, calls[i].first);
    EXPECT_EQ(calls[i].second(instance), peerSolvers()[i].prepare(instance)->solve())
        << calls[i].first;
  }
}

TEST(Peers, AgreeOnTheSmokeSuite) {
  for (const Instance& instance : smokeSuite()) {
    std::ostringstream log;
    EXPECT_TRUE(crossCheck(instance, peerSolvers(), log)) << log.str();
  }
}

// Why the Boost peer drops self-loops before building its graph.
TEST(Peers, BoostItselfCountsSelfLoopsIntoTheCut) {
  using Graph =
      boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                            boost::property<boost::edge_weight_t, double>>;
  // Index 2 depends on the order of knownCases(), so the name is asserted before the numbers are
  // compared.
  const Instance triangle = knownCases()[2].instance;
  ASSERT_EQ(triangle.name, "triangle-with-loops");
  Graph raw(triangle.edges.begin(), triangle.edges.end(), triangle.weights.begin(),
            triangle.nodeCount);
  // The raw graph keeps its loops and the answer comes out 200 too high: 211 against the 11 that
  // the peer returns once they are dropped.
  EXPECT_EQ(boost::stoer_wagner_min_cut(raw, boost::get(boost::edge_weight, raw)), 211);
  EXPECT_EQ(boostStoerWagner(triangle), 11);
}

TEST(Peers, LemonRefusesWeightsItWouldHaveToRound) {
  Instance fractional;
  fractional.name = "fractional";
  fractional.nodeCount = 3;
  fractional.edges = {{0, 1}, {1, 2}};
  fractional.weights = {1.5, 4};
  // On the path 0-1-2 the cheapest cut separates node 0 and costs 1.5. A solver that rounded its
  // weights would answer with a whole number.
  EXPECT_EQ(boostStoerWagner(fractional), 1.5);
  EXPECT_EQ(igraphMincut(fractional), 1.5);
  // 1.5 differs from its floor of 1, so integerWeights throws while the solver is still being
  // prepared.
  EXPECT_THROW(lemonNagamochiIbaraki(fractional), std::runtime_error);
  EXPECT_THROW(lemonHaoOrlin(fractional), std::runtime_error);
}

// A solver that answers a fixed value, or throws when given none.
Solver fixed(const std::string& name, std::optional<double> answer) {
  struct Fixed final : PreparedCut {
    std::optional<double> answer;
    double solve() override {
      if (!answer) throw std::runtime_error("no answer");
      return *answer;
    }
  };
  // The answer is captured by value because the returned solver outlives this call. Each prepare
  // makes its own Fixed, and an empty answer throws only in solve(), not in prepare.
  return {name, "test double", [answer](const Instance&) {
            auto p = std::make_unique<Fixed>();
            p->answer = answer;
            return p;
          }};
}

TEST(CrossCheck, ReportsEveryDisagreementAndNeverAdjusts) {
  const Instance instance = knownCases()[0].instance;
  struct Case {
    std::string label;
    std::vector<std::optional<double>> answers;  // of solvers "a", "b"; empty means it throws
    std::optional<double> expected;
    std::string line;  // the disagreement line; empty when they agree
  };
  const std::vector<Case> cases{
      {"all equal", {6, 6}, std::nullopt, ""},
      {"all equal to the expected", {6, 6}, 6.0, ""},
      {"one differs", {6, 7}, std::nullopt, "disagreement: two-k4-bridge-6: a=6 b=7"},
      {"all differ from the expected",
       {7, 7},
       6.0,
       "disagreement: two-k4-bridge-6: expected=6 a=7 b=7"},
      {"one throws", {6, std::nullopt}, std::nullopt, "disagreement: two-k4-bridge-6: a=6 b=error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::vector<Solver> solvers{fixed("a", c.answers[0]), fixed("b", c.answers[1])};
    std::ostringstream log;
    std::vector<CheckResult> results;
    // crossCheck must return true exactly when no disagreement line is due. For answers 6 and 7 it
    // returns false, yet the results below must still hold 6 and 7 as given, and a solver that
    // threw must have no weight and a non-empty error.
    EXPECT_EQ(crossCheck(instance, solvers, log, c.expected, &results), c.line.empty());
    ASSERT_EQ(results.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(results[i].solver, solvers[i].name);
      EXPECT_EQ(results[i].weight, c.answers[i]);
      EXPECT_EQ(results[i].error.empty(), c.answers[i].has_value());
    }
    // The newline is part of the search, so text added after the last solver's answer would fail
    // the test.
    if (c.line.empty())
      EXPECT_EQ(log.str().find("disagreement:"), std::string::npos) << log.str();
    else
      EXPECT_NE(log.str().find(c.line + "\n"), std::string::npos) << log.str();
  }
}

TEST(MemoryProbe, SeesMemoryTouchedAfterIt) {
  const MemoryProbe probe;
  if (!probe.exact()) GTEST_SKIP() << "this kernel does not let a process reset its peak RSS";
  constexpr size_t size = 64u << 20;
  auto block = std::make_unique<char[]>(size);
  // Writing to the whole block makes its pages resident; memory that is only reserved need not
  // show up in the RSS.
  std::memset(block.get(), 1, size);
  // The block is 64 MiB, or 67,108,864 bytes. The upper bound of twice that leaves room for other
  // allocations but catches a figure in the wrong unit or one that includes a large earlier peak.
  EXPECT_GE(probe.peakDeltaBytes(), size);
  EXPECT_LT(probe.peakDeltaBytes(), 2 * size);
}

}  // namespace
}  // namespace kestrin::bench
