#include "Contraction.h"

#include <algorithm>
#include <vector>

#include "UnionFind.h"
#include "Workers.h"

namespace fastcut {

Contracted contract(const CsrGraph& graph, UnionFind& sets, Workers& /*workers*/) {
  const NodeId n = graph.nodeCount;
  Contracted out;
  out.label = Buffer<NodeId>(n);
  NodeId* label = out.label.data();
  // A set's representative is its smallest node, so it is labelled before any other member.
  NodeId count = 0;
  for (NodeId u = 0; u < n; ++u) {
    const NodeId root = sets.find(u);
    label[u] = root == u ? count++ : label[root];
  }

  // The members of each new node, by counting sort.
  Buffer<std::uint64_t> memberBegin = Buffer<std::uint64_t>::zeroed(std::size_t{count} + 1);
  for (NodeId u = 0; u < n; ++u) ++memberBegin[label[u] + 1];
  for (NodeId x = 0; x < count; ++x) memberBegin[x + 1] += memberBegin[x];
  Buffer<NodeId> members(n);
  {
    Buffer<std::uint64_t> cursor(count);
    std::copy(memberBegin.data(), memberBegin.data() + count, cursor.data());
    for (NodeId u = 0; u < n; ++u) members[cursor[label[u]]++] = u;
  }

  CsrGraph& result = out.graph;
  result.nodeCount = count;
  result.begin = Buffer<std::uint64_t>(std::size_t{count} + 1);
  result.degree = Buffer<Weight>(count);
  const std::uint64_t capacity = graph.arcCount();
  Buffer<NodeId> target(capacity);
  Buffer<Weight> weight(capacity);
  // slot[y]: where y's arc sits among the current new node's arcs; stale slots are told apart by
  // their arc not leading to y.
  Buffer<std::uint32_t> slot = Buffer<std::uint32_t>::zeroed(count);
  std::uint64_t end = 0;
  for (NodeId x = 0; x < count; ++x) {
    const std::uint64_t start = end;
    result.begin[x] = start;
    Weight degree = 0;
    for (std::uint64_t m = memberBegin[x]; m < memberBegin[x + 1]; ++m) {
      const NodeId u = members[m];
      for (std::uint64_t a = graph.begin[u]; a < graph.begin[u + 1]; ++a) {
        const NodeId y = label[graph.target[a]];
        if (y == x) continue;
        const Weight w = graph.weight[a];
        degree += w;
        const std::uint32_t s = slot[y];
        if (s < end - start && target[start + s] == y) {
          weight[start + s] += w;
        } else {
          slot[y] = static_cast<std::uint32_t>(end - start);
          target[end] = y;
          weight[end] = w;
          ++end;
        }
      }
    }
    result.degree[x] = degree;
  }
  result.begin[count] = end;
  if (end == capacity) {
    result.target = std::move(target);
    result.weight = std::move(weight);
  } else {
    result.target = Buffer<NodeId>(end);
    result.weight = Buffer<Weight>(end);
    std::copy(target.data(), target.data() + end, result.target.data());
    std::copy(weight.data(), weight.data() + end, result.weight.data());
  }
  return out;
}

}  // namespace fastcut
