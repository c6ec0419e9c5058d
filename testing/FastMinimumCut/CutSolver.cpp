#include "CutSolver.h"

#include <algorithm>
#include <utility>

#include "CapForest.h"
#include "Contraction.h"
#include "PadbergRinaldi.h"
#include "UnionFind.h"
#include "Workers.h"

namespace fastcut {
namespace {

// The lightest degree of graph and a node that has it.
std::pair<Weight, NodeId> lightestDegree(const CsrGraph& graph) {
  NodeId at = 0;
  for (NodeId u = 1; u < graph.nodeCount; ++u)
    if (graph.degree[u] < graph.degree[at]) at = u;
  return {graph.degree[at], at};
}

}  // namespace

CutSolution solveMinimumCut(const EdgeArrays& edges, const SolverOptions& options) {
  Workers workers(options.threads);
  CutSolution solution;
  const NodeId inputNodes = edges.nodeCount;
  CsrGraph graph = buildCsr(edges, workers);
  if (inputNodes < 2 || !isConnected(graph)) return solution;
  solution.connected = true;

  Buffer<NodeId> current(inputNodes);  // input node -> node of graph
  for (NodeId v = 0; v < inputNodes; ++v) current[v] = v;
  solution.side.assign(inputNodes, 0);

  auto [best, lightest] = lightestDegree(graph);
  solution.side[lightest] = 1;
  std::uint64_t seed = options.seed;
  unsigned scanners = workers.size();
  while (graph.nodeCount > 1 && best > 0) {
    UnionFind sets(graph.nodeCount);
    padbergRinaldi(graph, sets, best, workers);
    ScanCut scanned = capForestRound(graph, sets, best, seed++, scanners, workers);
    if (scanned.prefix > 0 && scanned.weight < best) {
      best = scanned.weight;
      std::vector<std::uint8_t> inSide(graph.nodeCount, 0);
      for (std::size_t i = 0; i < scanned.prefix; ++i) inSide[scanned.order[i]] = 1;
      for (NodeId v = 0; v < inputNodes; ++v) solution.side[v] = inSide[current[v]];
    }
    if (best == 0) break;

    const NodeId before = graph.nodeCount;
    Contracted contracted = contract(graph, sets, workers);
    for (NodeId v = 0; v < inputNodes; ++v) current[v] = contracted.label[current[v]];
    graph = std::move(contracted.graph);
    // Concurrent scans may all run dry without a certificate; a sequential round always has one.
    scanners = graph.nodeCount == before ? 1 : workers.size();
    if (graph.nodeCount > 1) {
      const auto [degree, node] = lightestDegree(graph);
      if (degree < best) {
        best = degree;
        for (NodeId v = 0; v < inputNodes; ++v) solution.side[v] = current[v] == node ? 1 : 0;
      }
    }
  }
  solution.weight = best;
  return solution;
}

}  // namespace fastcut
