#include "CsrGraph.h"

#include "ArcAssembly.h"
#include "Workers.h"

namespace fastcut {

template <typename Weight>
CsrGraph<Weight> buildCsr(EdgeArrays& edges, Workers& workers, std::uint64_t directArcs) {
  const std::size_t m = edges.edgeCount;
  const unsigned teams = workers.size();
  CsrGraph<Weight> graph = assembleArcs<Weight>(
      edges.nodeCount, 2 * std::uint64_t{m}, false, directArcs, workers,
      [&](unsigned w, const auto& emit) {
        const auto [first, last] = Workers::share(m, w, teams);
        for (std::size_t i = first; i < last; ++i) {
          const Weight w = edges.scale.scaled<Weight>(edges.weight[i]);
          emit(edges.source[i], edges.target[i], w);
          emit(edges.target[i], edges.source[i], w);
        }
      },
      [&] { edges.weight.release(); });
  return graph;
}

template <typename Weight>
bool isConnected(const CsrGraph<Weight>& graph) {
  const NodeId n = graph.nodeCount;
  if (n < 2) return true;
  Buffer<std::uint8_t> seen = Buffer<std::uint8_t>::zeroed(n);
  Buffer<NodeId> queue(n);
  std::size_t head = 0;
  std::size_t tail = 0;
  queue[tail++] = 0;
  seen[0] = 1;
  while (head < tail) {
    const NodeId u = queue[head++];
    for (std::uint64_t a = graph.begin[u]; a < graph.begin[u + 1]; ++a) {
      const NodeId v = graph.target[a];
      if (seen[v] == 0) {
        seen[v] = 1;
        queue[tail++] = v;
      }
    }
  }
  return tail == n;
}

#define FASTCUT_INSTANTIATE(W)                                                  \
  template CsrGraph<W> buildCsr<W>(EdgeArrays&, Workers&, std::uint64_t); \
  template bool isConnected<W>(const CsrGraph<W>&);
FASTCUT_FOR_EACH_WEIGHT(FASTCUT_INSTANTIATE)
#undef FASTCUT_INSTANTIATE

}  // namespace fastcut
