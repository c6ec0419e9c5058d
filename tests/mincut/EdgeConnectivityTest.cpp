// The certificate of the exact engine's early stop, on its own: the weight of a lightest cut by
// Nagamochi-Ibaraki contraction must be the lightest partition's weight, found by trying every
// partition. A certificate that is too heavy would stop the phases at a cut that is not the
// lightest; one that is too light would never stop them.
#include <optional>
#include <random>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "CutOracle.h"
#include "EdgeConnectivity.h"
#include "MergedGraph.h"

namespace mincut {
namespace {

std::vector<MergedGraph::Edge> mergedEdges(const CutGraph& graph) {
  std::vector<MergedGraph::Edge> edges;
  for (const WeightedEdge& e : graph.edges) {
    if (e.u != e.v) edges.push_back({e.u, e.v, static_cast<uint64_t>(e.w)});
  }
  return edges;
}

struct Shape {
  const char* name;
  unsigned minNodes;
  unsigned maxNodes;
  unsigned extraEdgesPerNode;
  unsigned maxWeight;  // weights 0..maxWeight
};

void PrintTo(const Shape& shape, std::ostream* out) {
  *out << shape.name;
}

// A connected graph: a random spanning tree with positive weights, then extra edges (parallel
// ones and self-loops among them) that may weigh 0.
CutGraph drawConnected(const Shape& shape, std::mt19937& random) {
  CutGraph graph;
  graph.nodeCount = shape.minNodes + random() % (shape.maxNodes - shape.minNodes + 1);
  for (unsigned v = 1; v < graph.nodeCount; ++v)
    graph.edges.push_back({v, unsigned(random() % v), double(1 + random() % shape.maxWeight)});
  const unsigned extra = random() % (shape.extraEdgesPerNode * graph.nodeCount + 1);
  for (unsigned i = 0; i < extra; ++i) {
    const unsigned u = random() % graph.nodeCount;
    const unsigned v = random() % 8 == 0 ? u : random() % graph.nodeCount;
    graph.edges.push_back({u, v, double(random() % (shape.maxWeight + 1))});
  }
  return graph;
}

class EdgeConnectivityOf : public ::testing::TestWithParam<Shape> {};

TEST_P(EdgeConnectivityOf, IsTheLightestPartitionsWeight) {
  std::mt19937 random(97);
  for (unsigned trial = 0; trial < 300; ++trial) {
    const CutGraph graph = drawConnected(GetParam(), random);
    const std::optional<uint64_t> lambda =
        edgeConnectivity(graph.nodeCount, mergedEdges(graph), 1000);
    ASSERT_TRUE(lambda.has_value()) << graph;
    EXPECT_EQ(double(*lambda), lightestPartitionByEnumeration(graph).weight)
        << "trial " << trial << ": " << graph;
  }
}

// Paths and trees (every edge a lightest cut), cycles (every pair of edges), stars, dense graphs
// of equal weights (many lightest cuts) and heavy weights next to light ones (a lightest cut far
// below every degree): the shapes where contracting by the tests, rather than by the scan, must
// not merge the two sides of the only lightest cut.
const Shape SHAPES[] = {
    {"TreesOfUnitEdges", 2, 14, 0, 1},  {"TreesOfWeightsUpToNine", 2, 14, 0, 9},
    {"SparseWithZeros", 2, 14, 1, 3},   {"DenseEqualWeights", 4, 12, 5, 1},
    {"DenseSmallWeights", 4, 14, 4, 3}, {"HeavyAndLight", 3, 14, 2, 100},
};

INSTANTIATE_TEST_SUITE_P(RandomGraphs, EdgeConnectivityOf, ::testing::ValuesIn(SHAPES),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           return std::string(info.param.name);
                         });

struct KnownCase {
  const char* name;
  CutGraph graph;
  uint64_t lambda;
};

void PrintTo(const KnownCase& c, std::ostream* out) {
  *out << c.name;
}

CutGraph cycle(unsigned n, double w) {
  CutGraph graph{n, {}};
  for (unsigned v = 0; v < n; ++v) graph.edges.push_back({v, (v + 1) % n, w});
  return graph;
}

// Two triangles of heavy edges joined by two light ones: the lightest cut is far from every
// degree, and a contraction of an edge between the triangles would lose it.
const CutGraph BRIDGED_TRIANGLES{
    6,
    {{0, 1, 50}, {1, 2, 50}, {2, 0, 50}, {3, 4, 50}, {4, 5, 50}, {5, 3, 50}, {2, 3, 1}, {0, 5, 2}}};

// Several nodes joined to the rest by two edges of equal weight (3 to 7 in the first graph): each
// such edge carries half of its node's degree, so Padberg and Rinaldi's second test holds for
// both, yet contracting both at once merges two nodes that the only lightest cuts ({2, 8}
// against the rest, weight 5; {6, 10} against the rest, weight 3) keep apart. Found by a search
// over seeded graphs of this kind; with the test applied in bulk the answers are 6 and 4.
const CutGraph CONNECTORS_A{9,
                            {{1, 0, 9},
                             {2, 0, 1},
                             {3, 1, 4},
                             {3, 2, 4},
                             {4, 0, 1},
                             {4, 1, 1},
                             {5, 4, 2},
                             {5, 1, 2},
                             {6, 0, 3},
                             {6, 5, 3},
                             {7, 4, 3},
                             {7, 5, 3},
                             {8, 2, 9}}};
const CutGraph CONNECTORS_B{11,
                            {{1, 0, 1},
                             {2, 1, 8},
                             {2, 0, 7},
                             {3, 1, 1},
                             {3, 2, 1},
                             {4, 3, 8},
                             {4, 2, 2},
                             {5, 1, 5},
                             {6, 5, 1},
                             {7, 0, 2},
                             {7, 0, 6},
                             {8, 1, 2},
                             {8, 6, 2},
                             {9, 1, 4},
                             {10, 6, 7}}};

const KnownCase KNOWN[] = {
    {"ConnectorsOfTwoEqualEdges", CONNECTORS_A, 5},
    {"ConnectorsOfTwoEqualEdgesAgain", CONNECTORS_B, 3},
    {"TwoNodesWithParallelEdges", {2, {{0, 1, 2}, {1, 0, 3}, {0, 1, 0}}}, 5},
    {"CycleOfTwoThousand", cycle(2000, 1), 2},
    {"CycleOfHeavyEdges", cycle(50, 7), 14},
    {"BridgedTriangles", BRIDGED_TRIANGLES, 3},
    {"ZeroWeightBridge", {4, {{0, 1, 5}, {2, 3, 5}, {1, 2, 0}}}, 0},
};

class EdgeConnectivityKnown : public ::testing::TestWithParam<KnownCase> {};

TEST_P(EdgeConnectivityKnown, IsTheStatedWeight) {
  const KnownCase& c = GetParam();
  EXPECT_EQ(edgeConnectivity(c.graph.nodeCount, mergedEdges(c.graph), 5000), c.lambda);
}

INSTANTIATE_TEST_SUITE_P(Graphs, EdgeConnectivityKnown, ::testing::ValuesIn(KNOWN),
                         [](const ::testing::TestParamInfo<KnownCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(EdgeConnectivityBudget, GivesUpRatherThanRunPastIt) {
  // A random graph on which one scan is not enough: with fewer rounds than it needs the method
  // has no answer, and says so instead of guessing one.
  std::mt19937 random(6);
  CutGraph graph{64, {}};
  for (unsigned v = 1; v < 64; ++v)
    graph.edges.push_back({v, unsigned(random() % v), double(1 + random() % 100)});
  for (unsigned i = 0; i < 200; ++i) {
    const unsigned a = random() % 64;
    const unsigned b = random() % 64;
    graph.edges.push_back({a, b, double(1 + random() % 100)});
  }
  const std::vector<MergedGraph::Edge> edges = mergedEdges(graph);
  uint32_t needed = 1;
  while (needed < 64 && !edgeConnectivity(64, edges, needed)) ++needed;
  ASSERT_GT(needed, 1u) << "one round sufficed: the budget is not exercised";
  EXPECT_EQ(edgeConnectivity(64, edges, needed - 1), std::nullopt);
  EXPECT_EQ(double(*edgeConnectivity(64, edges, needed)), lightestCutByFlows(graph).weight);
  EXPECT_EQ(edgeConnectivity(64, edges, 0), std::nullopt);
}

}  // namespace
}  // namespace mincut
