#ifndef KESTRIN_TESTING_FAST_MINIMUM_CUT_CUT_SOLVER_H
#define KESTRIN_TESTING_FAST_MINIMUM_CUT_CUT_SOLVER_H

#include <chrono>
#include <cstdint>
#include <vector>

#include "CsrGraph.h"
#include "Progress.h"

namespace fastcut {

class Workers;

// Below this many arcs a round's steps cost less on the calling thread than the wake-ups of the
// workers' threads.
constexpr std::uint64_t TEAM_ARCS = std::uint64_t{1} << 17;

struct SolverOptions {
  // Where the scans start; one seed and one worker always give the same cut.
  std::uint64_t seed = 0x5EEDu;
  // Graphs of up to this many arcs are built by one thread (see assembleArcs).
  std::uint64_t directArcs = DIRECT_ARCS;
  // Rounds on graphs of fewer arcs than this run on the calling thread alone (see TEAM_ARCS).
  std::uint64_t teamArcs = TEAM_ARCS;
  // Told how far the solve got, at most once per interval, and asked whether to go on; null for
  // nobody. The answer is the same with a sink that never says stop as without one.
  ProgressSink* progress = nullptr;
  std::chrono::nanoseconds progressInterval = std::chrono::milliseconds(100);
};

struct CutSolution {
  bool connected = false;
  // With connected: the weight of a lightest cut, the exact sum rounded once to a double (in the
  // input's units, as edges.scale gives them back), and its sides, side[v] for every node v of
  // the input (both sides are non-empty).
  double weight = 0;
  std::vector<std::uint8_t> side;
  // Rounds of tests and contraction run: each costs O(arcs) of the graph it starts on.
  unsigned rounds = 0;
  // The sink said stop: no answer (connected false, side empty).
  bool stopped = false;
};

// A global minimum cut of the graph of edges (self-loops left out by the caller), worked out by
// the workers in whole numbers of the width edges.scale names (IntegerWeights.h), so that every
// sum is exact: the cut is a lightest one of the exact sums of the weights, whatever the number
// of workers. Rounds, until one node is left or a cut of weight 0 is known:
//   1. the bound is the lightest cut known, at first the lightest degree;
//   2. Padberg-Rinaldi tests unite pairs of nodes that no minimum cut lighter than the bound
//      separates; unless they joined an eighth of the nodes or more, a CAPFOREST round unites
//      more such pairs and may find a lighter cut; after a round that took away less than a
//      sixteenth of the nodes, local flows (LocalFlows.h) try first, and the scans run only
//      when those joined little;
//   3. the united sets are contracted into a new graph, whose lightest degree is a cut too.
// A set of current nodes that is the lightest cut so far is turned into sides of the input nodes
// at once, through the map from input nodes to current nodes, so the answer never depends on
// merged edges. Releases edges.weight once the first graph is built.
//
// With a progress sink, the state is polled between the steps of a round and every few thousand
// nodes a scan takes: no step between two polls is longer than building the first graph (O(m),
// under a second at 10^7 edges), so a stop is heeded about that soon.
CutSolution solveMinimumCut(EdgeArrays& edges, Workers& workers, const SolverOptions& options);

}  // namespace fastcut

#endif
