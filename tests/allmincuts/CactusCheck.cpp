#include "CactusCheck.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <memory>

#include <gtest/gtest.h>

#include <kestrin/BooleanAlgorithm.h>
#include <kestrin/Plugin.h>

namespace allcuts_test {
namespace {

__extension__ typedef unsigned __int128 Exact;

// Every weight as a whole number of units of the lowest bit any of them has.
struct ExactWeights {
  int lowest = 0;
  std::vector<Exact> units;
  explicit ExactWeights(const mincut::CutGraph& graph) {
    bool any = false;
    for (const mincut::WeightedEdge& e : graph.edges) {
      if (!(e.w > 0)) continue;
      // The lowest set bit: halve the scaled value until it stops being whole.
      int exponent = 0;
      std::frexp(e.w, &exponent);
      int low = exponent - 53;
      while (std::ldexp(e.w, -(low + 1)) == std::floor(std::ldexp(e.w, -(low + 1)))) ++low;
      if (!any || low < lowest) lowest = low;
      any = true;
    }
    for (const mincut::WeightedEdge& e : graph.edges)
      units.push_back(e.w > 0 && e.u != e.v ? static_cast<Exact>(std::ldexp(e.w, -lowest)) : 0);
  }
  double toDouble(Exact x) const {
    const double high = static_cast<double>(static_cast<std::uint64_t>(x >> 64));
    const double low = static_cast<double>(static_cast<std::uint64_t>(x));
    return std::ldexp(std::ldexp(high, 64) + low, lowest);
  }
};

}  // namespace

AllRun runAllMinimumCuts(mincut::HostGraph& host, mincut::Metric metric,
                         std::optional<unsigned> threads) {
  for (const ksn::edge e : host.edges) host.result->setEdgeValue(e, true);
  ksn::DataSet dataSet = mincut::dataSetFor(host, metric);
  if (threads) dataSet.set("threads", *threads);
  AllRun run;
  run.cactus.count = "not filled";
  dataSet.set(ksn::MinimumCutCactus::DATA_SET_NAME, &run.cactus);
  ksn::AlgorithmContext context(host.graph.get(), &dataSet);
  std::unique_ptr<ksn::Plugin> object(ksn::PluginLister::getPluginObject(ALL_PLUGIN_NAME, &context));
  auto* algorithm = dynamic_cast<ksn::BooleanAlgorithm*>(object.get());
  EXPECT_NE(algorithm, nullptr);
  if (algorithm == nullptr) return run;
  run.ran = algorithm->run();
  run.selected = mincut::readSelection(host);
  return run;
}

std::vector<bool> runOther(const std::string& plugin, mincut::HostGraph& host,
                           mincut::Metric metric) {
  for (const ksn::edge e : host.edges) host.result->setEdgeValue(e, true);
  ksn::DataSet dataSet = mincut::dataSetFor(host, metric);
  ksn::AlgorithmContext context(host.graph.get(), &dataSet);
  std::unique_ptr<ksn::Plugin> object(ksn::PluginLister::getPluginObject(plugin, &context));
  auto* algorithm = dynamic_cast<ksn::BooleanAlgorithm*>(object.get());
  EXPECT_NE(algorithm, nullptr);
  if (algorithm == nullptr) return {};
  EXPECT_TRUE(algorithm->run()) << plugin;
  return mincut::readSelection(host);
}

BruteForce bruteForce(const mincut::CutGraph& graph) {
  const ExactWeights exact(graph);
  BruteForce out;
  out.crossingSome.assign(graph.edges.size(), false);
  const unsigned n = graph.nodeCount;
  Exact best = 0;
  bool first = true;
  for (Side side = 1; side < (Side{1} << (n - 1)); ++side) {
    const Side nodes = side << 1;  // node 0 always outside
    Exact w = 0;
    for (std::size_t i = 0; i < graph.edges.size(); ++i) {
      const mincut::WeightedEdge& e = graph.edges[i];
      if (((nodes >> e.u) & 1) != ((nodes >> e.v) & 1)) w += exact.units[i];
    }
    if (first || w < best) {
      best = w;
      out.cuts.clear();
      first = false;
    }
    if (w == best) out.cuts.insert(nodes);
  }
  out.weight = exact.toDouble(best);
  for (const Side nodes : out.cuts)
    for (std::size_t i = 0; i < graph.edges.size(); ++i)
      if (((nodes >> graph.edges[i].u) & 1) != ((nodes >> graph.edges[i].v) & 1))
        out.crossingSome[i] = true;
  return out;
}

double exactWeight(const mincut::CutGraph& graph, const std::vector<bool>& selected) {
  const ExactWeights exact(graph);
  Exact w = 0;
  for (std::size_t i = 0; i < graph.edges.size(); ++i)
    if (selected[i]) w += exact.units[i];
  return exact.toDouble(w);
}

// A graph drawn as a cactus of up to 16 nodes: tree edges of weight 2 and cycles of weight 1
// hung on earlier nodes, some nodes doubled into a pair joined by 5, and with one seed in three
// a few extra edges of weight 1 that take some of the cuts away. Every cut of weight 2 is found
// only through the splits and the gluing of cycles.
mincut::CutGraph drawCactusLike(unsigned seed) {
  std::mt19937 random(seed);
  mincut::CutGraph g{1, {}};
  const unsigned limit = 6 + random() % 11;
  while (g.nodeCount < limit) {
    const unsigned anchor = random() % g.nodeCount;
    if (random() % 3 == 0 || g.nodeCount + 2 > limit) {
      g.edges.push_back({anchor, g.nodeCount, 2});
      ++g.nodeCount;
    } else {
      const unsigned length = std::min<unsigned>(3 + random() % 4, limit - g.nodeCount + 1);
      unsigned previous = anchor;
      for (unsigned i = 1; i < length; ++i) {
        g.edges.push_back({previous, g.nodeCount, 1});
        previous = g.nodeCount++;
      }
      g.edges.push_back({previous, anchor, 1});
    }
    if (g.nodeCount < limit && random() % 4 == 0) {
      g.edges.push_back({g.nodeCount - 1, g.nodeCount, 5});
      ++g.nodeCount;
    }
  }
  if (random() % 3 == 0)
    for (unsigned k = random() % 3; k > 0; --k)
      g.edges.push_back({static_cast<unsigned>(random() % g.nodeCount),
                         static_cast<unsigned>(random() % g.nodeCount), 1});
  return g;
}

CactusCuts cutsOfCactus(const ksn::MinimumCutCactus& cactus, const mincut::HostGraph& host) {
  CactusCuts out;
  const unsigned k = cactus.nodeCount;
  // Which cycle each edge is on (-1: a tree edge), from the documented order: a cycle's edges
  // follow each other, each starting where the last ended, until one ends where the first began.
  std::vector<int> cycleOf(cactus.edges.size(), -1);
  std::vector<std::vector<std::size_t>> cycles;
  for (std::size_t i = 0; i < cactus.edges.size();) {
    if (!cactus.edges[i].cycle) {
      ++i;
      continue;
    }
    std::vector<std::size_t> cycle{i};
    const unsigned start = cactus.edges[i].a;
    std::size_t j = i;
    while (cactus.edges[j].b != start) {
      ++j;
      if (j == cactus.edges.size() || !cactus.edges[j].cycle ||
          cactus.edges[j].a != cactus.edges[j - 1].b) {
        out.problem = "a cycle of the cactus does not close";
        return out;
      }
      cycle.push_back(j);
    }
    if (cycle.size() < 3) out.problem = "a cycle of fewer than three edges";
    for (const std::size_t e : cycle) cycleOf[e] = static_cast<int>(cycles.size());
    cycles.push_back(cycle);
    i = j + 1;
  }
  for (const ksn::MinimumCutCactus::Edge& e : cactus.edges)
    if (e.a >= k || e.b >= k) out.problem = "an edge names no cactus node";
  if (!out.problem.empty()) return out;

  // The side of node 0's cactus node once edges without1 and without2 are taken away.
  const auto sideWithout = [&](std::size_t without1, std::size_t without2) {
    std::vector<char> reached(k, 0);
    std::vector<unsigned> stack{cactus.nodeOf[host.nodes[0].id]};
    reached[stack[0]] = 1;
    while (!stack.empty()) {
      const unsigned x = stack.back();
      stack.pop_back();
      for (std::size_t i = 0; i < cactus.edges.size(); ++i) {
        if (i == without1 || i == without2) continue;
        const auto& e = cactus.edges[i];
        const unsigned y = e.a == x ? e.b : e.b == x ? e.a : k;
        if (y < k && !reached[y]) reached[y] = 1, stack.push_back(y);
      }
    }
    Side side = 0;
    for (unsigned v = 0; v < host.nodes.size(); ++v)
      if (!reached[cactus.nodeOf[host.nodes[v].id]]) side |= Side{1} << v;
    return side;
  };
  const auto add = [&](Side side) {
    if (side == 0) {
      out.problem = "a cactus cut with an empty side";
      return;
    }
    if (!out.cuts.insert(side).second) ++out.repeats;
  };
  for (std::size_t i = 0; i < cactus.edges.size(); ++i)
    if (cycleOf[i] < 0) add(sideWithout(i, i));
  for (const std::vector<std::size_t>& cycle : cycles)
    for (std::size_t i = 0; i < cycle.size(); ++i)
      for (std::size_t j = i + 1; j < cycle.size(); ++j) add(sideWithout(cycle[i], cycle[j]));
  return out;
}

BruteForce expectEveryLightestBipartition(const AllRun& all, const mincut::CutGraph& graph,
                                          const mincut::HostGraph& host) {
  BruteForce brute = bruteForce(graph);
  EXPECT_EQ(all.cactus.weight, brute.weight);
  EXPECT_EQ(all.cactus.count, std::to_string(brute.cuts.size()));
  EXPECT_EQ(all.selected, brute.crossingSome)
      << "selected " << ::testing::PrintToString(mincut::selectedIndexes(all.selected))
      << ", crossing some minimum cut "
      << ::testing::PrintToString(mincut::selectedIndexes(brute.crossingSome));
  if (all.cactus.connected) {
    const CactusCuts cuts = cutsOfCactus(all.cactus, host);
    EXPECT_EQ(cuts.problem, "");
    EXPECT_EQ(cuts.cuts, brute.cuts) << "the cactus stands for other cuts";
  }
  return brute;
}

}  // namespace allcuts_test
