#include "HostGraphReader.h"

#include <algorithm>
#include <vector>

#include <kestrin/DoubleProperty.h>
#include <kestrin/Graph.h>

#include "Workers.h"

namespace fastcut {

HostEdges readHostGraph(const ksn::Graph& graph, const ksn::DoubleProperty* metric,
                        Workers& workers) {
  HostEdges out;
  // Nodes in id order. With no id missing a node's number is its id, and no table is needed.
  const unsigned nodeIds = graph.nodeIdBound();
  const bool identity = graph.nodeCount() == nodeIds;
  Buffer<NodeId> dense;
  NodeId nodeCount = 0;
  if (identity) {
    nodeCount = nodeIds;
  } else {
    constexpr NodeId ABSENT = ~NodeId{0};
    dense = Buffer<NodeId>(nodeIds);
    for (unsigned id = 0; id < nodeIds; ++id)
      dense[id] = graph.isElement(ksn::node(id)) ? nodeCount++ : ABSENT;
  }
  const auto number = [&](ksn::node n) { return identity ? NodeId{n.id} : dense[n.id]; };

  // Each worker takes a range of edge ids; with several, a first pass counts each range's edges
  // so that each knows where its own go.
  const unsigned edgeIds = graph.edgeIdBound();
  const unsigned teams = workers.size();
  std::vector<std::size_t> first(teams + 1, 0);
  if (teams > 1) {
    workers.run([&](unsigned w) {
      const auto [from, to] = Workers::share(edgeIds, w, teams);
      std::size_t count = 0;
      for (std::size_t id = from; id < to; ++id) {
        const ksn::edge e(static_cast<unsigned>(id));
        if (graph.isElement(e) && graph.edgeSource(e) != graph.edgeTarget(e)) ++count;
      }
      first[w + 1] = count;
    });
    for (unsigned w = 0; w < teams; ++w) first[w + 1] += first[w];
  } else {
    first[1] = graph.edgeCount();
  }
  const std::size_t capacity = first[teams];
  // Host ids are needed as soon as one edge id is missing or a self-loop is left out; with one
  // worker that shows only on the way, and the ids before are then filled in.
  const bool idsKnownNeeded = teams > 1 && capacity != edgeIds;
  if (idsKnownNeeded) out.hostIds = Buffer<unsigned>(capacity);

  EdgeArrays& edges = out.edges;
  edges.nodeCount = nodeCount;
  edges.source = Buffer<NodeId>(capacity);
  edges.target = Buffer<NodeId>(capacity);
  edges.weight = Buffer<double>(capacity);
  std::vector<std::size_t> filled(teams, 0);
  std::vector<WeightTally> tallies(teams);
  workers.run([&](unsigned w) {
    const auto [from, to] = Workers::share(edgeIds, w, teams);
    WeightTally& tally = tallies[w];
    std::size_t at = first[w];
    for (std::size_t id = from; id < to; ++id) {
      const ksn::edge e(static_cast<unsigned>(id));
      if (!graph.isElement(e)) continue;
      const ksn::node u = graph.edgeSource(e);
      const ksn::node v = graph.edgeTarget(e);
      if (u == v) continue;
      if (out.hostIds.size() != 0) {
        out.hostIds[at] = e.id;
      } else if (at != id) {
        // Only with one worker: the first edge whose id is not its place.
        out.hostIds = Buffer<unsigned>(capacity);
        for (std::size_t k = 0; k < at; ++k) out.hostIds[k] = static_cast<unsigned>(k);
        out.hostIds[at] = e.id;
      }
      edges.source[at] = number(u);
      edges.target[at] = number(v);
      const double weight = metric == nullptr ? 1.0 : metric->getEdgeValue(e);
      edges.weight[at] = weight;
      tally.add(weight);
      ++at;
    }
    filled[w] = at - first[w];
  });
  // With one worker the capacity counted the self-loops too; the edges are what was filled.
  edges.edgeCount = teams > 1 ? capacity : filled[0];
  for (unsigned w = 1; w < teams; ++w) tallies[0].merge(tallies[w]);
  out.validWeights = tallies[0].valid();
  edges.scale = tallies[0].scale();
  return out;
}

}  // namespace fastcut
