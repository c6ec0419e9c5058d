#ifndef KESTRIN_TESTING_FAST_MINIMUM_CUT_ARC_ASSEMBLY_H
#define KESTRIN_TESTING_FAST_MINIMUM_CUT_ARC_ASSEMBLY_H

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Buffer.h"
#include "CsrGraph.h"
#include "Workers.h"

namespace fastcut {

// Closes up one node's arcs [from, end) into the run that starts at start (start <= from): arcs
// to the same neighbour become the first of them with their weights summed, in first-seen order.
// Answers the end of the run. slot[y] remembers where y's arc sits in the run; a stale slot, left
// by another node, is told apart by its arc not leading to y, so slot is never cleared.
// O(end - from), one read of slot at a random place per arc.
template <typename Weight>
std::uint64_t mergeNodeArcs(NodeId* target, Weight* weight, std::uint32_t* slot,
                                   std::uint64_t start, std::uint64_t from, std::uint64_t end) {
  std::uint64_t out = start;
  for (std::uint64_t a = from; a < end; ++a) {
    const NodeId y = target[a];
    const std::uint32_t s = slot[y];
    if (s < out - start && target[start + s] == y) {
      weight[start + s] += weight[a];
    } else {
      slot[y] = static_cast<std::uint32_t>(out - start);
      target[out] = y;
      weight[out] = weight[a];
      ++out;
    }
  }
  return out;
}

// Builds adjacency arrays from arcCount arcs handed over in any order. A graph of more than
// directArcs arcs (DIRECT_ARCS, see CsrGraph.h, unless a test asks otherwise) is built by the workers without writing at random places of the whole graph:
// the arcs are first sorted into blocks of consecutive nodes, each small enough for the cache,
// then placed block by block. A smaller one is placed directly by the calling thread (the
// workers' threads would cost more than they save).
//
// forEachArc(w, emit) calls emit(from, to, weight) for each arc of worker w's share, in the same
// order each time it is called (it is called twice: once to count, once to place). A node's arcs
// keep the order the workers emit them in, worker after worker, so the result depends only on
// the arcs and the number of workers. With merge, the arcs of a node that lead to the same
// neighbour become one, their weights summed. emitted() is called once every arc has been handed over the second time: what forEachArc read can go then.
// Memory: the result plus 16 bytes per arc, 28 with merge.
template <typename Weight, typename ForEachArc, typename Emitted>
CsrGraph<Weight> assembleArcs(NodeId nodeCount, std::uint64_t arcCount, bool merge,
                      std::uint64_t directArcs, Workers& workers, const ForEachArc& forEachArc,
                      const Emitted& emitted) {
  struct LooseArc {
    NodeId from;
    NodeId to;
    Weight weight;
  };
  const NodeId n = nodeCount;
  const unsigned teams = workers.size();
  CsrGraph<Weight> graph;
  graph.nodeCount = n;
  // A scan visits the nodes in no order of their numbers: the arrays of the result are read at
  // random places.
  graph.begin =
      Buffer<std::uint64_t>::zeroed(std::size_t{n} + 1, Buffer<std::uint64_t>::RANDOM_ACCESS);
  graph.degree = Buffer<Weight>(n, Buffer<Weight>::RANDOM_ACCESS);

  std::uint64_t arcs = arcCount;
  if (arcs <= directArcs) {
    std::uint64_t* begin = graph.begin.data();
    for (unsigned w = 0; w < teams; ++w)
      forEachArc(w, [&](NodeId from, NodeId, Weight) { ++begin[from + 1]; });
    for (NodeId u = 0; u < n; ++u) begin[u + 1] += begin[u];
    Buffer<std::uint64_t> cursor(n);
    std::copy(begin, begin + n, cursor.data());
    std::fill(graph.degree.data(), graph.degree.data() + n, 0);
    Buffer<NodeId> target(arcs, Buffer<NodeId>::RANDOM_ACCESS);
    Buffer<Weight> weight(arcs, Buffer<Weight>::RANDOM_ACCESS);
    for (unsigned w = 0; w < teams; ++w) {
      forEachArc(w, [&](NodeId from, NodeId to, Weight c) {
        const std::uint64_t at = cursor[from]++;
        target[at] = to;
        weight[at] = c;
        graph.degree[from] += c;
      });
    }
    emitted();
    if (!merge) {
      graph.target = std::move(target);
      graph.weight = std::move(weight);
      return graph;
    }
    Buffer<std::uint32_t> slot = Buffer<std::uint32_t>::zeroed(n);
    std::uint64_t out = 0;
    for (NodeId u = 0; u < n; ++u) {
      const std::uint64_t start = out;
      out = mergeNodeArcs(target.data(), weight.data(), slot.data(), start, begin[u], cursor[u]);
      begin[u] = start;
    }
    begin[n] = out;
    graph.target = Buffer<NodeId>(out, Buffer<NodeId>::RANDOM_ACCESS);
    graph.weight = Buffer<Weight>(out, Buffer<Weight>::RANDOM_ACCESS);
    std::copy(target.data(), target.data() + out, graph.target.data());
    std::copy(weight.data(), weight.data() + out, graph.weight.data());
    return graph;
  }

  // Nodes per block: a power of two, no more than the graph, about 65536 arcs (1 MiB loose).
  const double arcsPerNode = n == 0 ? 1 : double(arcs) / n;
  unsigned shift = 0;
  while ((std::uint64_t{2} << shift) <= n && double(2u << shift) * arcsPerNode <= 65536) ++shift;
  const std::size_t blocks = n == 0 ? 0 : ((std::size_t{n} - 1) >> shift) + 1;

  // Worker w's arcs of block b go after those of the workers before it.
  std::vector<std::uint64_t> place(std::size_t{teams} * blocks, 0);
  workers.run([&](unsigned w) {
    std::uint64_t* count = place.data() + std::size_t{w} * blocks;
    forEachArc(w, [&](NodeId from, NodeId, Weight) { ++count[from >> shift]; });
  });
  std::vector<std::uint64_t> blockBegin(blocks + 1, 0);
  arcs = 0;
  for (std::size_t b = 0; b < blocks; ++b) {
    blockBegin[b] = arcs;
    for (unsigned w = 0; w < teams; ++w) {
      const std::uint64_t count = place[std::size_t{w} * blocks + b];
      place[std::size_t{w} * blocks + b] = arcs;
      arcs += count;
    }
  }
  blockBegin[blocks] = arcs;

  Buffer<LooseArc> loose(arcs);
  workers.run([&](unsigned w) {
    std::uint64_t* cursor = place.data() + std::size_t{w} * blocks;
    forEachArc(w, [&](NodeId from, NodeId to, Weight weight) {
      loose[cursor[from >> shift]++] = {from, to, weight};
    });
  });
  emitted();

  // Each block's arcs into their places within the block's own range; merged ones then close
  // up towards the front of their node's range.
  Buffer<NodeId> target(arcs, Buffer<NodeId>::RANDOM_ACCESS);
  Buffer<Weight> weight(arcs, Buffer<Weight>::RANDOM_ACCESS);
  Buffer<NodeId> length(merge ? n : 0);
  workers.run([&](unsigned w) {
    const auto [firstBlock, lastBlock] = Workers::share(blocks, w, teams);
    std::vector<std::uint64_t> cursor(std::size_t{1} << shift);
    // slot[y]: where y's arc sits among the current node's merged arcs; a stale slot is told
    // apart by its arc not leading to y.
    Buffer<std::uint32_t> slot = merge ? Buffer<std::uint32_t>::zeroed(n) : Buffer<std::uint32_t>();
    for (std::size_t b = firstBlock; b < lastBlock; ++b) {
      const NodeId firstNode = static_cast<NodeId>(b << shift);
      const NodeId nodes = static_cast<NodeId>(std::min<std::size_t>(n - firstNode, cursor.size()));
      std::fill(cursor.begin(), cursor.begin() + nodes, 0);
      for (std::uint64_t a = blockBegin[b]; a < blockBegin[b + 1]; ++a)
        ++cursor[loose[a].from - firstNode];
      std::uint64_t running = blockBegin[b];
      for (NodeId k = 0; k < nodes; ++k) {
        graph.begin[firstNode + k] = running;
        running += cursor[k];
        cursor[k] = graph.begin[firstNode + k];
        graph.degree[firstNode + k] = 0;
      }
      for (std::uint64_t a = blockBegin[b]; a < blockBegin[b + 1]; ++a) {
        const LooseArc& arc = loose[a];
        const std::uint64_t at = cursor[arc.from - firstNode]++;
        target[at] = arc.to;
        weight[at] = arc.weight;
        graph.degree[arc.from] += arc.weight;
      }
      if (!merge) continue;
      for (NodeId k = 0; k < nodes; ++k) {
        const std::uint64_t start = graph.begin[firstNode + k];
        const std::uint64_t out =
            mergeNodeArcs(target.data(), weight.data(), slot.data(), start, start, cursor[k]);
        length[firstNode + k] = static_cast<NodeId>(out - start);
      }
    }
  });
  loose.release();
  graph.begin[n] = arcs;
  if (!merge) {
    graph.target = std::move(target);
    graph.weight = std::move(weight);
    return graph;
  }

  // The merged arcs closed up into arrays of their own size, each worker copying its share.
  std::vector<std::uint64_t> share(teams + 1, 0);
  workers.run([&](unsigned w) {
    const auto [first, last] = Workers::share(n, w, teams);
    std::uint64_t total = 0;
    for (std::size_t u = first; u < last; ++u) total += length[u];
    share[w + 1] = total;
  });
  for (unsigned w = 0; w < teams; ++w) share[w + 1] += share[w];
  graph.target = Buffer<NodeId>(share[teams], Buffer<NodeId>::RANDOM_ACCESS);
  graph.weight = Buffer<Weight>(share[teams], Buffer<Weight>::RANDOM_ACCESS);
  workers.run([&](unsigned w) {
    const auto [first, last] = Workers::share(n, w, teams);
    std::uint64_t at = share[w];
    for (std::size_t u = first; u < last; ++u) {
      const std::uint64_t from = graph.begin[u];
      std::copy(target.data() + from, target.data() + from + length[u], graph.target.data() + at);
      std::copy(weight.data() + from, weight.data() + from + length[u], graph.weight.data() + at);
      graph.begin[u] = at;
      at += length[u];
    }
  });
  graph.begin[n] = share[teams];
  return graph;
}

}  // namespace fastcut

#endif
