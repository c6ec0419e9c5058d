// Graphs built by hand around one property of a minimum cut each: a lightest cut that is no node's
// own edges, many equally light cuts, zero and fractional weights, whole weights too large to sum
// in 64 bits, parallel edges, self-loops, graphs without a cut. Each is run sequentially and with
// threads, and beside Stoer-Wagner.
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "CutOracle.h"
#include "PluginHarness.h"
#include "TwoPlugins.h"

namespace mincut {
namespace {

// Adds the complete graph on first..first+size-1, every edge of weight w.
void addClique(CutGraph& graph, unsigned first, unsigned size, double w) {
  for (unsigned i = 0; i < size; ++i)
    for (unsigned j = i + 1; j < size; ++j) graph.edges.push_back({first + i, first + j, w});
}

CutGraph twoCliquesJoinedBy(unsigned size, const std::vector<WeightedEdge>& joins) {
  CutGraph graph{2 * size, {}};
  addClique(graph, 0, size, 1);
  addClique(graph, size, size, 1);
  graph.edges.insert(graph.edges.end(), joins.begin(), joins.end());
  return graph;
}

CutGraph cycle(unsigned n) {
  CutGraph graph{n, {}};
  for (unsigned i = 0; i < n; ++i) graph.edges.push_back({i, (i + 1) % n, 1});
  return graph;
}

CutGraph path(unsigned n) {
  CutGraph graph{n, {}};
  for (unsigned i = 0; i + 1 < n; ++i) graph.edges.push_back({i, i + 1, 1});
  return graph;
}

CutGraph grid(unsigned side) {
  CutGraph graph{side * side, {}};
  for (unsigned r = 0; r < side; ++r)
    for (unsigned c = 0; c < side; ++c) {
      if (c + 1 < side) graph.edges.push_back({r * side + c, r * side + c + 1, 1});
      if (r + 1 < side) graph.edges.push_back({r * side + c, (r + 1) * side + c, 1});
    }
  return graph;
}

// `count` cliques of `size` nodes with edges of weight 3, clique i joined to clique i+1 (mod
// count) by one edge of weight 1: every pair of ring edges is a lightest cut.
CutGraph ringOfCliques(unsigned count, unsigned size) {
  CutGraph graph{count * size, {}};
  for (unsigned c = 0; c < count; ++c) addClique(graph, c * size, size, 3);
  for (unsigned c = 0; c < count; ++c)
    graph.edges.push_back({c * size + 1, ((c + 1) % count) * size, 1});
  return graph;
}

// A cycle of n nodes of weight `w` with a chord of weight 1 from every seventh node to the node
// opposite: the nodes without a chord are the lightest cuts.
CutGraph cycleWithLightChords(unsigned n, double w) {
  CutGraph graph = cycle(n);
  for (WeightedEdge& e : graph.edges) e.w = w;
  for (unsigned i = 0; i + n / 2 < n; i += 7) graph.edges.push_back({i, i + n / 2, 1});
  return graph;
}

// Two cycles of n nodes joined rung by rung: every node has degree 3, the only lightest cuts.
CutGraph circularLadder(unsigned n) {
  CutGraph graph{2 * n, {}};
  for (unsigned i = 0; i < n; ++i) {
    graph.edges.push_back({i, (i + 1) % n, 1});
    graph.edges.push_back({n + i, n + (i + 1) % n, 1});
    graph.edges.push_back({i, n + i, 1});
  }
  return graph;
}

CutGraph torus(unsigned side) {
  CutGraph graph{side * side, {}};
  for (unsigned r = 0; r < side; ++r)
    for (unsigned c = 0; c < side; ++c) {
      graph.edges.push_back({r * side + c, r * side + (c + 1) % side, 1});
      graph.edges.push_back({r * side + c, ((r + 1) % side) * side + c, 1});
    }
  return graph;
}

// `count` cycles of `length` nodes, each joined to node 0 at two opposite nodes.
CutGraph starOfCycles(unsigned count, unsigned length) {
  CutGraph graph{1 + count * length, {}};
  for (unsigned k = 0; k < count; ++k) {
    const unsigned first = 1 + k * length;
    for (unsigned i = 0; i < length; ++i)
      graph.edges.push_back({first + i, first + (i + 1) % length, 1});
    graph.edges.push_back({0, first, 1});
    graph.edges.push_back({0, first + length / 2, 1});
  }
  return graph;
}

// A path of equal weights 3 closing a cycle through the heavy triangle 0, 1, 2: every cut of
// two path edges weighs 6, as does every path node.
CutGraph pathThroughAHeavyTriangle(unsigned n) {
  CutGraph graph = cycle(n);
  for (WeightedEdge& e : graph.edges) e.w = 3;
  addClique(graph, 0, 3, 20);
  return graph;
}

// Two heavy triangles joined by an edge of 1 and a path of `length` nodes of weight 2: every
// cut of one path edge and the joining edge weighs 3, below every degree.
CutGraph lightPathBesideALink(unsigned length) {
  CutGraph graph{6 + length, {}};
  addClique(graph, 0, 3, 9);
  addClique(graph, 3, 3, 9);
  graph.edges.push_back({1, 4, 1});
  unsigned previous = 0;
  for (unsigned k = 0; k < length; ++k) {
    graph.edges.push_back({previous, 6 + k, 2});
    previous = 6 + k;
  }
  graph.edges.push_back({previous, 3, 2});
  return graph;
}

// Three K4 of unit weights in a row, the first two joined by edges of 0.1 and 0.2, the last two
// by one of 0.3: two lightest cuts, which doubles weigh 0.30000000000000004 and 0.3.
CutGraph tenthsInARow() {
  CutGraph graph{12, {}};
  for (unsigned k = 0; k < 3; ++k) addClique(graph, 4 * k, 4, 1);
  graph.edges.push_back({0, 4, 0.1});
  graph.edges.push_back({1, 5, 0.2});
  graph.edges.push_back({6, 8, 0.3});
  return graph;
}

struct ShapeCase {
  const char* name;
  CutGraph graph;
  double weight;  // of a lightest cut; unused for graphs without a cut
  // The selection, for graphs with exactly one lightest cut (or none).
  std::optional<std::vector<unsigned>> selection;
};

void PrintTo(const ShapeCase& c, std::ostream* out) {
  *out << c.name;
}

class FastMinimumCutShapes : public ::testing::TestWithParam<std::tuple<ShapeCase, unsigned>> {};

TEST_P(FastMinimumCutShapes, SelectsALightestCut) {
  const auto& [c, threadCount] = GetParam();
  SCOPED_TRACE(::testing::Message() << c.graph);
  HostGraph host(c.graph);
  const RunOutcome fast = runPlugin(FAST_PLUGIN_NAME, host, Metric::Weights, threads(threadCount));
  ASSERT_TRUE(fast.ran);
  const double weight = checkedCutWeight(c.graph, fast.selected);
  if (c.selection) {
    EXPECT_EQ(selectedIndexes(fast.selected), *c.selection);
  }
  if (c.graph.nodeCount < 2 || !isConnected(c.graph)) return;
  EXPECT_TRUE(sameCutWeight(c.graph, weight, c.weight)) << weight << " instead of " << c.weight;
  const RunOutcome stoerWagner = runPlugin(PLUGIN_NAME, host, Metric::Weights);
  EXPECT_TRUE(sameCutWeight(c.graph, weight, selectedWeight(c.graph, stoerWagner.selected)));
}

const std::vector<ShapeCase>& shapes() {
  static const std::vector<ShapeCase> cases{
      // Every node has degree 4 or more; the lightest cut is the two joining edges.
      {"TwoK5JoinedByTwoEdges", twoCliquesJoinedBy(5, {{0, 5, 1}, {1, 6, 1}}), 2,
       std::vector<unsigned>{20, 21}},
      // Parallel edges each cross; the heavy self-loops at their ends never do.
      {"ParallelEdgesBetweenTwoHeavyTriangles",
       {6,
        {{0, 1, 5},
         {1, 2, 5},
         {2, 0, 5},
         {3, 4, 5},
         {4, 5, 5},
         {5, 3, 5},
         {2, 3, 1},
         {3, 2, 1},
         {2, 3, 1},
         {2, 2, 100},
         {3, 3, 100}}},
       3,
       std::vector<unsigned>{6, 7, 8}},
      {"LightestNodeWithAHeavySelfLoop",
       {4, {{0, 1, 2}, {1, 2, 2}, {2, 0, 2}, {2, 3, 1}, {3, 3, 1000}}},
       1,
       std::vector<unsigned>{3}},
      {"TwoNodesWithParallelEdgesAndLoops",
       {2, {{0, 1, 2}, {0, 0, 9}, {1, 0, 3}, {1, 1, 9}, {0, 1, 0}}},
       5,
       std::vector<unsigned>{0, 2, 4}},
      {"StarWithOneLightLeaf",
       {6, {{0, 1, 5}, {0, 2, 5}, {0, 3, 2}, {0, 4, 5}, {0, 5, 5}}},
       2,
       std::vector<unsigned>{2}},
      // Many equally light cuts: any of them will do.
      {"CycleOfTwelve", cycle(12), 2, std::nullopt},
      {"CompleteGraphOnEight",
       [] {
         CutGraph g{8, {}};
         addClique(g, 0, 8, 1);
         return g;
       }(),
       7, std::nullopt},
      {"GridSixBySix", grid(6), 2, std::nullopt},
      {"PathOfFiveHundred", path(500), 1, std::nullopt},
      {"RingOfEightCliques", ringOfCliques(8, 8), 2, std::nullopt},
      // Shapes where a round of scans certifies only the edges it closes last: rounds that
      // shrink them by a constant each would take quadratic time.
      {"CycleOfTwoThousand", cycle(2000), 2, std::nullopt},
      {"CycleWithLightChords", cycleWithLightChords(700, 10), 20, std::nullopt},
      {"CircularLadder", circularLadder(500), 3, std::nullopt},
      {"TorusThirtyByThirty", torus(30), 4, std::nullopt},
      {"StarOfCycles", starOfCycles(20, 50), 2, std::nullopt},
      {"PathOfEqualWeightsThroughAHeavyTriangle", pathThroughAHeavyTriangle(1001), 6, std::nullopt},
      {"LightPathOfEqualWeightsBesideALink", lightPathBesideALink(300), 3, std::nullopt},
      // Zero weights: a cut of weight 0 exists, and its edges are the ones selected.
      {"ZeroWeightBridgeBetweenTriangles",
       {6, {{0, 1, 1}, {1, 2, 1}, {2, 0, 1}, {3, 4, 1}, {4, 5, 1}, {5, 3, 1}, {2, 3, 0}}},
       0,
       std::vector<unsigned>{6}},
      {"EveryWeightZero",
       [] {
         CutGraph g{6, {}};
         addClique(g, 0, 6, 0);
         return g;
       }(),
       0, std::nullopt},
      // Fractional weights.
      {"TenthsInARow", tenthsInARow(), 0.3, std::nullopt},
      {"FractionalBridgeBelowEveryDegree",
       twoCliquesJoinedBy(4, {{0, 4, 0.125}, {3, 7, 0.0625}, {2, 5, 0.01}}), 0.1975,
       std::vector<unsigned>{12, 13, 14}},
      {"TinyWeightsBesideUnitOnes", twoCliquesJoinedBy(4, {{0, 4, 1e-300}}), 1e-300, std::nullopt},
      // Whole weights whose sum does not fit in 64 bits are scaled, not wrapped around.
      {"WholeWeightsSummingPast2To64",
       {4, {{0, 1, 4e18}, {1, 2, 4e18}, {2, 3, 4e18}, {3, 0, 4e18}, {0, 2, 2e18}}},
       8e18,
       std::nullopt},
      // No cut at all: nothing is selected, zero-weight edges inside the parts included.
      {"TwoSeparateTriangles",
       {6, {{0, 1, 1}, {1, 2, 1}, {2, 0, 1}, {3, 4, 1}, {4, 5, 1}, {5, 3, 1}}},
       0,
       std::vector<unsigned>{}},
      {"TwoComponentsHeldTogetherInsideByZeroWeights",
       {6, {{0, 1, 0}, {1, 2, 0}, {2, 0, 4}, {3, 4, 0}, {4, 5, 2}}},
       0,
       std::vector<unsigned>{}},
      {"IsolatedNodeBesideATriangle",
       {4, {{0, 1, 1}, {1, 2, 1}, {2, 0, 1}}},
       0,
       std::vector<unsigned>{}},
      {"TwoNodesWithOnlySelfLoops", {2, {{0, 0, 1}, {1, 1, 1}}}, 0, std::vector<unsigned>{}},
      {"OneNodeWithASelfLoop", {1, {{0, 0, 1}}}, 0, std::vector<unsigned>{}},
      {"EmptyGraph", {0, {}}, 0, std::vector<unsigned>{}},
  };
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Graphs, FastMinimumCutShapes,
                         ::testing::Combine(::testing::ValuesIn(shapes()),
                                            ::testing::Values(1u, 2u, 8u)),
                         [](const ::testing::TestParamInfo<std::tuple<ShapeCase, unsigned>>& info) {
                           return std::string(std::get<0>(info.param).name) + "_threads" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace mincut
