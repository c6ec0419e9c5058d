// The engine with its reductions turned off, so that every cut is found by flows, splits and the
// gluing of the two cactuses (which the reductions otherwise leave little to do on small graphs):
// the same referees as the plugin's tests, on whole weights (eighths scaled by 8).
#include <sstream>

#include <gtest/gtest.h>

#include <kestrin/MinimumCutCactus.h>

#include "CactusCheck.h"
#include "CactusSolver.h"
#include "CutOracle.h"
#include "PluginHarness.h"
#include "RandomMultigraph.h"

namespace allcuts_test {
namespace {

using mincut::CutGraph;

// The engine's cactus in the host's terms, for a graph whose node i is host node id i.
ksn::MinimumCutCactus solveWithoutReductions(const CutGraph& graph) {
  std::vector<std::uint32_t> source, target;
  std::vector<allcuts::Weight> weight;
  for (const mincut::WeightedEdge& e : graph.edges) {
    source.push_back(e.u);
    target.push_back(e.v);
    weight.push_back(static_cast<allcuts::Weight>(e.w));
  }
  allcuts::SolveOptions options;
  options.reductions = false;
  const allcuts::Cactus found =
      allcuts::allMinimumCuts(graph.nodeCount, source, target, weight, options);
  ksn::MinimumCutCactus cactus;
  cactus.connected = found.connected;
  cactus.count = found.count;
  cactus.nodeCount = found.nodeCount;
  cactus.nodeOf.assign(found.nodeOf.begin(), found.nodeOf.end());
  for (const allcuts::Cactus::Edge& e : found.edges) cactus.edges.push_back({e.a, e.b, 0, e.cycle});
  cactus.weight = static_cast<double>(found.lambda);
  return cactus;
}

void checkAgainstBruteForce(const CutGraph& graph) {
  if (graph.nodeCount < 2) return;
  const ksn::MinimumCutCactus cactus = solveWithoutReductions(graph);
  const BruteForce brute = bruteForce(graph);
  EXPECT_EQ(cactus.count, std::to_string(brute.cuts.size()));
  if (!cactus.connected) return;
  EXPECT_EQ(cactus.weight, brute.weight);
  mincut::HostGraph host(graph);
  const CactusCuts cuts = cutsOfCactus(cactus, host);
  EXPECT_EQ(cuts.problem, "");
  EXPECT_EQ(cuts.cuts, brute.cuts);
}

TEST(AllMinimumCutsEngine, SplitsAndGluesEveryFamilyRight) {
  for (const mincut::Family& family : mincut::exactnessFamilies()) {
    if (family.weights == mincut::Weights::Tenths || family.weights == mincut::Weights::NearTies)
      continue;  // not whole in eighths
    for (unsigned seed = 1; seed <= mincut::SEEDS_PER_FAMILY; ++seed) {
      CutGraph graph = mincut::asWeighed(mincut::drawGraph(family, seed), family.metric);
      for (mincut::WeightedEdge& e : graph.edges) e.w *= 8;
      std::ostringstream where;
      where << family.name << " seed " << seed << ": " << graph;
      SCOPED_TRACE(where.str());
      checkAgainstBruteForce(graph);
    }
  }
}

TEST(AllMinimumCutsEngine, SplitsAndGluesCactusShapesRight) {
  for (unsigned seed = 1; seed <= 600; ++seed) {
    const CutGraph graph = drawCactusLike(seed);
    std::ostringstream where;
    where << "seed " << seed << ": " << graph;
    SCOPED_TRACE(where.str());
    checkAgainstBruteForce(graph);
  }
}

}  // namespace
}  // namespace allcuts_test
