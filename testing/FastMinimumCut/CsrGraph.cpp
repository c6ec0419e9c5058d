#include "CsrGraph.h"

#include <algorithm>

#include "Workers.h"

namespace fastcut {
namespace {

template <typename T>
Buffer<T> shrunk(Buffer<T>& from, std::uint64_t count) {
  Buffer<T> to(count);
  std::copy(from.data(), from.data() + count, to.data());
  from.release();
  return to;
}

}  // namespace

CsrGraph buildCsr(const EdgeArrays& edges, Workers& /*workers*/) {
  const NodeId n = edges.nodeCount;
  CsrGraph graph;
  graph.nodeCount = n;
  graph.begin = Buffer<std::uint64_t>::zeroed(std::size_t{n} + 1);
  graph.degree = Buffer<Weight>(n);
  std::uint64_t* begin = graph.begin.data();
  for (std::size_t i = 0; i < edges.edgeCount; ++i) {
    ++begin[edges.source[i] + 1];
    ++begin[edges.target[i] + 1];
  }
  for (NodeId u = 0; u < n; ++u) begin[u + 1] += begin[u];

  const std::uint64_t arcs = 2 * std::uint64_t{edges.edgeCount};
  graph.target = Buffer<NodeId>(arcs);
  graph.weight = Buffer<Weight>(arcs);
  {
    Buffer<std::uint64_t> cursor(n);
    std::copy(begin, begin + n, cursor.data());
    for (std::size_t i = 0; i < edges.edgeCount; ++i) {
      const NodeId u = edges.source[i];
      const NodeId v = edges.target[i];
      const Weight w = edges.weight[i];
      const std::uint64_t atU = cursor[u]++;
      graph.target[atU] = v;
      graph.weight[atU] = w;
      const std::uint64_t atV = cursor[v]++;
      graph.target[atV] = u;
      graph.weight[atV] = w;
    }
  }

  // Parallel edges merge in place, node after node: a node's merged arcs start where the previous
  // node's ended, never after where its own unmerged arcs start, so nothing is overwritten before
  // it is read. slot[v] is where v's arc sits among the current node's merged arcs; a stale slot
  // is told apart by its arc not leading to v.
  Buffer<std::uint32_t> slot = Buffer<std::uint32_t>::zeroed(n);
  NodeId* target = graph.target.data();
  Weight* weight = graph.weight.data();
  std::uint64_t out = 0;
  std::uint64_t read = 0;
  for (NodeId u = 0; u < n; ++u) {
    const std::uint64_t readEnd = begin[u + 1];
    const std::uint64_t start = out;
    begin[u] = start;
    Weight degree = 0;
    for (; read < readEnd; ++read) {
      const NodeId v = target[read];
      const Weight w = weight[read];
      degree += w;
      const std::uint32_t s = slot[v];
      if (s < out - start && target[start + s] == v) {
        weight[start + s] += w;
      } else {
        slot[v] = static_cast<std::uint32_t>(out - start);
        target[out] = v;
        weight[out] = w;
        ++out;
      }
    }
    graph.degree[u] = degree;
  }
  begin[n] = out;
  // Arrays with many merged arcs are copied to their size, for memory and for the scans' caches.
  if (out < arcs / 4 * 3) {
    graph.target = shrunk(graph.target, out);
    graph.weight = shrunk(graph.weight, out);
  }
  return graph;
}

bool isConnected(const CsrGraph& graph) {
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

}  // namespace fastcut
