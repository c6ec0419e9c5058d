// All Minimum Cuts on the shapes of the exact plugins' differential tests: cycles (n(n-1)/2
// minimum cuts), ladders, tori, 4-regular blocks in a ring, cliques joined by few edges, stars,
// trees. Up to 14 nodes its count, cactus and selection against every bipartition; on hundreds
// of nodes its weight against the least maximum flow and its selection against the edges whose
// ends have a maximum flow of that weight (exactly the edges some minimum cut crosses).
//
// KESTRIN_DIFFERENTIAL_SEEDS=N in the environment runs N seeds per family.
#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CactusCheck.h"
#include "CactusSolver.h"
#include "CutFamilies.h"
#include "CutOracle.h"
#include "PluginHarness.h"

namespace allcuts_test {
namespace {

using mincut::CutGraph;
using mincut::Shape;
using mincut::WeightKind;

unsigned seedsOr(unsigned fallback) {
  const char* text = std::getenv("KESTRIN_DIFFERENTIAL_SEEDS");
  if (text == nullptr) return fallback;
  const long value = std::strtol(text, nullptr, 10);
  return value > 0 ? unsigned(value) : fallback;
}

struct Family {
  Shape shape;
  WeightKind weights;
  unsigned minNodes;
  unsigned maxNodes;
};

std::string nameOf(const Family& f) {
  return std::string(mincut::shapeName(f.shape)) + "_" + mincut::weightKindName(f.weights) + "_" +
         std::to_string(f.maxNodes);
}

class AllMinimumCutsOfSmallGraphs : public ::testing::TestWithParam<Family> {};
class AllMinimumCutsOfLargerGraphs : public ::testing::TestWithParam<Family> {};

TEST_P(AllMinimumCutsOfSmallGraphs, GiveEveryLightestBipartition) {
  const Family& family = GetParam();
  const unsigned seeds = seedsOr(10);
  for (unsigned seed = 1; seed <= seeds; ++seed) {
    const unsigned size = family.minNodes + seed % (family.maxNodes - family.minNodes + 1);
    const CutGraph graph = mincut::drawShape(family.shape, size, family.weights, seed);
    if (graph.nodeCount < 2 || graph.nodeCount > 14 || !mincut::isConnected(graph)) continue;
    std::ostringstream where;
    where << "seed " << seed << ": " << graph;
    SCOPED_TRACE(where.str());
    mincut::HostGraph host(graph, seed % 2 == 0, seed);
    const AllRun all = runAllMinimumCuts(host, mincut::Metric::Weights, 1 + seed % 8);
    ASSERT_TRUE(all.ran);
    ASSERT_TRUE(all.cactus.complete);
    expectEveryLightestBipartition(all, graph, host);
  }
}

TEST_P(AllMinimumCutsOfLargerGraphs, AgreeWithMaximumFlows) {
  const Family& family = GetParam();
  const unsigned seeds = seedsOr(2);
  for (unsigned seed = 1; seed <= seeds; ++seed) {
    const CutGraph graph = mincut::drawShape(family.shape, family.maxNodes, family.weights, seed);
    if (!mincut::isConnected(graph)) continue;
    SCOPED_TRACE(::testing::Message() << "seed " << seed << ", " << graph.nodeCount << " nodes, "
                                      << graph.edges.size() << " edges");
    const std::int64_t lambda = mincut::lightestCutByMaxFlows(graph);
    mincut::HostGraph host(graph, seed % 2 == 0, seed);
    const AllRun all = runAllMinimumCuts(host, mincut::Metric::Weights, 1 + seed % 8);
    ASSERT_TRUE(all.ran);
    ASSERT_TRUE(all.cactus.complete);
    EXPECT_TRUE(all.cactus.exact);
    EXPECT_EQ(all.cactus.weight, double(lambda));
    EXPECT_EQ(all.selected, mincut::edgesOnSomeLightestCut(graph, lambda))
        << "selected " << mincut::selectedIndexes(all.selected).size() << " edges";
    if (family.shape == Shape::Cycle && family.weights == WeightKind::Unit) {
      const unsigned long long n = graph.nodeCount;
      EXPECT_EQ(all.cactus.count, std::to_string(n * (n - 1) / 2));
    }
  }
}

std::vector<Family> smallFamilies() {
  std::vector<Family> out;
  const WeightKind kinds[] = {WeightKind::Unit, WeightKind::SmallIntegers, WeightKind::Decimals,
                              WeightKind::Integers};
  const Shape shapes[] = {Shape::RandomMultigraph, Shape::Cycle,          Shape::Ladder,
                          Shape::CircularLadder,   Shape::Torus,          Shape::Random4Regular,
                          Shape::TreePlusEdge,     Shape::Star,           Shape::TwoCliquesFewEdges,
                          Shape::RingOfCliques,    Shape::RingOf4RegularBlocks};
  for (const Shape shape : shapes)
    for (const WeightKind kind : kinds)
      if (!(shape == Shape::Random4Regular && kind == WeightKind::Unit)) out.push_back({shape, kind, 3, 13});
  return out;
}

std::vector<Family> largerFamilies() {
  return {
      {Shape::Cycle, WeightKind::Unit, 300, 300},
      {Shape::CircularLadder, WeightKind::Unit, 400, 400},
      {Shape::Torus, WeightKind::Unit, 400, 400},
      {Shape::Random4Regular, WeightKind::Unit, 400, 400},
      // Seed 3 (KESTRIN_DIFFERENTIAL_SEEDS=3) gave the fixture ThrowsOnACycleNode below.
      {Shape::RingOf4RegularBlocks, WeightKind::Unit, 400, 400},
      {Shape::RingOf4RegularBlocks, WeightKind::SmallIntegers, 300, 300},
      {Shape::TwoToriByTwoEdges, WeightKind::Unit, 400, 400},
      {Shape::TreePlusEdge, WeightKind::Unit, 400, 400},
      {Shape::RingOfCliques, WeightKind::Unit, 200, 200},
      {Shape::RandomMultigraph, WeightKind::Integers, 300, 300},
  };
}

std::string testName(const ::testing::TestParamInfo<Family>& info) {
  return nameOf(info.param);
}

INSTANTIATE_TEST_SUITE_P(Shapes, AllMinimumCutsOfSmallGraphs, ::testing::ValuesIn(smallFamilies()),
                         testName);
INSTANTIATE_TEST_SUITE_P(Shapes, AllMinimumCutsOfLargerGraphs,
                         ::testing::ValuesIn(largerFamilies()), testName);

// The family whose seed 7 met the fault of the fixture MissesACut below (one of 19 cuts missed).
INSTANTIATE_TEST_SUITE_P(FaultySeeds, AllMinimumCutsOfSmallGraphs,
                         ::testing::Values(Family{Shape::Random4Regular, WeightKind::Unit, 3, 13}),
                         testName);

// Graphs the randomized families found, cut down to the fewest nodes and edges that keep the
// fault, every edge weighing 1. The reductions (leaves, cycle nodes) must give the cactus that
// every node's own flow gives.
struct Fixture {
  const char* name;
  std::uint32_t nodes;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
};

// Shown by its name: printed byte by byte, as GoogleTest prints a type it does not know, the
// padding after `nodes` would be read unset (valgrind reports it in every test of the program).
void PrintTo(const Fixture& fixture, std::ostream* out) { *out << fixture.name; }

// 3 cuts of weight 2; undoing a cycle node threw "a cycle node's neighbours are not adjacent"
// (through the plugin's run, to the host) until lambda was bounded by the scan's prefix cuts.
const std::vector<Fixture>& fixedFixtures() {
  static const std::vector<Fixture> all{
      {"ThrowsOnACycleNode",
       9,
       {{3, 4}, {2, 4}, {7, 4}, {8, 7}, {2, 8}, {3, 7}, {4, 8}, {2, 3},
        {6, 1}, {5, 1}, {6, 5}, {5, 6}, {5, 1}, {0, 4}, {7, 6}, {1, 0}}},
  };
  return all;
}

// A 4-regular multigraph of 8 nodes with 14 cuts of weight 4, whose cycle {0} [2 5] [4 7]
// [1 3 6] the reductions' cactus had as a triangle of {0}, [2 5] and an empty node on two more
// triangles: the cut {2 4 5 7} was missed and the count was 13, until an empty node of three
// blocks with two cycles among them was made a triangle when gluing.
const std::vector<Fixture>& faultyFixtures() {
  static const std::vector<Fixture> all{
      {"MissesACut",
       8,
       {{2, 7}, {2, 5}, {1, 7}, {4, 5}, {3, 1}, {6, 0}, {5, 0}, {5, 2},
        {3, 4}, {6, 3}, {7, 4}, {3, 6}, {6, 1}, {1, 0}, {4, 7}, {0, 2}}},
  };
  return all;
}

class AllMinimumCutsFixture : public ::testing::TestWithParam<Fixture> {};

TEST_P(AllMinimumCutsFixture, ReductionsKeepEveryCut) {
  const Fixture& f = GetParam();
  CutGraph graph{f.nodes, {}};
  std::vector<std::uint32_t> source, target;
  for (const auto& [u, v] : f.edges) {
    graph.edges.push_back({u, v, 1.0});
    source.push_back(u);
    target.push_back(v);
  }
  const std::vector<allcuts::Weight> weight(source.size(), allcuts::Weight(1));
  const BruteForce brute = bruteForce(graph);
  allcuts::SolveOptions flowsOnly;
  flowsOnly.reductions = false;
  EXPECT_EQ(allcuts::allMinimumCuts(f.nodes, source, target, weight, flowsOnly).count,
            std::to_string(brute.cuts.size()));
  allcuts::Cactus reduced;
  ASSERT_NO_THROW(reduced = allcuts::allMinimumCuts(f.nodes, source, target, weight));
  EXPECT_EQ(reduced.count, std::to_string(brute.cuts.size()));
}

// The same fixtures with their nodes renumbered and their edges reordered (MissesACut failed on
// about one numbering in 70): count, cactus cuts and selection through the plugin, against every
// bipartition. KESTRIN_DIFFERENTIAL_SEEDS=N runs N numberings.
TEST_P(AllMinimumCutsFixture, EveryNumberingKeepsEveryCut) {
  const Fixture& f = GetParam();
  const unsigned numberings = seedsOr(300);
  for (unsigned seed = 1; seed <= numberings; ++seed) {
    std::mt19937 random(seed);
    std::vector<std::uint32_t> name(f.nodes);
    std::iota(name.begin(), name.end(), 0u);
    std::shuffle(name.begin(), name.end(), random);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges = f.edges;
    std::shuffle(edges.begin(), edges.end(), random);
    CutGraph graph{f.nodes, {}};
    for (const auto& [u, v] : edges) graph.edges.push_back({name[u], name[v], 1.0});
    SCOPED_TRACE(::testing::Message() << "numbering " << seed << ": " << graph);
    mincut::HostGraph host(graph, seed % 2 == 0, seed);
    const AllRun all = runAllMinimumCuts(host, mincut::Metric::Weights, 1);
    ASSERT_TRUE(all.ran);
    const BruteForce brute = bruteForce(graph);
    EXPECT_EQ(all.cactus.count, std::to_string(brute.cuts.size()));
    EXPECT_EQ(all.selected, brute.crossingSome);
    const CactusCuts cuts = cutsOfCactus(all.cactus, host);
    EXPECT_EQ(cuts.problem, "");
    EXPECT_EQ(cuts.cuts, brute.cuts) << "the cactus stands for other cuts";
    if (::testing::Test::HasFailure()) break;
  }
}

std::string fixtureName(const ::testing::TestParamInfo<Fixture>& info) {
  return std::string(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Found, AllMinimumCutsFixture, ::testing::ValuesIn(fixedFixtures()),
                         fixtureName);
INSTANTIATE_TEST_SUITE_P(FoundAndFixed, AllMinimumCutsFixture,
                         ::testing::ValuesIn(faultyFixtures()), fixtureName);

}  // namespace
}  // namespace allcuts_test
