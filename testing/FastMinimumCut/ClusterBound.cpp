#include "ClusterBound.h"

#include <numeric>

#include "Buffer.h"
#include "UnionFind.h"
#include "Workers.h"

namespace fastcut {

template <typename Weight>
ClusterCut<Weight> lightestCluster(const EdgeArrays& edges, Weight bound, std::uint64_t seed,
                                   Workers& workers) {
  ClusterCut<Weight> out;
  const NodeId n = edges.nodeCount;
  const std::size_t m = edges.edgeCount;
  if (n < 2 || m == 0) return out;
  // A stride near m times the golden ratio's fraction, made coprime with m, visits every edge
  // once in m steps and never two neighbours of the list in a row.
  std::size_t stride = std::max<std::size_t>(1, static_cast<std::size_t>(double(m) * 0.6180339887));
  while (std::gcd(stride, m) != 1) ++stride;
  UnionFind sets(n);
  const std::size_t start = static_cast<std::size_t>(seed % m);
  const std::size_t picked = m / 4;
  const unsigned teams = workers.size();
  // The sets of a fixed set of edges do not depend on the order of the unions, nor on who
  // made them.
  workers.run([&](unsigned w) {
    const auto [first, last] = Workers::share(picked, w, teams);
    // first * stride < m * m / 4, which 64 bits hold for the 32-bit edge counts of the host.
    std::size_t at = (start + std::uint64_t{first} * stride % m) % m;
    for (std::size_t k = first; k < last; ++k) {
      sets.unite(edges.source[at], edges.target[at]);
      at += stride;
      if (at >= m) at -= m;
    }
  });
  Buffer<Weight> cut = Buffer<Weight>::zeroed(n);
  Weight* sum = cut.data();
  workers.run([&](unsigned w) {
    const auto [first, last] = Workers::share(m, w, teams);
    for (std::size_t i = first; i < last; ++i) {
      const NodeId ru = sets.find(edges.source[i]);
      const NodeId rv = sets.find(edges.target[i]);
      if (ru == rv) continue;
      const Weight c = edges.scale.scaled<Weight>(edges.weight[i]);
      if (teams > 1) {
        atomicAdd(sum[ru], c);
        atomicAdd(sum[rv], c);
      } else {
        sum[ru] += c;
        sum[rv] += c;
      }
    }
  });
  NodeId best = n;
  NodeId components = 0;
  for (NodeId v = 0; v < n; ++v) {
    if (sets.find(v) != v) continue;
    ++components;
    if (cut[v] < bound && (best == n || cut[v] < cut[best])) best = v;
  }
  if (best == n || components < 2) return out;
  out.found = true;
  out.weight = cut[best];
  out.side.resize(n);
  for (NodeId v = 0; v < n; ++v) out.side[v] = sets.find(v) == best ? 1 : 0;
  return out;
}

#define FASTCUT_INSTANTIATE(W) \
  template ClusterCut<W> lightestCluster<W>(const EdgeArrays&, W, std::uint64_t, Workers&);
FASTCUT_FOR_EACH_WEIGHT(FASTCUT_INSTANTIATE)
#undef FASTCUT_INSTANTIATE

}  // namespace fastcut
