#include "PadbergRinaldi.h"

#include <atomic>
#include <memory>
#include <vector>

#include "UnionFind.h"
#include "Workers.h"

namespace fastcut {

NodeId padbergRinaldi(const CsrGraph& graph, UnionFind& sets, Weight bound, Workers& workers) {
  const NodeId n = graph.nodeCount;
  const std::uint64_t* begin = graph.begin.data();
  const NodeId* target = graph.target.data();
  const Weight* weight = graph.weight.data();
  const Weight* degree = graph.degree.data();
  // Whether a node is an end of a pair united by the test with equality.
  const std::unique_ptr<std::atomic<std::uint8_t>[]> matched(new std::atomic<std::uint8_t>[n]);
  workers.run([&](unsigned w) {
    const auto [first, last] = Workers::share(n, w, workers.size());
    for (std::size_t u = first; u < last; ++u) matched[u].store(0, std::memory_order_relaxed);
  });
  const auto claim = [&](NodeId v) {
    std::uint8_t free = 0;
    return matched[v].compare_exchange_strong(free, 1, std::memory_order_relaxed);
  };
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
        } else if (c == du - c && matched[u].load(std::memory_order_relaxed) == 0) {
          // u first: only this worker tests u's arcs, so a failed claim of v can give u back.
          if (!claim(u)) continue;
          if (claim(v)) {
            if (sets.unite(u, v)) ++count;
          } else {
            matched[u].store(0, std::memory_order_relaxed);
          }
        }
      }
    }
    joined[w] = count;
  });
  NodeId total = 0;
  for (const NodeId count : joined) total += count;
  return total;
}

Buffer<Weight> edgeDegrees(const EdgeArrays& edges, Workers& workers) {
  Buffer<Weight> degree = Buffer<Weight>::zeroed(edges.nodeCount, Buffer<Weight>::RANDOM_ACCESS);
  Weight* d = degree.data();
  const unsigned teams = workers.size();
  workers.run([&](unsigned w) {
    const auto [first, last] = Workers::share(edges.edgeCount, w, teams);
    for (std::size_t i = first; i < last; ++i) {
      const Weight c = edges.scale(edges.weight[i]);
      // Several workers add to one node's degree; one alone needs no atomic.
      if (teams > 1) {
        __atomic_fetch_add(&d[edges.source[i]], c, __ATOMIC_RELAXED);
        __atomic_fetch_add(&d[edges.target[i]], c, __ATOMIC_RELAXED);
      } else {
        d[edges.source[i]] += c;
        d[edges.target[i]] += c;
      }
    }
  });
  return degree;
}

NodeId padbergRinaldiEdges(const EdgeArrays& edges, const Weight* degree, UnionFind& sets,
                           Weight bound, Workers& workers) {
  const NodeId n = edges.nodeCount;
  const std::unique_ptr<std::atomic<std::uint8_t>[]> matched(new std::atomic<std::uint8_t>[n]);
  workers.run([&](unsigned w) {
    const auto [first, last] = Workers::share(n, w, workers.size());
    for (std::size_t u = first; u < last; ++u) matched[u].store(0, std::memory_order_relaxed);
  });
  const auto claim = [&](NodeId v) {
    std::uint8_t free = 0;
    return matched[v].compare_exchange_strong(free, 1, std::memory_order_relaxed);
  };
  std::vector<NodeId> joined(workers.size(), 0);
  workers.run([&](unsigned w) {
    const auto [first, last] = Workers::share(edges.edgeCount, w, workers.size());
    NodeId count = 0;
    for (std::size_t i = first; i < last; ++i) {
      const NodeId u = edges.source[i];
      const NodeId v = edges.target[i];
      const Weight c = edges.scale(edges.weight[i]);
      const Weight du = degree[u];
      const Weight dv = degree[v];
      // c <= du and c <= dv, so no difference wraps.
      if (c >= bound || c > du - c || c > dv - c) {
        if (sets.unite(u, v)) ++count;
      } else if (c == du - c || c == dv - c) {
        // Both ends are claimed, so no node is in two pairs of equality.
        if (!claim(u)) continue;
        if (claim(v)) {
          if (sets.unite(u, v)) ++count;
        } else {
          matched[u].store(0, std::memory_order_relaxed);
        }
      }
    }
    joined[w] = count;
  });
  NodeId total = 0;
  for (const NodeId count : joined) total += count;
  return total;
}

}  // namespace fastcut
