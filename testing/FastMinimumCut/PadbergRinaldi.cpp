#include "PadbergRinaldi.h"

#include <atomic>
#include <memory>
#include <vector>

#include "UnionFind.h"
#include "Workers.h"

namespace fastcut {

namespace {

// The pairs united by the test with equality: each node is an end of at most one of them per
// call. Ends are claimed with atomics, so several workers can build the matching at once; a
// worker that loses the race for v gives u back, which only makes the matching smaller.
class EqualityMatching {
 public:
  EqualityMatching(NodeId n, Workers& workers) : matched_(new std::atomic<std::uint8_t>[n]) {
    workers.run([&](unsigned w) {
      const auto [first, last] = Workers::share(n, w, workers.size());
      for (std::size_t u = first; u < last; ++u) matched_[u].store(0, std::memory_order_relaxed);
    });
  }

  bool isMatched(NodeId u) const { return matched_[u].load(std::memory_order_relaxed) != 0; }

  // Unites u and v when neither is an end of a pair yet; answers whether two sets were joined.
  bool unite(NodeId u, NodeId v, UnionFind& sets) {
    if (!claim(u)) return false;
    if (claim(v)) return sets.unite(u, v);
    matched_[u].store(0, std::memory_order_relaxed);
    return false;
  }

 private:
  bool claim(NodeId v) {
    std::uint8_t free = 0;
    return matched_[v].compare_exchange_strong(free, 1, std::memory_order_relaxed);
  }

  std::unique_ptr<std::atomic<std::uint8_t>[]> matched_;
};

NodeId sumOf(const std::vector<NodeId>& counts) {
  NodeId total = 0;
  for (const NodeId count : counts) total += count;
  return total;
}

}  // namespace

template <typename Weight>
NodeId padbergRinaldi(const CsrGraph<Weight>& graph, UnionFind& sets, Weight bound,
                      Workers& workers) {
  const NodeId n = graph.nodeCount;
  const std::uint64_t* begin = graph.begin.data();
  const NodeId* target = graph.target.data();
  const Weight* weight = graph.weight.data();
  const Weight* degree = graph.degree.data();
  EqualityMatching matching(n, workers);
  std::vector<NodeId> joined(workers.size(), 0);
  workers.run([&](unsigned w) {
    const auto [first, last] = Workers::share(n, w, workers.size());
    NodeId count = 0;
    for (NodeId u = static_cast<NodeId>(first); u < last; ++u) {
      const Weight du = degree[u];
      // Each edge is an arc at both ends, so testing each arc against its own end's degree
      // tests both ends without reading the other end's degree at a random place. c <= du, so
      // du - c never wraps and 2c is never formed.
      for (std::uint64_t a = begin[u]; a < begin[u + 1]; ++a) {
        const Weight c = weight[a];
        const NodeId v = target[a];
        if (c >= bound || c > du - c) {
          if (sets.unite(u, v)) ++count;
        } else if (c == du - c && !matching.isMatched(u)) {
          if (matching.unite(u, v, sets)) ++count;
        }
      }
    }
    joined[w] = count;
  });
  return sumOf(joined);
}

template <typename Weight>
Buffer<Weight> edgeDegrees(const EdgeArrays& edges, Workers& workers) {
  Buffer<Weight> degree = Buffer<Weight>::zeroed(edges.nodeCount, Buffer<Weight>::RANDOM_ACCESS);
  Weight* d = degree.data();
  const unsigned teams = workers.size();
  workers.run([&](unsigned w) {
    const auto [first, last] = Workers::share(edges.edgeCount, w, teams);
    for (std::size_t i = first; i < last; ++i) {
      const Weight c = edges.scale.scaled<Weight>(edges.weight[i]);
      // Several workers add to one node's degree; one alone needs no atomic.
      if (teams > 1) {
        atomicAdd(d[edges.source[i]], c);
        atomicAdd(d[edges.target[i]], c);
      } else {
        d[edges.source[i]] += c;
        d[edges.target[i]] += c;
      }
    }
  });
  return degree;
}

template <typename Weight>
NodeId padbergRinaldiEdges(const EdgeArrays& edges, const Weight* degree, UnionFind& sets,
                           Weight bound, Workers& workers) {
  const NodeId n = edges.nodeCount;
  EqualityMatching matching(n, workers);
  std::vector<NodeId> joined(workers.size(), 0);
  workers.run([&](unsigned w) {
    const auto [first, last] = Workers::share(edges.edgeCount, w, workers.size());
    NodeId count = 0;
    for (std::size_t i = first; i < last; ++i) {
      const NodeId u = edges.source[i];
      const NodeId v = edges.target[i];
      const Weight c = edges.scale.scaled<Weight>(edges.weight[i]);
      const Weight du = degree[u];
      const Weight dv = degree[v];
      // c <= du and c <= dv, so no difference wraps.
      if (c >= bound || c > du - c || c > dv - c) {
        if (sets.unite(u, v)) ++count;
      } else if (c == du - c || c == dv - c) {
        if (matching.unite(u, v, sets)) ++count;
      }
    }
    joined[w] = count;
  });
  return sumOf(joined);
}

#define FASTCUT_INSTANTIATE(W)                                                        \
  template NodeId padbergRinaldi<W>(const CsrGraph<W>&, UnionFind&, W, Workers&);        \
  template Buffer<W> edgeDegrees<W>(const EdgeArrays&, Workers&);                       \
  template NodeId padbergRinaldiEdges<W>(const EdgeArrays&, const W*, UnionFind&, W, Workers&);
FASTCUT_FOR_EACH_WEIGHT(FASTCUT_INSTANTIATE)
#undef FASTCUT_INSTANTIATE

}  // namespace fastcut
