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

CutSolution solveWatched(EdgeArrays& edges, Workers& workers, const SolverOptions& options,
                         ProgressGate& gate) {
  CutSolution solution;
  const NodeId inputNodes = edges.nodeCount;
  SolveState& state = gate.state();
  state.inputNodes = inputNodes;
  state.nodesLeft = inputNodes;
  gate.poll();
  CsrGraph graph = buildCsr(edges, workers, options.directArcs);
  if (inputNodes < 2) return solution;
  gate.poll();

  // The passes over every input node, shared by the workers.
  const auto forEachInputNode = [&](const auto& job) {
    workers.run([&](unsigned w) {
      const auto [first, last] = Workers::share(inputNodes, w, workers.size());
      for (std::size_t v = first; v < last; ++v) job(static_cast<NodeId>(v));
    });
  };
  Buffer<NodeId> current(inputNodes);  // input node -> node of graph
  forEachInputNode([&](NodeId v) { current[v] = v; });
  solution.side.assign(inputNodes, 0);

  auto [best, lightest] = lightestDegree(graph);
  solution.side[lightest] = 1;
  state.best = best;
  state.bestKnown = true;
  std::uint64_t seed = options.seed;
  unsigned scanners = workers.size();
  while (graph.nodeCount > 1 && best > 0) {
    ++solution.rounds;
    UnionFind sets(graph.nodeCount);
    // When the tests alone join many nodes, contracting first is far cheaper than a scan of the
    // graph they shrink; the next round tests and scans what is left.
    const NodeId joined = padbergRinaldi(graph, sets, best, workers);
    gate.poll();
    if (joined == 0 || joined < graph.nodeCount / 8) {
      ScanCut scanned = capForestRound(graph, sets, best, seed++, scanners, workers, &gate);
      if (scanned.prefix > 0 && scanned.weight < best) {
        best = scanned.weight;
        std::vector<std::uint8_t> inSide(graph.nodeCount, 0);
        for (std::size_t i = 0; i < scanned.prefix; ++i) inSide[scanned.order[i]] = 1;
        forEachInputNode([&](NodeId v) { solution.side[v] = inSide[current[v]]; });
      }
      state.best = best;
      if (best == 0) break;
      gate.poll();
    }

    const NodeId before = graph.nodeCount;
    Contracted contracted = contract(graph, sets, workers, options.directArcs);
    forEachInputNode([&](NodeId v) { current[v] = contracted.label[current[v]]; });
    graph = std::move(contracted.graph);
    // Concurrent scans may all run dry without a certificate; a sequential round always has one.
    scanners = graph.nodeCount == before ? 1 : workers.size();
    if (graph.nodeCount > 1) {
      const auto [degree, node] = lightestDegree(graph);
      if (degree < best) {
        best = degree;
        forEachInputNode([&](NodeId v) { solution.side[v] = current[v] == node ? 1 : 0; });
      }
    }
    state.rounds = solution.rounds;
    state.nodesLeft = graph.nodeCount;
    state.best = best;
    gate.poll();
  }
  // Contraction only ever merges the ends of an edge, so the graph left is connected exactly when
  // the input is; one node left, or a cut heavier than 0, says so without a search.
  solution.connected = graph.nodeCount == 1 || best > 0 || isConnected(graph);
  if (!solution.connected) solution.side.clear();
  solution.weight = best;
  return solution;
}

}  // namespace

CutSolution solveMinimumCut(EdgeArrays& edges, Workers& workers, const SolverOptions& options) {
  ProgressGate gate(options.progress, options.progressInterval);
  try {
    return solveWatched(edges, workers, options, gate);
  } catch (const SolveStopped&) {
    CutSolution stopped;
    stopped.stopped = true;
    return stopped;
  }
}

}  // namespace fastcut
