#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>

#include "CutOracle.h"
#include "kestrin/bench/Instance.h"

namespace kestrin::bench {
namespace {

// The edge total counts every list entry, loops and repeats included, so for multigraph-2000 the
// 100 loops and 4000 parallels are part of its 20100 edges.
struct Shape {
  uint32_t nodes;
  size_t edges;
  size_t loops;
  size_t parallel;  // edges whose node pair appeared earlier in the list
};

// What each catalogued instance must look like, worked out from its family's definition.
const std::map<std::string, Shape>& shapes() {
  // The counts are left as formulas so they can be checked: a 100x100 grid has 100 lines of 99
  // edges in each of two directions, 19800 in all, and a clique of 20 has 20 * 19 / 2 = 190.
  static const std::map<std::string, Shape> table{
      {"gnm-2000-20000", {2000, 20000, 0, 0}},
      {"gnm-5000-50000", {5000, 50000, 0, 0}},
      {"gnm-10000-100000", {10000, 100000, 0, 0}},
      {"grid-100x100", {10000, 2 * 100 * 99, 0, 0}},
      {"two-clusters-2000", {2000, 2 * 50000 + 3, 0, 0}},
      {"powerlaw-5000", {5000, 10 + 4 * (5000 - 5), 0, 0}},
      {"ring-of-cliques-100x20", {2000, 100 * 190 + 100, 0, 0}},
      {"multigraph-2000", {2000, 20000 + 100, 100, 4000}},
      {"gnm-300-3000", {300, 3000, 0, 0}},
      {"grid-15x15", {225, 2 * 15 * 14, 0, 0}},
      {"two-clusters-200", {200, 2 * 2000 + 3, 0, 0}},
      {"powerlaw-400", {400, 10 + 4 * (400 - 5), 0, 0}},
      {"ring-of-cliques-10x10", {100, 10 * 45 + 10, 0, 0}},
      {"multigraph-200", {200, 2000 + 10, 10, 400}},
  };
  return table;
}

// Equal sizes plus a row found for each instance mean that, with distinct names, no row goes
// unused. An instance added to either suite therefore needs a row in shapes().
TEST(Instances, EveryCataloguedInstanceHasItsShape) {
  std::vector<Instance> all = suite();
  for (auto& i : smokeSuite()) all.push_back(std::move(i));
  ASSERT_EQ(all.size(), shapes().size());

  for (const Instance& instance : all) {
    SCOPED_TRACE(instance.name);
    ASSERT_EQ(shapes().count(instance.name), 1u);
    const Shape& want = shapes().at(instance.name);
    EXPECT_EQ(instance.nodeCount, want.nodes);
    ASSERT_EQ(instance.edges.size(), want.edges);
    ASSERT_EQ(instance.weights.size(), want.edges);
    // A graph in several pieces would have a minimum cut of 0, whatever its weights.
    EXPECT_EQ(componentCount(instance), 1u);

    size_t loops = 0, parallel = 0;
    std::set<std::pair<uint32_t, uint32_t>> seen;
    for (size_t e = 0; e < instance.edges.size(); ++e) {
      auto [u, v] = instance.edges[e];
      ASSERT_LT(u, instance.nodeCount);
      ASSERT_LT(v, instance.nodeCount);
      const double w = instance.weights[e];
      // Whole weights this small add up exactly in a double, so cut weights can be compared with
      // ==. A NaN fails here too, since w >= 1 is then false.
      ASSERT_TRUE(w >= 1 && w <= 100 && w == std::floor(w)) << "weight " << w;
      // Loops leave before the pair check, so a second loop on the same node is not also counted
      // as parallel.
      if (u == v) {
        ++loops;
        continue;
      }
      // Ordering the ends makes 3-5 and 5-3 the same key. The first edge of a pair is not counted:
      // three edges between two nodes give two parallels.
      if (!seen.insert(std::minmax(u, v)).second) ++parallel;
    }
    EXPECT_EQ(loops, want.loops);
    EXPECT_EQ(parallel, want.parallel);
  }
}

// The cycles suite: every node's degree and the lightest cut, worked out from each family.
TEST(Instances, CycleFamiliesHaveTheirDegreesAndCuts) {
  struct Want {
    uint32_t nodes;
    size_t edges;
    double lightestDegree;
    double heaviestDegree;
  };
  const std::map<std::string, Want> table{
      {"cycle-20000", {20000, 20000, 2, 2}},
      {"cycle-1000000", {1000000, 1000000, 2, 2}},
      {"cycle-weighted-1000000", {1000000, 1000000, 2, 200}},
      {"cycle-chords-20000", {20000, 20000 + 1429, 20, 21}},
      {"ladder-10000", {20000, 30000, 3, 3}},
      {"torus-100x100", {10000, 20000, 4, 4}},
      {"regular4-20000", {20000, 40000, 4, 4}},
      {"star-of-cycles-1000x100", {100001, 100000 + 2000, 2, 2000}},
  };
  const auto names = suiteNames("cycles");
  ASSERT_EQ(names.size(), table.size());
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    ASSERT_EQ(table.count(name), 1u);
    const Want& want = table.at(name);
    const Instance instance = instanceByName(name);
    EXPECT_EQ(instance.name, name);
    EXPECT_EQ(instance.nodeCount, want.nodes);
    ASSERT_EQ(instance.edges.size(), want.edges);
    EXPECT_EQ(componentCount(instance), 1u);
    std::vector<double> degree(instance.nodeCount, 0);
    for (size_t e = 0; e < instance.edges.size(); ++e) {
      ASSERT_NE(instance.edges[e].first, instance.edges[e].second);
      degree[instance.edges[e].first] += instance.weights[e];
      degree[instance.edges[e].second] += instance.weights[e];
    }
    const auto [lightest, heaviest] = std::minmax_element(degree.begin(), degree.end());
    if (name == "cycle-weighted-1000000") {
      EXPECT_GE(*lightest, want.lightestDegree);
      EXPECT_LE(*heaviest, want.heaviestDegree);
    } else {
      EXPECT_EQ(*lightest, want.lightestDegree);
      EXPECT_EQ(*heaviest, want.heaviestDegree);
    }
    EXPECT_EQ(fingerprint(instance), fingerprint(instanceByName(name)));
  }
}

// The published figures are only comparable across machines if a name always means the same
// graph, whatever standard library built the generator. A change here is a change of the
// benchmark: update docs/performance.md along with these values.
TEST(Instances, GenerationIsReproducible) {
  const std::map<std::string, uint64_t> expected{
      {"gnm-2000-20000", 0x5eede56a746a3be8ull},         {"gnm-5000-50000", 0xab83ca85445dce68ull},
      {"gnm-10000-100000", 0x4be2e5bad39d99f4ull},       {"grid-100x100", 0xd8de1aa81f99c66eull},
      {"two-clusters-2000", 0x27a7522e71341a3full},      {"powerlaw-5000", 0xd740aaef8dd4831bull},
      {"ring-of-cliques-100x20", 0x5fd422036e4cfe25ull}, {"multigraph-2000", 0x380b17675f6e325cull},
  };
  for (const auto& name : suiteNames("full")) {
    SCOPED_TRACE(name);
    const Instance first = instanceByName(name);
    // Generating twice in one run separates a generator that varies between calls from one that is
    // stable but no longer matches the stored value.
    EXPECT_EQ(fingerprint(first), fingerprint(instanceByName(name)));
    ASSERT_EQ(expected.count(name), 1u);
    EXPECT_EQ(fingerprint(first), expected.at(name));
  }
}

TEST(Instances, DividedBy7VariantIsTheSameGraphWithWeightsOverSeven) {
  const Instance base = instanceByName("multigraph-200");
  const Instance divided = instanceByName("multigraph-200-div7");
  EXPECT_EQ(divided.name, "multigraph-200-div7");
  EXPECT_EQ(divided.nodeCount, base.nodeCount);
  EXPECT_EQ(divided.edges, base.edges);
  ASSERT_EQ(divided.weights.size(), base.weights.size());
  // The comparison is exact, so the variant has to divide by 7 as done here; multiplying by a
  // rounded 1.0 / 7 can differ in the last bit.
  for (size_t e = 0; e < base.weights.size(); ++e)
    EXPECT_EQ(divided.weights[e], base.weights[e] / 7) << "edge " << e;
}

TEST(Instances, SeedsGiveDifferentGraphs) {
  EXPECT_NE(fingerprint(randomConnected(100, 300, 1)), fingerprint(randomConnected(100, 300, 2)));
  EXPECT_NE(fingerprint(grid(10, 10, 1)), fingerprint(grid(10, 10, 2)));
}

// The commented limits are overstepped by exactly one: 10 nodes need 9 edges to be connected and
// have 45 pairs, and two halves of 5 have 25 pairs between them.
TEST(Instances, RejectsImpossibleRequests) {
  EXPECT_THROW(randomConnected(10, 8, 1), std::invalid_argument);   // fewer than n-1 edges
  EXPECT_THROW(randomConnected(10, 46, 1), std::invalid_argument);  // more than n(n-1)/2
  EXPECT_THROW(twoClusters(10, 10, 0, 1), std::invalid_argument);   // no bridge
  EXPECT_THROW(twoClusters(10, 10, 26, 1), std::invalid_argument);  // more than 5 x 5
  EXPECT_THROW(powerLaw(4, 4, 1), std::invalid_argument);
  EXPECT_THROW(ringOfCliques(2, 5, 1), std::invalid_argument);
  EXPECT_THROW(multigraph(10, 20, 1.0, 0, 1), std::invalid_argument);
}

TEST(Instances, SelectionsResolveInOrderWithoutDuplicates) {
  const auto smoke = suiteNames("smoke");
  struct Case {
    std::string selection;
    std::vector<std::string> names;
  };
  // The selection tested against this also names grid-15x15, which is absent here because smoke
  // already brought it in: a repeated name keeps its first place.
  std::vector<std::string> smokeThenGrid = smoke;
  smokeThenGrid.push_back("grid-100x100");
  const std::vector<Case> cases{
      {"grid-100x100", {"grid-100x100"}},
      {"grid-100x100,gnm-300-3000,grid-100x100", {"grid-100x100", "gnm-300-3000"}},
      {"smoke", smoke},
      {"smoke,grid-100x100,grid-15x15", smokeThenGrid},
      {"full", suiteNames("full")},
      {"grid-15x15-div7,grid-15x15", {"grid-15x15-div7", "grid-15x15"}},
  };
  for (const auto& c : cases) EXPECT_EQ(resolveNames(c.selection), c.names) << c.selection;
  // The suffix on a suite name carries over to each member, in suite order.
  std::vector<std::string> smokeDividedBy7;
  for (const auto& name : smoke) smokeDividedBy7.push_back(name + "-div7");
  EXPECT_EQ(resolveNames("smoke-div7"), smokeDividedBy7);
  // One unknown name rejects the whole selection, even after a valid one.
  EXPECT_THROW(resolveNames("smoke,no-such-graph"), std::invalid_argument);
  EXPECT_THROW(resolveNames("no-such-graph-div7"), std::invalid_argument);
  EXPECT_THROW(suiteNames("huge"), std::invalid_argument);
}

// Every bipartition, by brute force: the hand-worked answers must be the true minima.
double bruteForceMinimumCut(const Instance& instance) {
  mincut::CutGraph graph;
  graph.nodeCount = instance.nodeCount;
  for (size_t e = 0; e < instance.edges.size(); ++e)
    graph.edges.push_back({instance.edges[e].first, instance.edges[e].second, instance.weights[e]});
  return mincut::lightestPartitionByEnumeration(graph).weight;
}

TEST(KnownCases, StatedMinimaAreTheTrueMinima) {
  for (const auto& c : knownCases()) {
    SCOPED_TRACE(c.instance.name);
    // Enumeration doubles with each node: 16 nodes already have 2^15 - 1 = 32767 bipartitions.
    ASSERT_LE(c.instance.nodeCount, 16u);
    EXPECT_EQ(bruteForceMinimumCut(c.instance), c.minimumCut);
  }
}

TEST(Helpers, WithoutSelfLoopsKeepsEverythingElseInOrder) {
  // The index relies on the order in knownCases(); the name check below stops the test if a case
  // is inserted before this one.
  const Instance loops = knownCases()[2].instance;  // triangle-with-loops
  ASSERT_EQ(loops.name, "triangle-with-loops");
  const Instance plain = withoutSelfLoops(loops);
  EXPECT_EQ(plain.nodeCount, 3u);
  EXPECT_EQ(plain.edges, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 1}, {1, 2}, {0, 2}}));
  EXPECT_EQ(plain.weights, (std::vector<double>{5, 6, 7}));
}

TEST(Helpers, ComponentCountIgnoresLoopsAndParallels) {
  Instance i;
  i.nodeCount = 5;
  // Only 0-1 and 3-4 join anything, so 5 nodes leave 3 components; subtracting all four edges
  // would wrongly give 1.
  i.edges = {{0, 1}, {1, 0}, {2, 2}, {3, 4}};
  i.weights = {1, 1, 1, 1};
  EXPECT_EQ(componentCount(i), 3u);  // {0,1} {2} {3,4}
}

}  // namespace
}  // namespace kestrin::bench
