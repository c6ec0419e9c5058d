// LEMON's SmartGraph pushes default-constructed node and arc records whose fields it fills in
// right after; once inlined into our code GCC 12 takes that for a read of uninitialized memory.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <lemon/hao_orlin.h>
#include <lemon/nagamochi_ibaraki.h>
#include <lemon/smart_graph.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "kestrin/bench/Peers.h"

namespace kestrin::bench {
namespace {

// NagamochiIbaraki needs integer capacities, and int keeps both LEMON peers on the same
// arithmetic. Our weights are integers 1..100, so nothing is rounded; anything else is refused
// rather than silently changed.
std::vector<int> integerWeights(const Instance& instance) {
  std::vector<int> out;
  out.reserve(instance.weights.size());
  // Summed in double because an int sum could overflow before the test after the loop sees it.
  double total = 0;
  for (double w : instance.weights) {
    if (w != std::floor(w) || w < 0)
      throw std::runtime_error("LEMON peers take non-negative integer weights only");
    total += w;
    out.push_back(static_cast<int>(w));
  }
  // A cut's weight is a sum of some of these weights, so bounding the total bounds every cut. Two
  // weights of 1,500,000,000 each fit an int, but their total of 3,000,000,000 exceeds
  // 2,147,483,647 and is refused.
  if (total > std::numeric_limits<int>::max())
    throw std::runtime_error("LEMON peers: total weight overflows int");
  return out;
}

// Undirected form: each input edge becomes one LEMON edge with one capacity. The graph is built
// once and solve() runs a fresh algorithm object over it, so repeated solves start from the same
// input.
class NagamochiIbarakiCut final : public PreparedCut {
 public:
  explicit NagamochiIbarakiCut(const Instance& instance) : capacity_(graph_) {
    const std::vector<int> weights = integerWeights(instance);
    graph_.reserveNode(static_cast<int>(instance.nodeCount));
    graph_.reserveEdge(static_cast<int>(instance.edges.size()));
    // SmartGraph gives out ids from 0 in insertion order, so id v is the instance's node v and
    // nodeFromId can look up endpoints directly.
    for (uint32_t v = 0; v < instance.nodeCount; ++v) graph_.addNode();
    for (size_t e = 0; e < instance.edges.size(); ++e) {
      const auto edge =
          graph_.addEdge(graph_.nodeFromId(static_cast<int>(instance.edges[e].first)),
                         graph_.nodeFromId(static_cast<int>(instance.edges[e].second)));
      capacity_[edge] = weights[e];
    }
  }

  double solve() override {
    lemon::NagamochiIbaraki<lemon::SmartGraph, lemon::SmartGraph::EdgeMap<int>> algorithm(
        graph_, capacity_);
    algorithm.run();
    return algorithm.minCutValue();
  }

 private:
  // Must stay declared before capacity_: members are initialised in declaration order, and the map
  // attaches itself to the graph. It is attached while the graph is empty and grows as edges are
  // added.
  lemon::SmartGraph graph_;
  lemon::SmartGraph::EdgeMap<int> capacity_;
};

// Directed form: Hao-Orlin works on a digraph, so each undirected edge becomes two opposite arcs
// of equal capacity.
class HaoOrlinCut final : public PreparedCut {
 public:
  explicit HaoOrlinCut(const Instance& instance) : capacity_(graph_) {
    const std::vector<int> weights = integerWeights(instance);
    graph_.reserveNode(static_cast<int>(instance.nodeCount));
    graph_.reserveArc(static_cast<int>(2 * instance.edges.size()));
    for (uint32_t v = 0; v < instance.nodeCount; ++v) graph_.addNode();
    for (size_t e = 0; e < instance.edges.size(); ++e) {
      const auto u = graph_.nodeFromId(static_cast<int>(instance.edges[e].first));
      const auto v = graph_.nodeFromId(static_cast<int>(instance.edges[e].second));
      capacity_[graph_.addArc(u, v)] = weights[e];
      capacity_[graph_.addArc(v, u)] = weights[e];
    }
  }

  double solve() override {
    lemon::HaoOrlin<lemon::SmartDigraph, lemon::SmartDigraph::ArcMap<int>> algorithm(graph_,
                                                                                     capacity_);
    // init() has to come before calculateOut(). That one phase is enough because the arcs are
    // symmetric: an edge of weight 5 across the cut adds 5 to the outgoing side and 5 to the
    // incoming side, so calculateIn() could not find a smaller value.
    algorithm.init();
    algorithm.calculateOut();
    return algorithm.minCutValue();
  }

 private:
  lemon::SmartDigraph graph_;
  lemon::SmartDigraph::ArcMap<int> capacity_;
};

}  // namespace

std::unique_ptr<PreparedCut> prepareLemonNagamochiIbaraki(const Instance& instance) {
  return std::make_unique<NagamochiIbarakiCut>(instance);
}

std::unique_ptr<PreparedCut> prepareLemonHaoOrlin(const Instance& instance) {
  return std::make_unique<HaoOrlinCut>(instance);
}

double lemonNagamochiIbaraki(const Instance& instance) {
  return prepareLemonNagamochiIbaraki(instance)->solve();
}

double lemonHaoOrlin(const Instance& instance) {
  return prepareLemonHaoOrlin(instance)->solve();
}

}  // namespace kestrin::bench
