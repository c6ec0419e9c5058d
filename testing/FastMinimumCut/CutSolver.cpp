#include "CutSolver.h"

#include <algorithm>
#include <utility>

#include "CapForest.h"
#include "ClusterBound.h"
#include "Contraction.h"
#include "InputMap.h"
#include "LocalFlows.h"
#include "PadbergRinaldi.h"
#include "UnionFind.h"
#include "Workers.h"

namespace fastcut {
namespace {

// Edges per node from which a graph is dense enough to look for clusters first (ClusterBound.h):
// a ring of cliques has hundreds, random and power-law graphs of the benchmarks ten.
constexpr std::size_t CLUSTER_DENSITY = 16;

// Whether the tests on the edges are likely to join an eighth of the nodes, judged from about
// 4096 edges spread over the list: each edge that passes joins at most one pair, so too few
// passing ones mean the pass would be thrown away (on unit weights it would cost a tenth of the
// solve). A wrong guess costs time only: the first round tests every edge again.
template <typename Weight>
bool testsLikelyJoinAnEighth(const EdgeArrays& edges, const Weight* degree, const Weight& bound) {
  const std::size_t m = edges.edgeCount;
  const std::size_t stride = std::max<std::size_t>(1, m / 4096);
  std::size_t sampled = 0;
  std::size_t passing = 0;
  for (std::size_t i = 0; i < m; i += stride, ++sampled) {
    const Weight c = edges.scale.scaled<Weight>(edges.weight[i]);
    const Weight du = degree[edges.source[i]];
    const Weight dv = degree[edges.target[i]];
    if (c >= bound || c >= du - c || c >= dv - c) ++passing;
  }
  // Passing edges estimated as at least a sixteenth of the nodes: a margin for the sample.
  return sampled > 0 && double(passing) * double(m) >= double(sampled) * (edges.nodeCount / 16.0);
}

// The state of one solve between its steps: the current graph, where each input node is in it,
// the lightest cut known (as sides of the input nodes) and how the last round went, in whole
// weights of the width edges.scale names.
template <typename Weight>
class Solve {
 public:
  Solve(EdgeArrays& edges, Workers& workers, const SolverOptions& options, ProgressGate& gate)
      : edges_(edges), workers_(workers), solo_(1), options_(options), gate_(gate),
        map_(edges.nodeCount), seed_(options.seed) {
    SolveState& state = gate_.state();
    state.inputNodes = edges.nodeCount;
    state.nodesLeft = edges.nodeCount;
    gate_.poll();
  }

  bool done() const { return graph_.nodeCount < 2 || best_ == 0; }
  NodeId nodes() const { return graph_.nodeCount; }

  // The lightest degree is the first bound. The first tests run on the edges themselves: on
  // most weighted graphs they join nearly every node (the lightest degree is below most edges'
  // weights), and the graph they leave is then built from the few edges between sets, never the
  // adjacency arrays of all of them (on 10^7 random edges those take most of the time and the
  // memory of a solve).
  void firstGraph() {
    const NodeId n = edges_.nodeCount;
    const Buffer<Weight> degree = edgeDegrees<Weight>(edges_, workers_);
    NodeId lightest = 0;
    for (NodeId v = 1; v < n; ++v)
      if (degree[v] < degree[lightest]) lightest = v;
    best_ = degree[lightest];
    side_.assign(n, 0);
    side_[lightest] = 1;
    // Dense graphs whose tests join little at the lightest degree may be clusters joined by a
    // few edges: one of them is a far lighter cut, at whose weight the tests join the clusters.
    if (best_ > 0 && edges_.edgeCount >= CLUSTER_DENSITY * std::size_t{n} &&
        !testsLikelyJoinAnEighth(edges_, degree.data(), best_)) {
      ClusterCut<Weight> cluster = lightestCluster(edges_, best_, seed_, workers_);
      if (cluster.found) {
        best_ = cluster.weight;
        side_ = std::move(cluster.side);
      }
    }
    UnionFind sets(n);
    const NodeId joined = best_ == 0 || !testsLikelyJoinAnEighth(edges_, degree.data(), best_)
                              ? 0
                              : padbergRinaldiEdges(edges_, degree.data(), sets, best_, workers_);
    gate_.poll();
    if (joined > 0 && joined >= n / 8) {
      Contracted<Weight> contracted =
          contractEdges<Weight>(edges_, sets, workers_, options_.directArcs);
      edges_.weight.release();
      map_.follow(std::move(contracted.label), workers_);
      graph_ = std::move(contracted.graph);
      ++rounds_;
    } else {
      // Too few joined to pay for a contraction: the first round tests them again.
      graph_ = buildCsr<Weight>(edges_, workers_, options_.directArcs);
    }
    offerLightestNode();
    gate_.state().bestKnown = true;
    report();
  }

  // Padberg-Rinaldi tests on the current graph; answers how many pairs they joined.
  NodeId tests(UnionFind& sets) {
    ++rounds_;
    const NodeId joined = padbergRinaldi(graph_, sets, best_, team());
    gate_.poll();
    return joined;
  }

  // A round of certificates: maximum-adjacency scans, or local flows once scans stall.
  void scanRound(UnionFind& sets) {
    const NodeId n = graph_.nodeCount;
    if (stalled_ && n <= flowsAgainAt_) {
      LocalFlowRound<Weight> flows = localFlowRound(graph_, sets, best_, seed_++, watchedGate());
      offer(flows.cut);
      gate_.poll();
      if (flows.joined >= n / 16) return;
      // Flows that join little do not pay for their searches: scans again, until the graph has
      // halved.
      flowsAgainAt_ = n / 2;
      if (done()) return;
    }
    offer(capForestRound(graph_, sets, best_, seed_++, stalled_ ? 1 : team().size(), team(),
                         watchedGate()));
    gate_.poll();
  }

  void contractRound(UnionFind& sets) {
    const NodeId before = graph_.nodeCount;
    Contracted<Weight> contracted = contract(graph_, sets, team(), options_.directArcs);
    map_.follow(std::move(contracted.label), workers_);
    graph_ = std::move(contracted.graph);
    // Concurrent scans may all run dry without a certificate; a sequential round always has one.
    // On sparse graphs whose lightest cuts are nodes' own (a circular ladder) they certify next
    // to nothing while every round costs a pass over the graph: after a round that took away
    // less than a sixteenth of the nodes, the next one scans sequentially, or tries flows.
    stalled_ = before - graph_.nodeCount < before / 16;
    offerLightestNode();
    report();
  }

  // Contraction only ever merges the ends of an edge, so the graph left is connected exactly
  // when the input is; one node left, or a cut heavier than 0, says so without a search.
  CutSolution finish() {
    CutSolution solution;
    solution.rounds = rounds_;
    if (edges_.nodeCount < 2) return solution;
    solution.connected = graph_.nodeCount == 1 || best_ > 0 || isConnected(graph_);
    solution.weight = edges_.scale.unscaled(best_);
    if (solution.connected) solution.side = std::move(side_);
    return solution;
  }

 private:
  // Rounds on a small graph run on the calling thread: the team's wake-ups would cost more.
  Workers& team() { return graph_.arcCount() >= options_.teamArcs ? workers_ : solo_; }
  ProgressGate* watchedGate() { return gate_.watched() ? &gate_ : nullptr; }

  // A set of current nodes that is the lightest cut so far is turned into sides of the input
  // nodes at once, so the answer never depends on merged edges.
  void offer(const ScanCut<Weight>& cut) {
    if (cut.prefix == 0 || cut.weight >= best_) return;
    best_ = cut.weight;
    std::vector<std::uint8_t> inSide(graph_.nodeCount, 0);
    for (std::size_t i = 0; i < cut.prefix; ++i) inSide[cut.order[i]] = 1;
    map_.sides(std::move(inSide), side_, workers_);
    gate_.state().best = edges_.scale.unscaled(best_);
  }

  // Every node of a contracted graph is a candidate side: the lightest one's cut may beat best.
  void offerLightestNode() {
    if (graph_.nodeCount < 2) return;
    NodeId at = 0;
    for (NodeId u = 1; u < graph_.nodeCount; ++u)
      if (graph_.degree[u] < graph_.degree[at]) at = u;
    ScanCut<Weight> node;
    node.weight = graph_.degree[at];
    node.order.push_back(at);
    node.prefix = 1;
    offer(node);
  }

  void report() {
    SolveState& state = gate_.state();
    state.rounds = rounds_;
    state.nodesLeft = graph_.nodeCount;
    state.best = edges_.scale.unscaled(best_);
    gate_.poll();
  }

  EdgeArrays& edges_;
  Workers& workers_;
  Workers solo_;
  const SolverOptions& options_;
  ProgressGate& gate_;
  InputMap map_;
  CsrGraph<Weight> graph_;
  Weight best_ = 0;
  std::vector<std::uint8_t> side_;
  unsigned rounds_ = 0;
  std::uint64_t seed_;
  bool stalled_ = false;
  NodeId flowsAgainAt_ = ~NodeId{0};
};

// Rounds, until one node is left or a cut of weight 0 is known: tests, certificates when the
// tests join little, contraction of what they joined.
template <typename Weight>
CutSolution solveWatched(EdgeArrays& edges, Workers& workers, const SolverOptions& options,
                         ProgressGate& gate) {
  Solve<Weight> solve(edges, workers, options, gate);
  if (edges.nodeCount < 2) return solve.finish();
  solve.firstGraph();
  while (!solve.done()) {
    UnionFind sets(solve.nodes());
    const NodeId joined = solve.tests(sets);
    // When the tests alone join many nodes, contracting first is far cheaper than a scan of the
    // graph they shrink; the next round tests and scans what is left.
    if (joined == 0 || joined < solve.nodes() / 8) solve.scanRound(sets);
    if (solve.done()) break;
    solve.contractRound(sets);
  }
  return solve.finish();
}

}  // namespace

CutSolution solveMinimumCut(EdgeArrays& edges, Workers& workers, const SolverOptions& options) {
  ProgressGate gate(options.progress, options.progressInterval);
  try {
    switch (edges.scale.width()) {
      case WeightWidth::BITS_64:
        return solveWatched<Weight64>(edges, workers, options, gate);
      case WeightWidth::BITS_128:
        return solveWatched<Weight128>(edges, workers, options, gate);
      case WeightWidth::BITS_256:
        return solveWatched<Weight256>(edges, workers, options, gate);
      case WeightWidth::BITS_FULL:
        break;
    }
    return solveWatched<WeightFull>(edges, workers, options, gate);
  } catch (const SolveStopped&) {
    CutSolution stopped;
    stopped.stopped = true;
    return stopped;
  }
}

}  // namespace fastcut
