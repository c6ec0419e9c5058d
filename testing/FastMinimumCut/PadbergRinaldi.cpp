#include "PadbergRinaldi.h"

#include "UnionFind.h"
#include "Workers.h"

namespace fastcut {

void padbergRinaldi(const CsrGraph& graph, UnionFind& sets, Weight bound, Workers& workers) {
  const NodeId n = graph.nodeCount;
  const std::uint64_t* begin = graph.begin.data();
  const NodeId* target = graph.target.data();
  const Weight* weight = graph.weight.data();
  const Weight* degree = graph.degree.data();
  workers.run([&](unsigned w) {
    const auto [first, last] = Workers::share(n, w, workers.size());
    for (NodeId u = static_cast<NodeId>(first); u < last; ++u) {
      const Weight du = degree[u];
      for (std::uint64_t a = begin[u]; a < begin[u + 1]; ++a) {
        const NodeId v = target[a];
        if (v < u) continue;
        const Weight c = weight[a];
        // c <= both degrees, so degree - c never wraps and 2c is never formed.
        if (c >= bound || c > du - c || c > degree[v] - c) sets.unite(u, v);
      }
    }
  });
}

}  // namespace fastcut
