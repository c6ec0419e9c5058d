#include "PadbergRinaldi.h"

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
        if ((c >= bound || c > du - c) && sets.unite(u, target[a])) ++count;
      }
    }
    joined[w] = count;
  });
  NodeId total = 0;
  for (const NodeId count : joined) total += count;
  return total;
}

}  // namespace fastcut
