// The whole engine against referees that share none of its code, on many shapes and seeds: on
// graphs of up to 14 nodes every partition weighed in exact sums of the doubles, on graphs of
// hundreds to thousands of nodes with whole weights the least maximum flow from node 0. Each
// solve runs on 1, 2, 3 and 8 workers with the team used on every graph (the plugin keeps one
// thread below about 10^6 edges, which would leave the shared steps untested at these sizes),
// and with a seed of its own, so the steps that start at a seeded place start everywhere.
//
// KESTRIN_DIFFERENTIAL_SEEDS=N in the environment runs N seeds per family instead of the few of
// a CI run.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CutFamilies.h"
#include "CutOracle.h"
#include "CutSolver.h"
#include "ExactCutOracle.h"
#include "IntegerWeights.h"
#include "Workers.h"

namespace mincut {
namespace {

unsigned seedsOr(unsigned fallback) {
  const char* text = std::getenv("KESTRIN_DIFFERENTIAL_SEEDS");
  if (text == nullptr) return fallback;
  const long value = std::strtol(text, nullptr, 10);
  return value > 0 ? unsigned(value) : fallback;
}

const unsigned THREAD_COUNTS[] = {1, 2, 3, 8};

// The engine's input as the plugin makes it: self-loops left out, the scale chosen from the exact
// total of the weights.
fastcut::EdgeArrays arraysOf(const CutGraph& graph) {
  std::vector<const WeightedEdge*> kept;
  for (const WeightedEdge& e : graph.edges)
    if (e.u != e.v) kept.push_back(&e);
  fastcut::EdgeArrays a;
  a.nodeCount = graph.nodeCount;
  a.edgeCount = kept.size();
  a.source = fastcut::Buffer<fastcut::NodeId>(a.edgeCount);
  a.target = fastcut::Buffer<fastcut::NodeId>(a.edgeCount);
  a.weight = fastcut::Buffer<double>(a.edgeCount);
  fastcut::WeightTally tally;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    a.source[i] = kept[i]->u;
    a.target[i] = kept[i]->v;
    a.weight[i] = kept[i]->w;
    tally.add(kept[i]->w);
  }
  a.scale = tally.scale();
  return a;
}

struct Solved {
  fastcut::CutSolution solution;
  std::vector<bool> side;
};

Solved solve(const CutGraph& graph, unsigned threadCount, std::uint64_t seed) {
  fastcut::EdgeArrays arrays = arraysOf(graph);
  fastcut::Workers workers(threadCount);
  fastcut::SolverOptions options;
  options.seed = seed;
  if (threadCount > 1) {
    options.teamArcs = 0;
    options.directArcs = 0;
  }
  Solved out;
  out.solution = fastcut::solveMinimumCut(arrays, workers, options);
  out.side.assign(out.solution.side.begin(), out.solution.side.end());
  return out;
}

// Checks what every answer must be, whatever the referee: a connected answer exactly for a
// connected graph, and then sides for every node, neither empty. Answers whether to go on.
bool wellFormed(const CutGraph& graph, const Solved& solved) {
  EXPECT_FALSE(solved.solution.stopped);
  EXPECT_EQ(solved.solution.connected, isConnected(graph));
  if (!solved.solution.connected) return false;
  EXPECT_EQ(solved.side.size(), graph.nodeCount);
  if (solved.side.size() != graph.nodeCount) return false;
  unsigned inSide = 0;
  for (const bool s : solved.side) inSide += s ? 1 : 0;
  EXPECT_GT(inSide, 0u);
  EXPECT_LT(inSide, graph.nodeCount);
  return inSide > 0 && inSide < graph.nodeCount;
}

struct SmallFamily {
  Shape shape;
  WeightKind weights;
  unsigned minNodes;
  unsigned maxNodes;
};

std::string nameOf(Shape shape, WeightKind kind) {
  return std::string(shapeName(shape)) + "_" + weightKindName(kind);
}

class SmallGraphsExactly : public ::testing::TestWithParam<SmallFamily> {};

TEST_P(SmallGraphsExactly, EveryWorkerCountFindsTheExactLightestPartition) {
  const SmallFamily& family = GetParam();
  const unsigned seeds = seedsOr(12);
  for (unsigned seed = 1; seed <= seeds; ++seed) {
    const unsigned size = family.minNodes + seed % (family.maxNodes - family.minNodes + 1);
    const CutGraph graph = drawShape(family.shape, size, family.weights, seed);
    if (graph.nodeCount < 2 || graph.nodeCount > 14) continue;
    std::ostringstream where;
    where << "seed " << seed << ": " << graph;
    SCOPED_TRACE(where.str());
    const ExactPartition lightest = lightestPartitionExactly(graph);
    for (const unsigned threadCount : THREAD_COUNTS) {
      SCOPED_TRACE(::testing::Message() << threadCount << " workers");
      const Solved solved = solve(graph, threadCount, seed * 7919u + threadCount);
      if (!wellFormed(graph, solved)) {
        if (!isConnected(graph)) {
          EXPECT_TRUE(lightest.weight == ExactSum());
        }
        continue;
      }
      const ExactSum weight = exactSelectedWeight(graph, crossingEdges(graph, solved.side));
      EXPECT_TRUE(weight == lightest.weight)
          << "the engine's cut weighs " << weight.text() << " exactly, the lightest partition "
          << lightest.weight.text();
    }
  }
}

std::vector<SmallFamily> smallFamilies() {
  const WeightKind every[] = {WeightKind::Unit,    WeightKind::SmallIntegers, WeightKind::Integers,
                              WeightKind::Decimals, WeightKind::Huge,         WeightKind::Tiny,
                              WeightKind::Spread,  WeightKind::Extremes};
  std::vector<SmallFamily> families;
  for (const WeightKind kind : every) {
    families.push_back({Shape::RandomMultigraph, kind, 2, 13});
    families.push_back({Shape::TwoParts, kind, 2, 12});
    families.push_back({Shape::RingOfCliques, kind, 6, 12});
    families.push_back({Shape::TwoCliquesFewEdges, kind, 4, 12});
  }
  const Shape unitShapes[] = {Shape::Cycle,        Shape::Ladder,         Shape::CircularLadder,
                              Shape::Torus,        Shape::Grid,           Shape::Random4Regular,
                              Shape::TreePlusEdge, Shape::Star,           Shape::RingOf4RegularBlocks};
  for (const Shape shape : unitShapes) {
    families.push_back({shape, WeightKind::Unit, 3, 14});
    families.push_back({shape, WeightKind::SmallIntegers, 3, 12});
    families.push_back({shape, WeightKind::Extremes, 3, 12});
  }
  return families;
}

INSTANTIATE_TEST_SUITE_P(Families, SmallGraphsExactly, ::testing::ValuesIn(smallFamilies()),
                         [](const ::testing::TestParamInfo<SmallFamily>& info) {
                           return nameOf(info.param.shape, info.param.weights);
                         });

struct LargeFamily {
  Shape shape;
  WeightKind weights;  // whole weights only
  unsigned nodes;
};

class LargerGraphsByFlows : public ::testing::TestWithParam<LargeFamily> {};

TEST_P(LargerGraphsByFlows, EveryWorkerCountFindsTheLeastMaximumFlow) {
  const LargeFamily& family = GetParam();
  const unsigned seeds = seedsOr(2);
  for (unsigned seed = 1; seed <= seeds; ++seed) {
    const CutGraph graph = drawShape(family.shape, family.nodes, family.weights, seed);
    SCOPED_TRACE(::testing::Message() << "seed " << seed << ", " << graph.nodeCount << " nodes, "
                                      << graph.edges.size() << " edges");
    const std::int64_t lambda = lightestCutByMaxFlows(graph);
    for (const unsigned threadCount : THREAD_COUNTS) {
      SCOPED_TRACE(::testing::Message() << threadCount << " workers");
      const Solved solved = solve(graph, threadCount, seed * 104729u + threadCount);
      if (!wellFormed(graph, solved)) {
        if (!isConnected(graph)) {
          EXPECT_EQ(lambda, 0);
        }
        continue;
      }
      // Whole weights below 2^53 in all: the doubles' sum of the crossing edges is exact.
      EXPECT_EQ(crossingWeight(graph, solved.side), double(lambda));
      EXPECT_EQ(solved.solution.weight, double(lambda));
    }
  }
}

std::vector<LargeFamily> largeFamilies() {
  return {
      {Shape::Cycle, WeightKind::Unit, 1000},
      {Shape::CircularLadder, WeightKind::Unit, 1200},
      {Shape::Ladder, WeightKind::Unit, 800},
      {Shape::Torus, WeightKind::Unit, 900},
      {Shape::Torus, WeightKind::SmallIntegers, 900},
      {Shape::Grid, WeightKind::Integers, 900},
      {Shape::Random4Regular, WeightKind::Unit, 1000},
      {Shape::Random4Regular, WeightKind::Integers, 600},
      {Shape::RingOf4RegularBlocks, WeightKind::Unit, 1200},
      {Shape::RingOf4RegularBlocks, WeightKind::SmallIntegers, 800},
      {Shape::TwoToriByTwoEdges, WeightKind::Unit, 1000},
      {Shape::TreePlusEdge, WeightKind::Unit, 1000},
      {Shape::Star, WeightKind::Integers, 500},
      {Shape::RandomMultigraph, WeightKind::Integers, 800},
      {Shape::RandomMultigraph, WeightKind::SmallIntegers, 800},
      // Dense enough (16 edges a node and more) for the cluster bound to be tried.
      {Shape::RingOfCliques, WeightKind::Unit, 240},
      {Shape::RingOfCliques, WeightKind::Integers, 200},
      {Shape::TwoCliquesFewEdges, WeightKind::Unit, 160},
      {Shape::TwoCliquesFewEdges, WeightKind::SmallIntegers, 120},
  };
}

INSTANTIATE_TEST_SUITE_P(Families, LargerGraphsByFlows, ::testing::ValuesIn(largeFamilies()),
                         [](const ::testing::TestParamInfo<LargeFamily>& info) {
                           return nameOf(info.param.shape, info.param.weights) + "_" +
                                  std::to_string(info.param.nodes);
                         });

}  // namespace
}  // namespace mincut
