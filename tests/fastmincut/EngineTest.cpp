// The engine's parts held to their contracts on seeded random multigraphs small enough to weigh
// every partition: each contraction a round or a test makes must keep every cut lighter than
// the bound it was given, each cut it reports must weigh what it says, and the whole solver must
// find the lightest partition. A certificate that is off by one, a test that is not strict where
// it must be, or a merge that loses a parallel edge shows here even when a later round would have
// hidden it from the plugin's answer.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AddressableHeap.h"
#include "BucketQueue.h"
#include "CapForest.h"
#include "ClusterBound.h"
#include "Contraction.h"
#include "CsrGraph.h"
#include "CutSolver.h"
#include "IntegerWeights.h"
#include "LocalFlows.h"
#include "PadbergRinaldi.h"
#include "Progress.h"
#include "UnionFind.h"
#include "Workers.h"

namespace fastcut {
namespace {

// The parts are held to their contracts in 64-bit weights; the solver in every width.
using Weight = Weight64;

struct Edge {
  NodeId u, v;
  Weight w;
};

struct SmallGraph {
  NodeId n = 0;
  std::vector<Edge> edges;  // no self-loops: the plugin leaves them out before the engine
};

std::ostream& operator<<(std::ostream& out, const SmallGraph& g) {
  out << g.n << " nodes:";
  for (const Edge& e : g.edges) out << " " << e.u << "-" << e.v << ":" << e.w;
  return out;
}

// Connected multigraphs of 2..10 nodes: a random tree, then random edges (a third of them
// parallel to earlier ones), weights 0..6, so that zero weights, ties and light non-trivial cuts
// all come up.
SmallGraph drawGraph(unsigned seed) {
  std::mt19937 random(seed);
  SmallGraph g;
  g.n = 2 + random() % 9;
  for (NodeId v = 1; v < g.n; ++v) g.edges.push_back({v, NodeId(random() % v), random() % 7});
  const unsigned extra = random() % (2 * g.n);
  for (unsigned i = 0; i < extra; ++i) {
    if (random() % 3 == 0) {
      Edge e = g.edges[random() % g.edges.size()];
      e.w = random() % 7;
      g.edges.push_back(e);
      continue;
    }
    const NodeId u = random() % g.n;
    const NodeId v = random() % g.n;
    if (u != v) g.edges.push_back({u, v, 1 + random() % 6});
  }
  return g;
}

// The edges with their whole weights as they are (scale 2^0), the engine working in `width`.
EdgeArrays arraysOf(const SmallGraph& g, WeightWidth width = WeightWidth::BITS_64) {
  EdgeArrays a;
  a.nodeCount = g.n;
  a.edgeCount = g.edges.size();
  a.source = Buffer<NodeId>(a.edgeCount);
  a.target = Buffer<NodeId>(a.edgeCount);
  a.weight = Buffer<double>(a.edgeCount);
  for (std::size_t i = 0; i < a.edgeCount; ++i) {
    a.source[i] = g.edges[i].u;
    a.target[i] = g.edges[i].v;
    a.weight[i] = double(g.edges[i].w);
  }
  a.scale = WeightScale(0, width);
  return a;
}

// Bit v of a mask is node v's side.
Weight cutWeight(const SmallGraph& g, unsigned mask) {
  Weight total = 0;
  for (const Edge& e : g.edges)
    if (((mask >> e.u) ^ (mask >> e.v)) & 1u) total += e.w;
  return total;
}

// Every partition into two non-empty sides once (node 0 on side 0).
std::vector<unsigned> partitions(NodeId n) {
  std::vector<unsigned> masks;
  for (unsigned mask = 2; mask < (1u << n); mask += 2) masks.push_back(mask);
  return masks;
}

Weight lightestCut(const SmallGraph& g) {
  Weight best = std::numeric_limits<Weight>::max();
  for (const unsigned mask : partitions(g.n)) best = std::min(best, cutWeight(g, mask));
  return best;
}

Weight lightestDegree(const CsrGraph<>& graph) {
  return *std::min_element(graph.degree.data(), graph.degree.data() + graph.nodeCount);
}

// Whether mask puts two nodes of one set on different sides.
bool splitsASet(UnionFind& sets, NodeId n, unsigned mask) {
  for (NodeId v = 0; v < n; ++v)
    if ((((mask >> v) ^ (mask >> sets.find(v))) & 1u) != 0) return true;
  return false;
}

// The parts are cheap to run: enough seeds that a certificate wrong only at the edge of a tie
// (a key left one short of the cap) shows.
constexpr unsigned SEEDS = 20000;
// The solver starts its threads for every graph.
constexpr unsigned SOLVER_SEEDS = 1000;

// Every edge is an arc at both ends, in the order of the edges, whatever the number of workers
// that sorted them into blocks.
TEST(FastMinimumCutEngine, AdjacencyArraysHoldEveryEdgeAtBothEndsInEdgeOrder) {
  for (const unsigned threadCount : {1u, 3u}) {
    Workers workers(threadCount);
    for (unsigned seed = 1; seed <= SEEDS; ++seed) {
      const SmallGraph g = drawGraph(seed);
      SCOPED_TRACE(::testing::Message() << "seed " << seed << ": " << g);
      EdgeArrays arrays = arraysOf(g);
      // Placed directly, or through blocks as large graphs are.
      const CsrGraph<> graph = buildCsr(arrays, workers, seed % 2 == 0 ? DIRECT_ARCS : 0);
      std::vector<std::vector<std::pair<NodeId, Weight>>> expected(g.n);
      std::vector<Weight> degree(g.n, 0);
      for (const Edge& e : g.edges) {
        expected[e.u].emplace_back(e.v, e.w);
        expected[e.v].emplace_back(e.u, e.w);
        degree[e.u] += e.w;
        degree[e.v] += e.w;
      }
      ASSERT_EQ(graph.nodeCount, g.n);
      ASSERT_EQ(graph.begin[0], 0u);
      for (NodeId u = 0; u < g.n; ++u) {
        EXPECT_EQ(graph.degree[u], degree[u]) << "node " << u;
        std::vector<std::pair<NodeId, Weight>> arcs;
        for (std::uint64_t a = graph.begin[u]; a < graph.begin[u + 1]; ++a)
          arcs.emplace_back(graph.target[a], graph.weight[a]);
        EXPECT_EQ(arcs, expected[u]) << "node " << u;
      }
    }
  }
}

// From adjacency arrays (contract) or from the edges themselves (contractEdges), the same graph.
TEST(FastMinimumCutEngine, ContractionSumsTheArcsBetweenSetsAndDropsTheArcsInside) {
  for (const bool fromEdges : {false, true}) {
    for (unsigned seed = 1; seed <= SEEDS; ++seed) {
      Workers workers(seed % 2 == 0 ? 1 : 3);
      const SmallGraph g = drawGraph(seed);
      SCOPED_TRACE(::testing::Message()
                   << (fromEdges ? "from edges" : "from arrays") << ", seed " << seed << ": " << g);
      EdgeArrays arrays = arraysOf(g);
      UnionFind sets(g.n);
      std::mt19937 random(seed);
      for (unsigned k = random() % g.n; k > 0; --k) sets.unite(random() % g.n, random() % g.n);
      // Placed directly, or through blocks as large graphs are.
      const std::uint64_t directArcs = seed % 4 < 2 ? DIRECT_ARCS : 0;
      const Contracted<> contracted =
          fromEdges ? contractEdges(arrays, sets, workers, directArcs)
                    : contract(buildCsr(arrays, workers), sets, workers, directArcs);

      // Labels: one per set, numbered in the order of the sets' smallest nodes.
      std::vector<NodeId> firstOfLabel;
      for (NodeId v = 0; v < g.n; ++v) {
        const NodeId label = contracted.label[v];
        for (NodeId w = 0; w < v; ++w)
          EXPECT_EQ(label == contracted.label[w], sets.find(v) == sets.find(w)) << v << ", " << w;
        if (label == firstOfLabel.size()) firstOfLabel.push_back(v);
        EXPECT_LT(label, firstOfLabel.size()) << "labels out of order at node " << v;
      }
      ASSERT_EQ(contracted.graph.nodeCount, firstOfLabel.size());

      std::map<std::pair<NodeId, NodeId>, Weight> expected;
      std::vector<Weight> degree(contracted.graph.nodeCount, 0);
      for (const Edge& e : g.edges) {
        const NodeId x = contracted.label[e.u];
        const NodeId y = contracted.label[e.v];
        if (x == y) continue;
        expected[{x, y}] += e.w;
        expected[{y, x}] += e.w;
        degree[x] += e.w;
        degree[y] += e.w;
      }
      std::map<std::pair<NodeId, NodeId>, Weight> arcs;
      const CsrGraph<>& c = contracted.graph;
      for (NodeId x = 0; x < c.nodeCount; ++x) {
        EXPECT_EQ(c.degree[x], degree[x]);
        for (std::uint64_t a = c.begin[x]; a < c.begin[x + 1]; ++a)
          EXPECT_TRUE(arcs.emplace(std::make_pair(x, c.target[a]), c.weight[a]).second);
      }
      EXPECT_EQ(arcs, expected);
    }
  }
}

// The tests with equality unite pairs that some minimum cuts separate, so what must survive is
// one minimum cut lighter than the bound, whenever there is one: uniting two pairs of equality
// that share a node (the middle node of a light path between heavy parts) loses them all.
TEST(FastMinimumCutEngine, PadbergRinaldiTestsKeepAMinimumCutLighterThanTheBound) {
  unsigned lighterThanDegrees = 0;
  unsigned someSplit = 0;
  for (const unsigned threadCount : {1u, 3u}) {
    Workers workers(threadCount);
    for (unsigned seed = 1; seed <= SEEDS; ++seed) {
      const SmallGraph g = drawGraph(seed);
      SCOPED_TRACE(::testing::Message()
                   << "threads " << threadCount << " seed " << seed << ": " << g);
      // On adjacency arrays, and on the edges with the degrees they give.
      EdgeArrays arrays = arraysOf(g);
      const Buffer<Weight> degree = edgeDegrees(arrays, workers);
      const bool onEdges = seed % 2 == 0;
      const Weight bound = *std::min_element(degree.data(), degree.data() + g.n);
      UnionFind sets(g.n);
      if (onEdges) {
        padbergRinaldiEdges(arrays, degree.data(), sets, bound, workers);
      } else {
        const CsrGraph<> graph = buildCsr(arrays, workers);
        ASSERT_EQ(lightestDegree(graph), bound);
        for (NodeId v = 0; v < g.n; ++v) ASSERT_EQ(graph.degree[v], degree[v]) << "node " << v;
        padbergRinaldi(graph, sets, bound, workers);
      }
      const Weight lightest = lightestCut(g);
      if (lightest >= bound) continue;
      ++lighterThanDegrees;
      unsigned kept = 0;
      unsigned split = 0;
      for (const unsigned mask : partitions(g.n)) {
        if (cutWeight(g, mask) != lightest) continue;
        if (splitsASet(sets, g.n, mask))
          ++split;
        else
          ++kept;
      }
      EXPECT_GT(kept, 0u) << "every minimum cut is lost";
      if (split > 0) ++someSplit;
    }
  }
  EXPECT_GT(lighterThanDegrees, 0u) << "no graph had a minimum below its lightest degree";
  EXPECT_GT(someSplit, 0u) << "no test with equality ever came up";
}

// The shapes where the tests with equality decide: a light node between heavy parts has two
// edges that pass, and only one of them may go.
TEST(FastMinimumCutEngine, PadbergRinaldiEqualityPairsShareNoNode) {
  struct Case {
    const char* name;
    SmallGraph graph;
  };
  const auto heavyTriangle = [](NodeId first, std::vector<Edge>& edges) {
    edges.push_back({first, first + 1, 9});
    edges.push_back({first + 1, first + 2, 9});
    edges.push_back({first + 2, first, 9});
  };
  // A chain A -2- u1 -2- ... -2- uk -2- B between heavy triangles A and B, which an edge of 1
  // also joins: every cut of one chain edge and that edge weighs 3, below every degree (4 at the
  // chain's nodes), and each chain edge passes the test with equality at its chain ends.
  const auto chain = [&](NodeId length) {
    SmallGraph g{6 + length, {}};
    heavyTriangle(0, g.edges);
    heavyTriangle(3, g.edges);
    g.edges.push_back({1, 4, 1});
    NodeId previous = 0;
    for (NodeId k = 0; k < length; ++k) {
      g.edges.push_back({previous, 6 + k, 2});
      previous = 6 + k;
    }
    g.edges.push_back({previous, 3, 2});
    return g;
  };
  const std::vector<Case> cases{
      {"OneNodeBetweenHeavyTriangles", chain(1)},
      {"TwoNodesBetweenHeavyTriangles", chain(2)},
      {"FourNodesBetweenHeavyTriangles", chain(4)},
  };
  for (const Case& c : cases) {
    for (const unsigned threadCount : {1u, 2u, 3u}) {
      SCOPED_TRACE(::testing::Message() << c.name << ", threads " << threadCount);
      Workers workers(threadCount);
      EdgeArrays arrays = arraysOf(c.graph);
      const CsrGraph<> graph = buildCsr(arrays, workers);
      const Weight bound = lightestDegree(graph);
      UnionFind sets(c.graph.n);
      const NodeId joined = padbergRinaldi(graph, sets, bound, workers);
      EXPECT_GT(joined, 0u) << "nothing passed a test";
      const Weight lightest = lightestCut(c.graph);
      bool kept = lightest >= bound;
      for (const unsigned mask : partitions(c.graph.n))
        kept = kept || (cutWeight(c.graph, mask) == lightest && !splitsASet(sets, c.graph.n, mask));
      EXPECT_TRUE(kept) << "every minimum cut lighter than " << bound << " is lost";
      // Every union joined two different sets, so the sets are as many fewer as it says.
      NodeId roots = 0;
      for (NodeId v = 0; v < c.graph.n; ++v) roots += sets.find(v) == v ? 1 : 0;
      EXPECT_EQ(roots, c.graph.n - joined);
    }
  }
}

TEST(FastMinimumCutEngine, CapForestUnitesOnlyWhatNoLighterCutSeparatesAndReportsTrueCuts) {
  Workers workers(4);
  for (const unsigned scanners : {1u, 3u}) {
    for (unsigned seed = 1; seed <= SEEDS; ++seed) {
      const SmallGraph g = drawGraph(seed);
      SCOPED_TRACE(::testing::Message()
                   << "scanners " << scanners << " seed " << seed << ": " << g);
      EdgeArrays arrays = arraysOf(g);
      const CsrGraph<> graph = buildCsr(arrays, workers);
      const Weight bound = lightestDegree(graph);
      UnionFind sets(g.n);
      const ScanCut<> cut = capForestRound(graph, sets, bound, seed, scanners, workers);
      Weight finalBound = bound;
      if (cut.prefix > 0) {
        ASSERT_LT(cut.prefix, std::size_t{g.n});
        unsigned mask = 0;
        for (std::size_t i = 0; i < cut.prefix; ++i) mask |= 1u << cut.order[i];
        EXPECT_EQ(cut.weight, cutWeight(g, mask)) << "the reported cut weighs something else";
        EXPECT_LT(cut.weight, bound);
        finalBound = cut.weight;
      }
      for (const unsigned mask : partitions(g.n)) {
        if (cutWeight(g, mask) < finalBound) {
          EXPECT_FALSE(splitsASet(sets, g.n, mask)) << "the cut " << mask << " is lost";
        }
      }
      if (scanners == 1 && bound > 0) {
        bool united = false;
        for (NodeId v = 0; v < g.n; ++v) united = united || sets.find(v) != v;
        EXPECT_TRUE(united) << "a sequential round contracted nothing";
      }
    }
  }
}

// Local flows on fresh sets unite only pairs that no cut lighter than the bound separates, and
// report true cuts; on the sets Padberg-Rinaldi tests left, they keep a minimum cut those kept.
// Bounds above the lightest degree (on fresh sets) make searches run dry and report cuts.
TEST(FastMinimumCutEngine, LocalFlowsUniteOnlyWhatNoLighterCutSeparatesAndReportTrueCuts) {
  Workers workers(1);
  for (const bool afterTests : {false, true}) {
    for (const Weight above : {Weight{0}, Weight{3}}) {
      for (unsigned seed = 1; seed <= SEEDS; ++seed) {
        const SmallGraph g = drawGraph(seed);
        SCOPED_TRACE(::testing::Message() << (afterTests ? "after tests" : "fresh sets")
                                          << ", bound +" << above << ", seed " << seed << ": "
                                          << g);
        EdgeArrays arrays = arraysOf(g);
        const CsrGraph<> graph = buildCsr(arrays, workers);
        const Weight bound = lightestDegree(graph) + above;
        UnionFind sets(g.n);
        // The tests take a bound no heavier than any node's cut.
        if (afterTests && above > 0) continue;
        if (afterTests) padbergRinaldi(graph, sets, bound, workers);
        NodeId rootsBefore = 0;
        for (NodeId v = 0; v < g.n; ++v) rootsBefore += sets.find(v) == v ? 1 : 0;
        const LocalFlowRound<> round = localFlowRound(graph, sets, bound, seed);
        Weight finalBound = bound;
        if (round.cut.prefix > 0) {
          ASSERT_LT(round.cut.prefix, std::size_t{g.n});
          unsigned mask = 0;
          for (std::size_t i = 0; i < round.cut.prefix; ++i) mask |= 1u << round.cut.order[i];
          EXPECT_EQ(round.cut.weight, cutWeight(g, mask)) << "the reported cut weighs otherwise";
          EXPECT_LT(round.cut.weight, bound);
          finalBound = round.cut.weight;
        }
        const Weight lightest = lightestCut(g);
        if (afterTests) {
          bool kept = lightest >= finalBound;
          for (const unsigned mask : partitions(g.n))
            kept = kept || (cutWeight(g, mask) == lightest && !splitsASet(sets, g.n, mask));
          EXPECT_TRUE(kept) << "every minimum cut lighter than " << finalBound << " is lost";
        } else {
          for (const unsigned mask : partitions(g.n)) {
            if (cutWeight(g, mask) < finalBound) {
              EXPECT_FALSE(splitsASet(sets, g.n, mask)) << "the cut " << mask << " is lost";
            }
          }
        }
        NodeId roots = 0;
        for (NodeId v = 0; v < g.n; ++v) roots += sets.find(v) == v ? 1 : 0;
        EXPECT_EQ(roots, rootsBefore - round.joined);
      }
    }
  }
}

// Dense multigraphs of 2..10 nodes, 16 to 20 edges per node: two clusters (heavy edges inside,
// few light ones between) or none, so that the solver looks for clusters first.
SmallGraph drawDenseGraph(unsigned seed) {
  std::mt19937 random(seed);
  SmallGraph g;
  g.n = 2 + random() % 9;
  const NodeId split = random() % 2 == 0 ? g.n : 1 + random() % (g.n - 1);
  const unsigned count = g.n * (16 + random() % 5);
  for (NodeId v = 1; v < g.n; ++v) g.edges.push_back({v, NodeId(random() % v), random() % 7});
  // Edges between the clusters are one in twenty, weighing 0..2; those inside 1..20.
  while (g.edges.size() < count) {
    const NodeId u = random() % g.n;
    const NodeId v = random() % g.n;
    if (u == v) continue;
    const bool across = (u < split) != (v < split);
    if (across && random() % 20 != 0) continue;
    g.edges.push_back({u, v, Weight(across ? random() % 3 : 1 + random() % 20)});
  }
  return g;
}

// The lightest cluster is a true cut of the graph, lighter than the bound, with both sides
// non-empty; the solver answers the lightest cut whether clusters lowered its bound or not.
TEST(FastMinimumCutEngine, ClusterCutsAreTrueCutsAndTheSolverStaysExact) {
  for (const unsigned threadCount : {1u, 3u}) {
    Workers workers(threadCount);
    for (unsigned seed = 1; seed <= SOLVER_SEEDS; ++seed) {
      const SmallGraph g = drawDenseGraph(seed);
      SCOPED_TRACE(::testing::Message()
                   << "threads " << threadCount << " seed " << seed << ": " << g);
      EdgeArrays arrays = arraysOf(g);
      std::vector<Weight> degree(g.n, 0);
      for (const Edge& e : g.edges) {
        degree[e.u] += e.w;
        degree[e.v] += e.w;
      }
      const Weight bound = *std::min_element(degree.begin(), degree.end());
      const ClusterCut<> cluster = lightestCluster(arrays, bound, seed, workers);
      if (cluster.found) {
        unsigned mask = 0;
        for (NodeId v = 0; v < g.n; ++v) mask |= unsigned(cluster.side[v]) << v;
        ASSERT_NE(mask, 0u);
        ASSERT_NE(mask, (1u << g.n) - 1);
        EXPECT_EQ(cluster.weight, cutWeight(g, mask));
        EXPECT_LT(cluster.weight, bound);
      }
      SolverOptions options;
      options.seed = seed;
      options.teamArcs = 0;
      const CutSolution solution = solveMinimumCut(arrays, workers, options);
      ASSERT_TRUE(solution.connected);
      unsigned mask = 0;
      for (NodeId v = 0; v < g.n; ++v) mask |= unsigned(solution.side[v] != solution.side[0]) << v;
      ASSERT_NE(mask, 0u) << "one side is empty";
      EXPECT_EQ(cutWeight(g, mask), lightestCut(g));
      EXPECT_EQ(solution.weight, double(lightestCut(g)));
    }
  }
  // A ring of 8 cliques of 40, joined by edges of weight 1: its lightest degree is 39, a
  // clique's cut 2.
  SmallGraph ring{320, {}};
  for (NodeId c = 0; c < 8; ++c) {
    for (NodeId i = 0; i < 40; ++i)
      for (NodeId j = i + 1; j < 40; ++j) ring.edges.push_back({40 * c + i, 40 * c + j, 1});
    ring.edges.push_back({40 * c, 40 * ((c + 1) % 8) + 5, 1});
  }
  Workers workers(1);
  EdgeArrays arrays = arraysOf(ring);
  const ClusterCut<> cluster = lightestCluster(arrays, Weight{39}, 7, workers);
  ASSERT_TRUE(cluster.found);
  EXPECT_EQ(cluster.weight, 2u);
}

// The solver in each width it is compiled for, on the same whole weights: the width changes the
// arithmetic, never the answer's weight.
TEST(FastMinimumCutEngine, SolverFindsTheLightestPartitionInEveryWidth) {
  for (const WeightWidth width : {WeightWidth::BITS_64, WeightWidth::BITS_128,
                                  WeightWidth::BITS_256, WeightWidth::BITS_FULL}) {
    for (const unsigned threadCount : {1u, 4u}) {
      for (unsigned seed = 1; seed <= SOLVER_SEEDS; ++seed) {
        const SmallGraph g = drawGraph(seed);
        SCOPED_TRACE(::testing::Message() << "width " << int(width) << " threads " << threadCount
                                          << " seed " << seed << ": " << g);
        Workers workers(threadCount);
        SolverOptions options;
        options.seed = seed;
        if (seed % 2 == 0) options.directArcs = 0;
        // The team on graphs of every size, or only where it pays.
        if (seed % 3 != 0) options.teamArcs = 0;
        EdgeArrays arrays = arraysOf(g, width);
        const CutSolution solution = solveMinimumCut(arrays, workers, options);
        ASSERT_TRUE(solution.connected);
        unsigned mask = 0;
        for (NodeId v = 0; v < g.n; ++v)
          mask |= unsigned(solution.side[v] != solution.side[0]) << v;
        ASSERT_NE(mask, 0u) << "one side is empty";
        EXPECT_EQ(cutWeight(g, mask), lightestCut(g));
        EXPECT_EQ(solution.weight, double(lightestCut(g)));
      }
    }
  }
}

// Shapes where a round of scans certifies only the few edges it closes last (a cycle of equal
// weights: every attachment stays below the bound until the scan comes round), so that rounds
// that shrink the graph by a constant would cost quadratic time. Each must shrink by a share:
// the number of rounds, not their time, is held to a logarithm of the nodes.
TEST(FastMinimumCutEngine, CyclesOfEqualWeightsTakeLogarithmicallyManyRounds) {
  struct Case {
    const char* name;
    NodeId n;
    std::vector<Edge> edges;
    Weight lightest;
  };
  const auto cycle = [](NodeId first, NodeId n, Weight w, std::vector<Edge>& edges) {
    for (NodeId k = 0; k < n; ++k) edges.push_back({first + k, first + (k + 1) % n, w});
  };
  std::vector<Case> cases;
  for (const NodeId n : {3u, 64u, 1000u, 20000u}) {
    Case c{"cycle", n, {}, 2};
    cycle(0, n, 1, c.edges);
    cases.push_back(c);
  }
  {
    // A path of equal weights closing a cycle through a heavy triangle.
    Case c{"path through a heavy triangle", 5003, {}, 6};
    cycle(0, 5003, 3, c.edges);
    c.edges.push_back({0, 1, 20});
    c.edges.push_back({1, 2, 20});
    c.edges.push_back({0, 2, 20});
    cases.push_back(c);
  }
  {
    // 50 cycles of 100, each joined to a hub by two edges: the lightest cut is a node's own.
    Case c{"star of cycles", 5001, {}, 2};
    for (NodeId k = 0; k < 50; ++k) {
      cycle(1 + 100 * k, 100, 1, c.edges);
      c.edges.push_back({0, 1 + 100 * k, 1});
      c.edges.push_back({0, 1 + 100 * k + 50, 1});
    }
    cases.push_back(c);
  }
  for (const Case& c : cases) {
    for (const unsigned threadCount : {1u, 4u}) {
      SCOPED_TRACE(::testing::Message() << c.name << " of " << c.n << ", threads " << threadCount);
      SmallGraph g{c.n, c.edges};
      EdgeArrays arrays = arraysOf(g);
      Workers workers(threadCount);
      const CutSolution solution = solveMinimumCut(arrays, workers, SolverOptions{});
      ASSERT_TRUE(solution.connected);
      EXPECT_EQ(solution.weight, double(c.lightest));
      Weight crossing = 0;
      for (const Edge& e : c.edges)
        if (solution.side[e.u] != solution.side[e.v]) crossing += e.w;
      EXPECT_EQ(crossing, c.lightest) << "the sides weigh something else";
      // Halving per round gives log2(n); a worker's share boundary may keep a pair apart.
      EXPECT_LE(solution.rounds, 2 * std::log2(double(c.n)) + 4) << solution.rounds << " rounds";
    }
  }
}

// A sink that answers false at its stopAt-th report (never with 0) and keeps what it was told.
class CountingSink : public ProgressSink {
 public:
  explicit CountingSink(unsigned stopAt) : stopAt_(stopAt) {}
  bool report(const SolveState& state) override {
    states.push_back(state);
    return stopAt_ == 0 || states.size() < stopAt_;
  }
  std::vector<SolveState> states;

 private:
  unsigned stopAt_;
};

// With every poll reported, a sink that says stop at call N stops the solve right there, with
// no answer, wherever the poll is (between steps or inside a scan of thousands of nodes); a sink
// that never says stop changes nothing. The graphs: a seeded random multigraph (the scans
// decide), a circular ladder of 2 x 2500 nodes (every round scans; its first scans poll inside)
// and a cycle (the tests decide). With several workers the number of polls varies from run to
// run; every run polls before and after building the first graph.
TEST(FastMinimumCutEngine, ASinkThatSaysStopEndsTheSolveAndOneThatNeverDoesChangesNothing) {
  struct Case {
    const char* name;
    SmallGraph graph;
  };
  std::vector<Case> cases;
  {
    SmallGraph g{3000, {}};
    std::mt19937 random(11);
    for (NodeId v = 1; v < g.n; ++v) g.edges.push_back({v, NodeId(random() % v), 1 + random() % 9});
    for (unsigned i = 0; i < 4 * g.n; ++i) {
      const NodeId u = random() % g.n;
      const NodeId v = random() % g.n;
      if (u != v) g.edges.push_back({u, v, 1 + random() % 9});
    }
    cases.push_back({"random multigraph", g});
  }
  {
    SmallGraph g{5000, {}};
    for (NodeId i = 0; i < 2500; ++i) {
      g.edges.push_back({i, (i + 1) % 2500, 1});
      g.edges.push_back({2500 + i, 2500 + (i + 1) % 2500, 1});
      g.edges.push_back({i, 2500 + i, 1});
    }
    cases.push_back({"circular ladder", g});
  }
  {
    SmallGraph g{5000, {}};
    for (NodeId i = 0; i < g.n; ++i) g.edges.push_back({i, (i + 1) % g.n, 1});
    cases.push_back({"cycle", g});
  }
  for (const Case& c : cases) {
    for (const unsigned threadCount : {1u, 4u}) {
      SCOPED_TRACE(::testing::Message() << c.name << ", threads " << threadCount);
      Workers workers(threadCount);
      const auto solve = [&](ProgressSink* sink) {
        EdgeArrays arrays = arraysOf(c.graph);
        SolverOptions options;
        options.progress = sink;
        options.progressInterval = std::chrono::nanoseconds(0);
        return solveMinimumCut(arrays, workers, options);
      };
      const CutSolution plain = solve(nullptr);
      CountingSink never(0);
      const CutSolution watched = solve(&never);
      ASSERT_FALSE(watched.stopped);
      EXPECT_EQ(watched.weight, plain.weight);
      if (threadCount == 1) {
        EXPECT_EQ(watched.side, plain.side);
        EXPECT_EQ(watched.rounds, plain.rounds);
      }
      const std::size_t calls = never.states.size();
      ASSERT_GE(calls, 3u);
      // What the sink is told only ever moves forward, and ends with the answer.
      for (std::size_t k = 1; k < calls; ++k) {
        EXPECT_GE(never.states[k].rounds, never.states[k - 1].rounds);
        EXPECT_LE(never.states[k].nodesLeft, never.states[k - 1].nodesLeft);
        if (never.states[k - 1].bestKnown) {
          EXPECT_LE(never.states[k].best, never.states[k - 1].best);
        }
      }
      EXPECT_EQ(never.states.back().best, plain.weight);
      EXPECT_EQ(never.states.front().nodesLeft, c.graph.n);

      std::vector<std::size_t> stops{1, 2};
      if (threadCount == 1) stops.insert(stops.end(), {calls / 2, calls});
      for (const std::size_t stopAt : stops) {
        CountingSink sink(static_cast<unsigned>(stopAt));
        const CutSolution stopped = solve(&sink);
        EXPECT_TRUE(stopped.stopped) << "stop at " << stopAt << " of " << calls;
        EXPECT_FALSE(stopped.connected);
        EXPECT_TRUE(stopped.side.empty());
        EXPECT_EQ(sink.states.size(), stopAt) << "the solve went on after the stop";
      }
    }
  }
}

// Reports come no more often than the interval asks: with an hour, only the first poll reports.
TEST(FastMinimumCutEngine, ProgressGateReportsOncePerInterval) {
  CountingSink sink(0);
  ProgressGate gate(&sink, std::chrono::hours(1));
  for (unsigned k = 0; k < 1000; ++k) gate.poll();
  EXPECT_EQ(sink.states.size(), 1u);
  EXPECT_FALSE(gate.stopped());
  CountingSink stopper(1);
  ProgressGate stopping(&stopper, std::chrono::hours(1));
  EXPECT_THROW(stopping.poll(), SolveStopped);
  EXPECT_TRUE(stopping.stopped());
  // Once stopped, every later poll throws again without asking the sink.
  EXPECT_THROW(stopping.poll(), SolveStopped);
  EXPECT_EQ(stopper.states.size(), 1u);
  ProgressGate nobody;
  EXPECT_NO_THROW(nobody.poll());
  EXPECT_FALSE(nobody.watched());
}

// Every popped node has the largest key, min(attachment, cap), among those left, for a random mix
// of attachments to new and queued nodes, and keeps its attachment: compared with a plain set of
// (key, node).
// Attachments are drawn as 0..most times 2^shift, so that wide ones pass 2^64.
template <typename W, typename Queue>
void checkQueueAgainstASet(Queue& queue, NodeId n, W cap, std::uint64_t most, int shift,
                           unsigned seed) {
  std::mt19937_64 random(seed);
  std::vector<W> attached(n, W(0));
  std::vector<int> state(n, 0);  // 0 untouched, 1 queued, 2 taken
  std::set<std::pair<W, NodeId>> reference;
  const auto key = [cap](W r) { return std::min(r, cap); };
  const auto pop = [&] {
    const NodeId popped = queue.popMax();
    ASSERT_EQ(state[popped], 1);
    ASSERT_TRUE(key(attached[popped]) == reference.rbegin()->first);
    EXPECT_TRUE(queue.isTaken(popped));
    EXPECT_TRUE(queue.attachment(popped) == attached[popped]);
    reference.erase({key(attached[popped]), popped});
    state[popped] = 2;
  };
  for (unsigned step = 0; step < 20 * n; ++step) {
    const NodeId v = random() % n;
    if (random() % 4 == 0 && !reference.empty()) {
      pop();
    } else if (state[v] != 2) {
      EXPECT_EQ(queue.isUntouched(v), state[v] == 0);
      const W w = random() % 3 == 0 ? W(0) : shiftedWeight<W>(random() % (most + 1), shift);
      if (state[v] == 1) reference.erase({key(attached[v]), v});
      EXPECT_TRUE(queue.attach(v, w) == attached[v]);
      attached[v] += w;
      state[v] = 1;
      reference.emplace(key(attached[v]), v);
    }
  }
  while (!reference.empty()) {
    ASSERT_FALSE(queue.empty());
    pop();
  }
  EXPECT_TRUE(queue.empty());
}

// Each queue in 64-bit weights, and the heap in 128-bit ones with keys of either width:
// attachments beyond 2^64 under a cap below it, and beyond both.
TEST(FastMinimumCutEngine, BucketQueueAndHeapTakeALargestKeyFirst) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    const NodeId n = 5 + seed * 7;
    const Weight cap = seed % 2 == 0 ? 3 : 50;
    BucketQueue<> buckets(n, cap);
    checkQueueAgainstASet(buckets, n, cap, 20, 0, seed);
    const Weight heapCap = seed % 3 == 0 ? Weight{1} << 62 : cap;
    AddressableHeap<> heap(n, heapCap);
    checkQueueAgainstASet(heap, n, heapCap, seed % 3 == 0 ? Weight{1} << 40 : 20, 0, seed);
    const Weight128 wideBuckets = 40;
    BucketQueue<Weight128> wideBucketQueue(n, wideBuckets);
    checkQueueAgainstASet(wideBucketQueue, n, wideBuckets, 15, 0, seed);
    const Weight128 narrowCap = shiftedWeight<Weight128>(3, 61);
    AddressableHeap<Weight128, Weight64> narrowKeys(n, narrowCap);
    checkQueueAgainstASet(narrowKeys, n, narrowCap, 1u << 20, 41, seed);
    const Weight128 wideCap = shiftedWeight<Weight128>(5, 100);
    AddressableHeap<Weight128> wideKeys(n, wideCap);
    checkQueueAgainstASet(wideKeys, n, wideCap, 1u << 20, 81, seed);
  }
}

TEST(FastMinimumCutEngine, ConcurrentUnionsGiveTheSameSetsAsSequentialOnes) {
  constexpr NodeId N = 20000;
  std::vector<std::pair<NodeId, NodeId>> pairs;
  std::mt19937 random(5);
  for (unsigned i = 0; i < N; ++i) pairs.emplace_back(random() % N, random() % N);
  UnionFind sequential(N);
  for (const auto& [a, b] : pairs) sequential.unite(a, b);
  UnionFind concurrent(N);
  Workers workers(8);
  workers.run([&](unsigned w) {
    const auto [first, last] = Workers::share(pairs.size(), w, workers.size());
    for (std::size_t i = first; i < last; ++i) concurrent.unite(pairs[i].first, pairs[i].second);
  });
  for (NodeId v = 0; v < N; ++v) {
    ASSERT_EQ(concurrent.find(v), sequential.find(v)) << "node " << v;
    ASSERT_LE(concurrent.find(v), v) << "a set's representative is its smallest node";
  }
}

// The scale a tally of weights chooses, gathered in `shares` tallies merged as the plugin's
// workers merge theirs.
WeightScale scaleOf(const std::vector<double>& weights, unsigned shares, bool* valid) {
  std::vector<WeightTally> tallies(shares);
  for (std::size_t i = 0; i < weights.size(); ++i) tallies[i % shares].add(weights[i]);
  for (unsigned k = 1; k < shares; ++k) tallies[0].merge(tallies[k]);
  *valid = tallies[0].valid();
  return tallies[0].scale();
}

std::vector<double> copies(double w, unsigned count) {
  return std::vector<double>(count, w);
}

// Every weight becomes w * 2^exponent exactly, with 2^exponent the lowest set bit among them (so
// the scaled weights have no common factor of two), in the narrowest width that holds twice their
// sum, whatever the shares.
TEST(FastMinimumCutEngine, WeightsScaleExactlyByTheirLowestBitIntoTheNarrowestWidth) {
  struct Case {
    const char* name;
    std::vector<double> weights;
    int exponent;
    WeightWidth width;
  };
  const double subnormal = std::numeric_limits<double>::denorm_min();
  std::vector<double> decimals = copies(0.1, 6000);
  decimals.push_back(0.7);
  const std::vector<Case> cases{
      {"whole", {0, 1, 7, 4e15, 100}, 0, WeightWidth::BITS_64},
      {"even whole", {2, 4, 4e15}, -1, WeightWidth::BITS_64},
      // The width holds twice the total: 64 bits up to a total below 2^63.
      {"whole, summing to nearly 2^63", {4e18, 4e18, 1}, 0, WeightWidth::BITS_64},
      {"whole, summing past 2^63", {4e18, 4e18, 4e18, 1}, 0, WeightWidth::BITS_128},
      // 0.1 is 0xCCCCCCCCCCCCD * 2^-55: 2559 of them sum below 2^63 units, 2560 do not.
      {"tenths, few", copies(0.1, 2559), 55, WeightWidth::BITS_64},
      {"tenths, one more", copies(0.1, 2560), 55, WeightWidth::BITS_128},
      {"tenths, many", decimals, 55, WeightWidth::BITS_128},
      {"sevenths", {1.0 / 7, 2.0 / 7, 100.0 / 7}, 54, WeightWidth::BITS_64},
      {"huge beside tiny", {1e15, 0.12346, 0.12345}, 56, WeightWidth::BITS_128},
      {"1e30 beside 1e-30", {1e30, 1e-30}, 147, WeightWidth::BITS_256},
      {"largest doubles", {1e308, 1e308, 1}, 0, WeightWidth::BITS_FULL},
      {"subnormals alone", {subnormal, 3 * subnormal, 1e-310}, 1074, WeightWidth::BITS_64},
      {"subnormal beside 1", {subnormal, 1}, 1074, WeightWidth::BITS_FULL},
      {"every weight zero", {0, 0, -0.0}, 0, WeightWidth::BITS_64},
  };
  for (const Case& c : cases) {
    for (const unsigned shares : {1u, 3u}) {
      SCOPED_TRACE(::testing::Message() << c.name << ", " << shares << " shares");
      bool valid = false;
      const WeightScale scale = scaleOf(c.weights, shares, &valid);
      EXPECT_TRUE(valid);
      EXPECT_EQ(scale.exponent(), c.exponent);
      EXPECT_EQ(int(scale.width()), int(c.width));
      for (const double w : c.weights) {
        // Scaled and back is the same double: nothing was rounded away.
        const WeightFull full = scale.scaled<WeightFull>(w);
        EXPECT_EQ(scale.unscaled(full), w);
        EXPECT_EQ(bitLength(full), w == 0 ? 0u : unsigned(std::ilogb(w) + 1 + c.exponent));
        if (scale.width() == WeightWidth::BITS_64) {
          EXPECT_EQ(scale.unscaled(scale.scaled<Weight64>(w)), w);
        }
      }
    }
  }
  for (const double bad : {-1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    bool valid = true;
    scaleOf({1, bad, 2}, 2, &valid);
    EXPECT_FALSE(valid) << bad;
  }
}

// A whole number of any width back to a double: the nearest one, ties to even, rounded once, at
// the precision a double has at that magnitude (subnormals included); beyond the largest double,
// infinity.
TEST(FastMinimumCutEngine, WideWeightsConvertBackRoundedOnce) {
  const auto power = [](unsigned e) { return shiftedWeight<WeightFull>(1, int(e)); };
  const WeightFull two53 = power(53);
  struct Case {
    const char* name;
    WeightFull value;
    int exponent;  // value * 2^-exponent
    double expected;
  };
  const double largest = std::numeric_limits<double>::max();
  const WeightFull largestWhole = power(1024) - power(971);  // the largest double, 2^1024 - 2^971
  const std::vector<Case> cases{
      {"zero", WeightFull(0), 5, 0},
      {"2^53 + 1, a tie, to even", two53 + 1, 0, 9007199254740992.0},
      {"2^53 + 3, a tie, to even", two53 + 3, 0, 9007199254740996.0},
      {"2^54 + 1, below the tie", power(54) + 1, 0, 18014398509481984.0},
      {"2^54 + 3, above the tie", power(54) + 3, 0, 18014398509481988.0},
      {"the largest double", largestWhole, 0, largest},
      {"just below the rounding to infinity", largestWhole + power(969), 0, largest},
      {"half an ulp past the largest double", largestWhole + power(970), 0,
       std::numeric_limits<double>::infinity()},
      {"the smallest subnormal", WeightFull(1), 1074, std::numeric_limits<double>::denorm_min()},
      {"half the smallest subnormal, a tie, to zero", WeightFull(1), 1075, 0},
      {"three halves of it, a tie, to even", WeightFull(3), 1075,
       2 * std::numeric_limits<double>::denorm_min()},
      {"a subnormal with bits to drop", WeightFull(0x1F), 1076,
       8 * std::numeric_limits<double>::denorm_min()},
      {"tenths summed", WeightFull(3 * 0xCCCCCCCCCCCCDull), 55, 0.30000000000000004},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(unscaledWeight(c.value, c.exponent), c.expected);
  }
  // Just above a tie rounds up, however far below the last kept bit the extra bit is:
  // (2^53 + 1) * 2^200 + 1, scaled back by 2^-200.
  EXPECT_EQ(unscaledWeight(shiftedWeight<WeightFull>(0x20000000000001ull, 200) + WeightFull(1),
                           200),
            9007199254740994.0);
  // The 64-bit type rounds the same way.
  EXPECT_EQ(unscaledWeight(Weight64{9007199254740993ull}, 0), 9007199254740992.0);
  EXPECT_EQ(unscaledWeight(Weight64{3}, 1), 1.5);
}

// Additions by several threads into one wide number at once, with carries through every limb:
// the limbs end up holding the exact sum.
TEST(FastMinimumCutEngine, ConcurrentWideAdditionsSumExactly) {
  constexpr unsigned ADDS = 20000;
  const WeightFull allOnes = shiftedWeight<WeightFull>(1, 2100) - WeightFull(1);
  const Weight128 low = shiftedWeight<Weight128>(~std::uint64_t{0}, 0);
  WeightFull full{};
  Weight128 narrow{};
  Workers workers(8);
  workers.run([&](unsigned) {
    for (unsigned k = 0; k < ADDS; ++k) {
      atomicAdd(full, k % 2 == 0 ? allOnes : WeightFull(1));
      atomicAdd(narrow, low);
    }
  });
  WeightFull expectedFull{};
  Weight128 expectedNarrow{};
  for (unsigned k = 0; k < ADDS * workers.size(); ++k) {
    expectedFull += k % 2 == 0 ? allOnes : WeightFull(1);
    expectedNarrow += low;
  }
  EXPECT_TRUE(full == expectedFull);
  EXPECT_TRUE(narrow == expectedNarrow);
}

}  // namespace
}  // namespace fastcut
