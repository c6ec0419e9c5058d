/*
 * Turns an edge list into adjacency arrays by giving assembleArcs a per-worker source of arcs, and
 * tests connectivity with a sequential search from node 0.
 */
#include "CsrGraph.h"

#include "ArcAssembly.h"
#include "Workers.h"

namespace fastcut {

CsrGraph buildCsr(EdgeArrays& edges, Workers& workers, std::uint64_t directArcs) {
  const std::size_t m = edges.edgeCount;
  const unsigned teams = workers.size();
  CsrGraph graph = assembleArcs(
      edges.nodeCount, 2 * std::uint64_t{m}, false, directArcs, workers,
      [&](unsigned w, const auto& emit) {
        const auto [first, last] = Workers::share(m, w, teams);
        for (std::size_t i = first; i < last; ++i) {
          // Scaled once, so both arcs of an edge carry the same weight; this w hides the worker
          // index.
          const Weight w = edges.scale(edges.weight[i]);
          emit(edges.source[i], edges.target[i], w);
          emit(edges.target[i], edges.source[i], w);
        }
      },
      [&] { edges.weight.release(); });
  return graph;
}

bool isConnected(const CsrGraph& graph) {
  const NodeId n = graph.nodeCount;
  if (n < 2) return true;
  Buffer<std::uint8_t> seen = Buffer<std::uint8_t>::zeroed(n);
  // Nodes are marked seen when queued, not when taken out, so each enters at most once: n entries
  // suffice, and tail ends as the count of nodes reached.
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

}  // namespace fastcut
