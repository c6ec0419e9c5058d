// Graphs whose number of minimum cuts is known: a cycle has n(n-1)/2 (every pair of its edges), a
// tree n - 1, a complete graph n (its nodes alone), a ring of k cliques k(k-1)/2, a circular
// ladder of k >= 4 rungs 2k (its nodes alone); shapes past the brute force's reach.
#include <functional>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "CactusCheck.h"
#include "CutOracle.h"
#include "PluginHarness.h"

namespace allcuts_test {
namespace {

using mincut::CutGraph;

CutGraph cycle(unsigned n, double w = 1) {
  CutGraph g{n, {}};
  for (unsigned i = 0; i < n; ++i) g.edges.push_back({i, (i + 1) % n, w});
  return g;
}

CutGraph randomTree(unsigned n, unsigned seed) {
  std::mt19937 random(seed);
  CutGraph g{n, {}};
  for (unsigned i = 1; i < n; ++i) g.edges.push_back({static_cast<unsigned>(random() % i), i, 1});
  return g;
}

CutGraph complete(unsigned n) {
  CutGraph g{n, {}};
  for (unsigned i = 0; i < n; ++i)
    for (unsigned j = i + 1; j < n; ++j) g.edges.push_back({i, j, 1});
  return g;
}

// k cliques of size s, clique i's node 0 joined to clique i+1's node 1.
CutGraph ringOfCliques(unsigned k, unsigned s) {
  CutGraph g{k * s, {}};
  for (unsigned c = 0; c < k; ++c) {
    for (unsigned i = 0; i < s; ++i)
      for (unsigned j = i + 1; j < s; ++j) g.edges.push_back({c * s + i, c * s + j, 1});
    g.edges.push_back({c * s, ((c + 1) % k) * s + 1, 1});
  }
  return g;
}

CutGraph circularLadder(unsigned k) {
  CutGraph g{2 * k, {}};
  for (unsigned i = 0; i < k; ++i) {
    g.edges.push_back({i, (i + 1) % k, 1});
    g.edges.push_back({k + i, k + (i + 1) % k, 1});
    g.edges.push_back({i, k + i, 1});
  }
  return g;
}

struct Known {
  std::string name;
  CutGraph graph;
  unsigned long long count;
  double weight;
};

void PrintTo(const Known& known, std::ostream* out) {
  *out << known.name;
}

std::vector<Known> knownGraphs() {
  std::vector<Known> cases;
  for (const unsigned n : {3u, 4u, 5u, 9u, 40u, 1000u})
    cases.push_back({"cycle" + std::to_string(n), cycle(n), n * (n - 1ull) / 2, 2});
  cases.push_back({"cycle_of_halves", cycle(30, 0.5), 435, 1});
  for (const unsigned n : {2u, 3u, 10u, 200u})
    cases.push_back({"tree" + std::to_string(n), randomTree(n, n), n - 1ull, 1});
  for (const unsigned n : {4u, 5u, 8u, 30u})
    cases.push_back({"complete" + std::to_string(n), complete(n), n, n - 1.0});
  for (const unsigned k : {3u, 4u, 7u, 30u})
    cases.push_back({"ring_of_" + std::to_string(k) + "_cliques", ringOfCliques(k, 5),
                     k * (k - 1ull) / 2, 2});
  for (const unsigned k : {4u, 5u, 12u, 100u})
    cases.push_back({"circular_ladder" + std::to_string(k), circularLadder(k), 2ull * k, 3});
  return cases;
}

class AllMinimumCutsKnownCounts : public ::testing::TestWithParam<Known> {};

TEST_P(AllMinimumCutsKnownCounts, CountsEveryCutOnce) {
  const Known& known = GetParam();
  mincut::HostGraph host(known.graph);
  const AllRun all = runAllMinimumCuts(host, mincut::Metric::Weights);
  ASSERT_TRUE(all.ran);
  EXPECT_EQ(all.cactus.count, std::to_string(known.count));
  EXPECT_EQ(all.cactus.weight, known.weight);
  if (known.graph.nodeCount <= 32) {  // the sides are 32-bit sets
    const CactusCuts cuts = cutsOfCactus(all.cactus, host);
    EXPECT_EQ(cuts.problem, "");
    EXPECT_EQ(cuts.cuts.size(), known.count);
  }
  // The selection is every edge whose ends the cactus keeps apart.
  for (std::size_t i = 0; i < host.edges.size(); ++i) {
    const auto& e = known.graph.edges[i];
    EXPECT_EQ(all.selected[i], all.cactus.nodeOf[host.nodes[e.u].id] !=
                                   all.cactus.nodeOf[host.nodes[e.v].id]);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, AllMinimumCutsKnownCounts, ::testing::ValuesIn(knownGraphs()),
                         [](const ::testing::TestParamInfo<Known>& info) { return info.param.name; });

}  // namespace
}  // namespace allcuts_test
