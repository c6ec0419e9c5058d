// Seeded random small multigraphs: whatever the plugin selects must be the edge set between the
// two sides of a partition, and no partition may be lighter (all 2^(n-1)-1 of them are tried).
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "CutOracle.h"
#include "PluginHarness.h"

namespace mincut {
namespace {

enum class Weights {
  SmallIntegers,  // 0..3: zero weights and many ties
  Integers,       // 1..9
  OnesAndTwos,    // ties everywhere
  Eighths,        // 0, 1/8, ..., 3: fractional but summed exactly
  Tenths,         // 0.1, ..., 3.0: sums that round
  NearTies,       // 1, 2 or 3 plus 0, 0.4, 0.8 or 1.2 times 1e-9: ties that are not transitive
};

struct Family {
  const char* name;
  unsigned minNodes;
  unsigned maxNodes;
  unsigned maxEdgesPerNode;  // edges drawn: from n - 2 to n * maxEdgesPerNode / 2
  unsigned parallelPercent;  // an edge that repeats the ends of an earlier one
  unsigned loopPercent;
  Weights weights;
  Metric metric;  // Absent and NullPointer weigh every edge 1 whatever the property holds
  bool idGaps;
  // How much heavier than the lightest partition the selection may be: weights closer than the
  // phases' tie tolerance (1e-9) may be taken in either order, each costing at most that much.
  double slack;
};

void PrintTo(const Family& family, std::ostream* out) {
  *out << family.name;
}

const unsigned SEEDS_PER_FAMILY = 300;

double drawWeight(Weights kind, std::mt19937& random) {
  switch (kind) {
    case Weights::SmallIntegers:
      return random() % 4;
    case Weights::Integers:
      return 1 + random() % 9;
    case Weights::OnesAndTwos:
      return 1 + random() % 2;
    case Weights::Eighths:
      return (random() % 25) / 8.0;
    case Weights::Tenths:
      return (1 + random() % 30) / 10.0;
    case Weights::NearTies:
      return (1 + random() % 3) + (random() % 4) * 0.4e-9;
  }
  return 1;
}

// Half of the seeds lay a random spanning tree first, so that both connected and disconnected
// graphs come up in every family.
CutGraph drawGraph(const Family& family, unsigned seed) {
  std::mt19937 random(seed);
  CutGraph graph;
  graph.nodeCount = family.minNodes + random() % (family.maxNodes - family.minNodes + 1);
  const unsigned n = graph.nodeCount;
  const unsigned most = n * family.maxEdgesPerNode / 2;
  const unsigned least = n >= 2 ? n - 2 : 0;
  const unsigned edgeCount = least + random() % (most - least + 1);

  if (seed % 2 == 1) {
    std::vector<unsigned> order(n);
    for (unsigned i = 0; i < n; ++i) order[i] = i;
    for (unsigned i = n; i > 1; --i) std::swap(order[i - 1], order[random() % i]);
    for (unsigned i = 1; i < n; ++i)
      graph.edges.push_back({order[i], order[random() % i], drawWeight(family.weights, random)});
  }
  while (graph.edges.size() < edgeCount) {
    const unsigned roll = random() % 100;
    WeightedEdge e{};
    if (roll < family.parallelPercent && !graph.edges.empty()) {
      const WeightedEdge& earlier = graph.edges[random() % graph.edges.size()];
      // Either direction: a parallel edge need not run the same way.
      e.u = random() % 2 ? earlier.u : earlier.v;
      e.v = e.u == earlier.u ? earlier.v : earlier.u;
    } else if (roll < family.parallelPercent + family.loopPercent) {
      e.u = e.v = random() % n;
    } else {
      e.u = random() % n;
      e.v = random() % n;
    }
    e.w = drawWeight(family.weights, random);
    graph.edges.push_back(e);
  }
  return graph;
}

// The weights the plugin is meant to use.
CutGraph asWeighed(CutGraph graph, Metric metric) {
  if (metric == Metric::Absent || metric == Metric::NullPointer) {
    for (WeightedEdge& e : graph.edges) e.w = 1;
  }
  return graph;
}

class MinimumCutExactness : public ::testing::TestWithParam<Family> {};

TEST_P(MinimumCutExactness, SelectsTheEdgesOfALightestPartition) {
  const Family& family = GetParam();
  unsigned connected = 0;
  unsigned disconnected = 0;
  for (unsigned seed = 1; seed <= SEEDS_PER_FAMILY; ++seed) {
    const CutGraph drawn = drawGraph(family, seed);
    const CutGraph weighed = asWeighed(drawn, family.metric);
    HostGraph host(drawn, family.idGaps, seed);
    const RunOutcome outcome = runMinimumCut(host, family.metric);

    std::ostringstream where;
    where << family.name << " seed " << seed << ": " << weighed;
    SCOPED_TRACE(where.str());
    ASSERT_TRUE(outcome.ran);

    if (drawn.nodeCount < 2 || !isConnected(drawn)) {
      ++disconnected;
      EXPECT_EQ(selectedIndexes(outcome.selected), std::vector<unsigned>{});
      continue;
    }
    ++connected;
    std::string reason;
    const auto side = partitionOfSelection(weighed, outcome.selected, &reason);
    ASSERT_TRUE(side.has_value()) << reason << "; selected "
                                  << ::testing::PrintToString(selectedIndexes(outcome.selected));
    const LightestPartition lightest = lightestPartitionByEnumeration(weighed);
    const double weight = selectedWeight(weighed, outcome.selected);
    ASSERT_TRUE(sameWeight(weight, lightest.weight) ||
                (weight > lightest.weight && weight <= lightest.weight + family.slack))
        << "selected " << ::testing::PrintToString(selectedIndexes(outcome.selected))
        << " weighing " << weight << ", lightest partition weighs " << lightest.weight;
  }
  // A family that never drew one of the two kinds would check less than its name says.
  EXPECT_GT(connected, 0u);
  EXPECT_GT(disconnected, 0u);
}

const Family FAMILIES[] = {
    {"UnitWeightsWithoutMetric", 2, 10, 4, 10, 10, Weights::Integers, Metric::Absent, false, 0},
    {"UnitWeightsUnderANullMetric", 2, 10, 4, 10, 10, Weights::Integers, Metric::NullPointer, false,
     0},
    {"ZeroToThree", 2, 10, 4, 15, 10, Weights::SmallIntegers, Metric::Weights, false, 0},
    {"IntegerMultigraphs", 2, 10, 5, 30, 15, Weights::Integers, Metric::Weights, false, 0},
    {"DenseOnesAndTwos", 5, 10, 9, 10, 5, Weights::OnesAndTwos, Metric::Weights, false, 0},
    {"Eighths", 2, 10, 4, 10, 5, Weights::Eighths, Metric::Weights, false, 0},
    {"Tenths", 2, 10, 4, 10, 5, Weights::Tenths, Metric::Weights, false, 0},
    {"SparseNearTrees", 3, 10, 2, 5, 5, Weights::Integers, Metric::Weights, false, 0},
    {"IdsWithHoles", 2, 10, 4, 15, 10, Weights::SmallIntegers, Metric::Weights, true, 0},
    // Sets of nodes whose weights pairwise tie yet differ beyond the tolerance end to end: the
    // order the phases take them in is then up to the untaken set's structure, and every
    // record must still get every weight added (a search that trusts the order can lose one).
    {"NearTies", 6, 12, 6, 5, 0, Weights::NearTies, Metric::Weights, false, 1e-7},
    {"TwoNodes", 2, 2, 8, 50, 30, Weights::SmallIntegers, Metric::Weights, false, 0},
};

INSTANTIATE_TEST_SUITE_P(RandomMultigraphs, MinimumCutExactness, ::testing::ValuesIn(FAMILIES),
                         [](const ::testing::TestParamInfo<Family>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace mincut
