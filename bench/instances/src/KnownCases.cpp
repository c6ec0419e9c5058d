#include <tuple>

#include "kestrin/bench/Instance.h"

namespace kestrin::bench {
namespace {

Instance make(std::string name, uint32_t n,
              std::vector<std::tuple<uint32_t, uint32_t, double>> es) {
  Instance out;
  out.name = std::move(name);
  out.nodeCount = n;
  for (const auto& [u, v, w] : es) {
    out.edges.emplace_back(u, v);
    out.weights.push_back(w);
  }
  return out;
}

}  // namespace

std::vector<KnownCase> knownCases() {
  std::vector<KnownCase> cases;

  // Two K4 of weight-3 edges (every node has weight 9) joined by one weight-6 edge, listed
  // first. The bridge is the minimum; the edge order is what trips Boost 1.74's
  // stoer_wagner_min_cut (Boost.Graph issue #286), which answers 9 here.
  {
    std::vector<std::tuple<uint32_t, uint32_t, double>> es{{0, 4, 6}};
    for (uint32_t base : {0u, 4u})
      for (uint32_t i = 0; i < 4; ++i)
        for (uint32_t j = i + 1; j < 4; ++j) es.emplace_back(base + i, base + j, 3);
    cases.push_back(
        {make("two-k4-bridge-6", 8, es), 6, "bridge between two K4, bridge listed first"});
  }

  // The worked example of Stoer and Wagner's paper (J. ACM 44(4), 1997), nodes renumbered
  // from 0: the minimum cut {2,3,6,7} | rest has weight 4.
  cases.push_back({make("stoer-wagner-paper", 8,
                        {{0, 1, 2},
                         {0, 4, 3},
                         {1, 2, 3},
                         {1, 4, 2},
                         {1, 5, 2},
                         {2, 3, 4},
                         {2, 6, 2},
                         {3, 6, 2},
                         {3, 7, 2},
                         {4, 5, 3},
                         {5, 6, 1},
                         {6, 7, 3}}),
                   4, "the worked example of the original paper"});

  // A triangle whose nodes all carry a heavy loop: a loop never crosses a cut, so the answer
  // is the lightest node of the triangle, 5 + 6.
  cases.push_back({make("triangle-with-loops", 3,
                        {{0, 1, 5}, {1, 2, 6}, {0, 2, 7}, {0, 0, 100}, {1, 1, 100}, {2, 2, 100}}),
                   11, "self-loops must not count"});

  // Parallel edges add up: 1 + 2 + 3 between nodes 0 and 1, a single heavier edge to node 2.
  cases.push_back({make("parallel-edges", 3, {{0, 1, 1}, {1, 0, 2}, {0, 1, 3}, {1, 2, 10}}), 6,
                   "parallel edges must add up"});

  // Two triangles joined by two edges: the minimum needs both of them, not a single node.
  cases.push_back({make("two-triangles", 6,
                        {{0, 1, 10},
                         {1, 2, 10},
                         {0, 2, 10},
                         {3, 4, 10},
                         {4, 5, 10},
                         {3, 5, 10},
                         {2, 3, 4},
                         {0, 5, 5}}),
                   9, "a minimum made of more than one edge"});

  return cases;
}

}  // namespace kestrin::bench
