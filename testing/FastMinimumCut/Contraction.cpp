#include "Contraction.h"

#include <vector>

#include "ArcAssembly.h"
#include "UnionFind.h"
#include "Workers.h"

namespace fastcut {

Contracted contract(const CsrGraph& graph, UnionFind& sets, Workers& workers,
                    std::uint64_t directArcs) {
  const NodeId n = graph.nodeCount;
  const unsigned teams = workers.size();
  Contracted out;
  out.label = Buffer<NodeId>(n, Buffer<NodeId>::RANDOM_ACCESS);
  NodeId* label = out.label.data();

  // A set's representative is its smallest node. Each worker finds the representatives of its
  // share and counts the sets it holds the representative of; the new numbers follow from the
  // counts, in node order, and every node then takes its representative's.
  Buffer<NodeId> root(n);
  std::vector<NodeId> first(teams + 1, 0);
  workers.run([&](unsigned w) {
    const auto [from, to] = Workers::share(n, w, teams);
    NodeId count = 0;
    for (std::size_t u = from; u < to; ++u) {
      root[u] = sets.find(static_cast<NodeId>(u));
      if (root[u] == u) ++count;
    }
    first[w + 1] = count;
  });
  for (unsigned w = 0; w < teams; ++w) first[w + 1] += first[w];
  workers.run([&](unsigned w) {
    const auto [from, to] = Workers::share(n, w, teams);
    NodeId next = first[w];
    for (std::size_t u = from; u < to; ++u)
      if (root[u] == u) label[u] = next++;
  });
  workers.run([&](unsigned w) {
    const auto [from, to] = Workers::share(n, w, teams);
    for (std::size_t u = from; u < to; ++u) label[u] = label[root[u]];
  });
  root.release();

  // One pass over the old arcs, at random places of the labels, keeps those between two sets;
  // they are usually few, and assembling them reads only them.
  struct Survivor {
    NodeId from;
    NodeId to;
    Weight weight;
  };
  std::vector<std::vector<Survivor>> survivors(teams);
  workers.run([&](unsigned w) {
    const auto [from, to] = Workers::share(n, w, teams);
    std::vector<Survivor>& kept = survivors[w];
    for (std::size_t u = from; u < to; ++u) {
      const NodeId x = label[u];
      for (std::uint64_t a = graph.begin[u]; a < graph.begin[u + 1]; ++a) {
        const NodeId y = label[graph.target[a]];
        if (y != x) kept.push_back({x, y, graph.weight[a]});
      }
    }
  });
  std::size_t kept = 0;
  for (const std::vector<Survivor>& part : survivors) kept += part.size();
  out.graph = assembleArcs(
      first[teams], kept, true, directArcs, workers,
      [&](unsigned w, const auto& emit) {
        for (const Survivor& arc : survivors[w]) emit(arc.from, arc.to, arc.weight);
      },
      [&] { survivors.clear(); });
  return out;
}

}  // namespace fastcut
