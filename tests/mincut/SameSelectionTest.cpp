// The plugin's choice among equally light cuts is part of its behaviour: the first phase whose cut
// is strictly the lightest wins, phases take the heaviest node first and ties go to the smaller
// id, and the last node of a phase merges into the one before it, keeping that one's id. On
// integer weights the sums are exact, so that choice follows from these rules alone, whatever
// data structures carry them out. This reference applies the rules directly on a weight matrix
// of merged groups; the plugin must select exactly the same edges. It guards every change to the
// plugin's or the host's mechanics (heap, index, iteration orders) against changing an answer.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <kestrin/ForEach.h>

#include "CutOracle.h"
#include "PluginHarness.h"

namespace mincut {
namespace {

// The edges (by index) that the described phases select, for a connected graph of >= 2 nodes.
std::vector<bool> referenceSelection(const CutGraph& graph) {
  const unsigned n = graph.nodeCount;
  // weight[a][b]: summed weight of the original edges between the groups led by a and b.
  std::vector<std::vector<double>> weight(n, std::vector<double>(n, 0.0));
  for (const WeightedEdge& e : graph.edges) {
    if (e.u == e.v) continue;
    weight[e.u][e.v] += e.w;
    weight[e.v][e.u] += e.w;
  }
  std::vector<unsigned> leader(n);
  for (unsigned v = 0; v < n; ++v) leader[v] = v;
  std::set<unsigned> alive;
  for (unsigned v = 0; v < n; ++v) alive.insert(v);

  double best = std::numeric_limits<double>::infinity();
  std::vector<unsigned> bestMembers;
  while (alive.size() > 1) {
    // Maximum adjacency order: heaviest attachment first, ties to the smaller id.
    std::vector<double> attached(n, 0.0);
    std::set<std::pair<double, unsigned>> untaken;  // (-attached, id)
    for (unsigned v : alive) untaken.emplace(0.0, v);
    std::vector<unsigned> order;
    while (!untaken.empty()) {
      const unsigned x = untaken.begin()->second;
      untaken.erase(untaken.begin());
      order.push_back(x);
      for (unsigned w : alive) {
        if (weight[x][w] == 0.0 || !untaken.count({-attached[w], w})) continue;
        untaken.erase({-attached[w], w});
        attached[w] += weight[x][w];
        untaken.emplace(-attached[w], w);
      }
    }
    const unsigned s = order[order.size() - 2];
    const unsigned t = order.back();
    double cut = 0.0;
    for (unsigned w : alive)
      if (w != t) cut += weight[t][w];
    if (cut < best) {
      best = cut;
      bestMembers.clear();
      for (unsigned v = 0; v < n; ++v)
        if (leader[v] == t) bestMembers.push_back(v);
    }
    // t merges into s.
    for (unsigned v = 0; v < n; ++v)
      if (leader[v] == t) leader[v] = s;
    for (unsigned w : alive) {
      if (w == s || w == t) continue;
      weight[s][w] += weight[t][w];
      weight[w][s] = weight[s][w];
    }
    alive.erase(t);
  }
  std::vector<bool> inSide(n, false);
  for (unsigned v : bestMembers) inSide[v] = true;
  std::vector<bool> selected(graph.edges.size(), false);
  for (std::size_t i = 0; i < graph.edges.size(); ++i) {
    const WeightedEdge& e = graph.edges[i];
    selected[i] = inSide[e.u] != inSide[e.v];
  }
  return selected;
}

// The plugin's working copy numbers the nodes in the order the host iterates them, and ties go
// to the smaller working id: the reference is run on the graph renumbered the same way.
CutGraph inWorkingOrder(const HostGraph& host) {
  std::vector<unsigned> workingId(host.description.nodeCount);
  unsigned next = 0;
  ksn::node n;
  ksnForEach(n, host.graph->nodeIterator()) {
    for (unsigned i = 0; i < host.nodes.size(); ++i)
      if (host.nodes[i] == n) workingId[i] = next;
    ++next;
  }
  CutGraph renumbered = host.description;
  for (WeightedEdge& e : renumbered.edges) {
    e.u = workingId[e.u];
    e.v = workingId[e.v];
  }
  return renumbered;
}

// A connected multigraph: a random spanning tree, then extra edges (parallel ones and self-loops
// among them), with small integer weights so that equal attachments and equal cuts are common.
CutGraph randomGraph(std::mt19937& random, unsigned nodes, unsigned extraEdges,
                     unsigned maxWeight) {
  CutGraph graph;
  graph.nodeCount = nodes;
  std::uniform_int_distribution<unsigned> weight(0, maxWeight);
  for (unsigned v = 1; v < nodes; ++v) {
    std::uniform_int_distribution<unsigned> parent(0, v - 1);
    graph.edges.push_back({parent(random), v, double(weight(random) + 1)});
  }
  std::uniform_int_distribution<unsigned> node(0, nodes - 1);
  for (unsigned i = 0; i < extraEdges; ++i) {
    const unsigned u = node(random);
    const unsigned v = i % 7 == 0 ? u : node(random);
    graph.edges.push_back({u, v, double(weight(random))});
    if (i % 5 == 0) graph.edges.push_back(graph.edges.back());  // a parallel edge
  }
  std::shuffle(graph.edges.begin(), graph.edges.end(), random);
  return graph;
}

struct Family {
  const char* name;
  unsigned nodes;
  unsigned extraEdges;
  unsigned maxWeight;
  bool idGaps;  // host ids with holes, so iteration orders differ from creation order
};

void PrintTo(const Family& family, std::ostream* out) {
  *out << family.name;
}

class SameSelection : public ::testing::TestWithParam<Family> {};

TEST_P(SameSelection, AsTheDescribedPhasesOnIntegerWeights) {
  const Family& family = GetParam();
  std::mt19937 random(20261222);
  for (unsigned trial = 0; trial < 40; ++trial) {
    const CutGraph graph = randomGraph(random, family.nodes, family.extraEdges, family.maxWeight);
    ASSERT_TRUE(isConnected(graph));
    HostGraph host(graph, family.idGaps, trial);
    const RunOutcome outcome = runMinimumCut(host, Metric::Weights);
    ASSERT_TRUE(outcome.ran);
    EXPECT_EQ(selectedIndexes(outcome.selected),
              selectedIndexes(referenceSelection(inWorkingOrder(host))))
        << "trial " << trial << "\n"
        << graph;
  }
}

INSTANTIATE_TEST_SUITE_P(SeededGraphs, SameSelection,
                         ::testing::Values(Family{"UnitTies", 12, 20, 0, false},
                                           Family{"SmallWeights", 20, 40, 2, false},
                                           Family{"ZerosAndTies", 30, 60, 3, true},
                                           Family{"Larger", 60, 200, 5, true},
                                           Family{"Sparse", 40, 10, 1, true}),
                         [](const ::testing::TestParamInfo<Family>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace mincut
