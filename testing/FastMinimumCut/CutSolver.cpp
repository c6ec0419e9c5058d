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

// Whether the tests on the edges are likely to join an eighth of the nodes, judged from about
// 4096 edges spread over the list: each edge that passes joins at most one pair, so too few
// passing ones mean the pass would be thrown away (on unit weights it would cost a tenth of the
// solve). A wrong guess costs time only: the first round tests every edge again.
bool testsLikelyJoinAnEighth(const EdgeArrays& edges, const Weight* degree, Weight bound) {
  const std::size_t m = edges.edgeCount;
  const std::size_t stride = std::max<std::size_t>(1, m / 4096);
  std::size_t sampled = 0;
  std::size_t passing = 0;
  for (std::size_t i = 0; i < m; i += stride, ++sampled) {
    const Weight c = edges.scale(edges.weight[i]);
    const Weight du = degree[edges.source[i]];
    const Weight dv = degree[edges.target[i]];
    if (c >= bound || c >= du - c || c >= dv - c) ++passing;
  }
  // Passing edges estimated as at least a sixteenth of the nodes: a margin for the sample.
  return sampled > 0 && double(passing) * double(m) >= double(sampled) * (edges.nodeCount / 16.0);
}

CutSolution solveWatched(EdgeArrays& edges, Workers& workers, const SolverOptions& options,
                         ProgressGate& gate) {
  CutSolution solution;
  const NodeId inputNodes = edges.nodeCount;
  SolveState& state = gate.state();
  state.inputNodes = inputNodes;
  state.nodesLeft = inputNodes;
  gate.poll();
  if (inputNodes < 2) return solution;

  // The passes over every input node, shared by the workers.
  const auto forEachInputNode = [&](const auto& job) {
    workers.run([&](unsigned w) {
      const auto [first, last] = Workers::share(inputNodes, w, workers.size());
      for (std::size_t v = first; v < last; ++v) job(static_cast<NodeId>(v));
    });
  };
  solution.side.assign(inputNodes, 0);
  Buffer<NodeId> current;  // input node -> node of graph
  CsrGraph graph;
  Weight best = 0;
  {
    // The first tests run on the edges themselves: on most weighted graphs they join nearly
    // every node (the lightest degree is below most edges' weights), and the graph they leave
    // is then built from the few edges between sets, never the adjacency arrays of all of them
    // (on 10^7 random edges those take most of the time and the memory of a solve).
    const Buffer<Weight> degree = edgeDegrees(edges, workers);
    NodeId lightest = 0;
    for (NodeId v = 1; v < inputNodes; ++v)
      if (degree[v] < degree[lightest]) lightest = v;
    best = degree[lightest];
    solution.side[lightest] = 1;
    UnionFind sets(inputNodes);
    const NodeId joined = best == 0 || !testsLikelyJoinAnEighth(edges, degree.data(), best)
                              ? 0
                              : padbergRinaldiEdges(edges, degree.data(), sets, best, workers);
    gate.poll();
    if (joined > 0 && joined >= inputNodes / 8) {
      Contracted contracted = contractEdges(edges, sets, workers, options.directArcs);
      edges.weight.release();
      current = std::move(contracted.label);
      graph = std::move(contracted.graph);
      ++solution.rounds;
    } else {
      // Too few joined to pay for a contraction: the first round tests them again.
      graph = buildCsr(edges, workers, options.directArcs);
      current = Buffer<NodeId>(inputNodes);
      forEachInputNode([&](NodeId v) { current[v] = v; });
    }
  }
  // Every node of a contracted graph is a candidate side: the lightest one's cut may beat best.
  const auto tryLightestNode = [&] {
    if (graph.nodeCount < 2) return;
    // Named, not bound: a lambda cannot capture a structured binding before C++20.
    const auto lightest = lightestDegree(graph);
    if (lightest.first >= best) return;
    best = lightest.first;
    const NodeId node = lightest.second;
    forEachInputNode([&](NodeId v) { solution.side[v] = current[v] == node ? 1 : 0; });
  };
  tryLightestNode();
  state.rounds = solution.rounds;
  state.nodesLeft = graph.nodeCount;
  state.best = best;
  state.bestKnown = true;
  gate.poll();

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
    // On sparse graphs whose lightest cuts are nodes' own (a circular ladder) they certify next
    // to nothing while every round costs a pass over the graph: after a round that took away
    // less than a sixteenth of the nodes, the next one scans sequentially.
    scanners = before - graph.nodeCount < before / 16 ? 1 : workers.size();
    tryLightestNode();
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
