#include "Contraction.h"

#include <vector>

#include "ArcAssembly.h"
#include "UnionFind.h"
#include "Workers.h"

namespace fastcut {
namespace {

// label[u] for every node u of sets: the number of its set, sets numbered in the order of their
// smallest nodes. Answers how many sets there are.
NodeId labelSets(UnionFind& sets, Buffer<NodeId>& labels, Workers& workers) {
  const NodeId n = sets.size();
  const unsigned teams = workers.size();
  labels = Buffer<NodeId>(n, Buffer<NodeId>::RANDOM_ACCESS);
  NodeId* label = labels.data();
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
  // Roots took their numbers above; only the other nodes are written here, so no worker writes
  // the label of a root that another one reads.
  workers.run([&](unsigned w) {
    const auto [from, to] = Workers::share(n, w, teams);
    for (std::size_t u = from; u < to; ++u)
      if (root[u] != u) label[u] = label[root[u]];
  });
  return first[teams];
}

template <typename Weight>
struct Survivor {
  NodeId from;
  NodeId to;
  Weight weight;
};

// The survivors of each worker, as both arcs of each edge, assembled with merging.
template <typename Weight>
CsrGraph<Weight> assembleSurvivors(NodeId nodes,
                                   std::vector<std::vector<Survivor<Weight>>>& survivors,
                                   bool bothArcs, std::uint64_t directArcs, Workers& workers) {
  std::size_t kept = 0;
  for (const std::vector<Survivor<Weight>>& part : survivors) kept += part.size();
  return assembleArcs<Weight>(
      nodes, bothArcs ? 2 * std::uint64_t{kept} : kept, true, directArcs, workers,
      [&](unsigned w, const auto& emit) {
        for (const Survivor<Weight>& arc : survivors[w]) {
          emit(arc.from, arc.to, arc.weight);
          if (bothArcs) emit(arc.to, arc.from, arc.weight);
        }
      },
      [&] { survivors.clear(); });
}

}  // namespace

template <typename Weight>
Contracted<Weight> contract(const CsrGraph<Weight>& graph, UnionFind& sets, Workers& workers,
                            std::uint64_t directArcs) {
  const NodeId n = graph.nodeCount;
  const unsigned teams = workers.size();
  Contracted<Weight> out;
  const NodeId count = labelSets(sets, out.label, workers);
  const NodeId* label = out.label.data();

  // One pass over the old arcs, at random places of the labels, keeps those between two sets;
  // they are usually few, and assembling them reads only them.
  std::vector<std::vector<Survivor<Weight>>> survivors(teams);
  workers.run([&](unsigned w) {
    const auto [from, to] = Workers::share(n, w, teams);
    std::vector<Survivor<Weight>>& kept = survivors[w];
    for (std::size_t u = from; u < to; ++u) {
      const NodeId x = label[u];
      for (std::uint64_t a = graph.begin[u]; a < graph.begin[u + 1]; ++a) {
        const NodeId y = label[graph.target[a]];
        if (y != x) kept.push_back({x, y, graph.weight[a]});
      }
    }
  });
  out.graph = assembleSurvivors(count, survivors, false, directArcs, workers);
  return out;
}

template <typename Weight>
Contracted<Weight> contractEdges(const EdgeArrays& edges, UnionFind& sets, Workers& workers,
                                 std::uint64_t directArcs) {
  const unsigned teams = workers.size();
  Contracted<Weight> out;
  const NodeId count = labelSets(sets, out.label, workers);
  const NodeId* label = out.label.data();
  std::vector<std::vector<Survivor<Weight>>> survivors(teams);
  workers.run([&](unsigned w) {
    const auto [first, last] = Workers::share(edges.edgeCount, w, teams);
    std::vector<Survivor<Weight>>& kept = survivors[w];
    for (std::size_t i = first; i < last; ++i) {
      const NodeId x = label[edges.source[i]];
      const NodeId y = label[edges.target[i]];
      if (x != y) kept.push_back({x, y, edges.scale.scaled<Weight>(edges.weight[i])});
    }
  });
  out.graph = assembleSurvivors(count, survivors, true, directArcs, workers);
  return out;
}

#define FASTCUT_INSTANTIATE(W)                                                            \
  template Contracted<W> contract<W>(const CsrGraph<W>&, UnionFind&, Workers&, std::uint64_t); \
  template Contracted<W> contractEdges<W>(const EdgeArrays&, UnionFind&, Workers&, std::uint64_t);
FASTCUT_FOR_EACH_WEIGHT(FASTCUT_INSTANTIATE)
#undef FASTCUT_INSTANTIATE

}  // namespace fastcut
