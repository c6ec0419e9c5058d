#ifndef KESTRIN_TESTING_FAST_MINIMUM_CUT_CUT_SOLVER_H
#define KESTRIN_TESTING_FAST_MINIMUM_CUT_CUT_SOLVER_H

#include <cstdint>
#include <vector>

#include "CsrGraph.h"

namespace fastcut {

struct SolverOptions {
  unsigned threads = 1;
  // Where the scans start; one seed and one thread always give the same cut.
  std::uint64_t seed = 0x5EEDu;
};

struct CutSolution {
  bool connected = false;
  // With connected: the weight of a lightest cut and its sides, side[v] for every node v of the
  // input (both sides are non-empty).
  Weight weight = 0;
  std::vector<std::uint8_t> side;
};

// A global minimum cut of the graph of edges (self-loops left out by the caller), exact for its
// whole weights. Rounds, until one node is left or a cut of weight 0 is known:
//   1. the bound is the lightest cut known, at first the lightest degree;
//   2. Padberg-Rinaldi tests and one CAPFOREST round unite pairs of nodes that no minimum cut
//      lighter than the bound separates; the round may find a lighter cut;
//   3. the united sets are contracted into a new graph, whose lightest degree is a cut too.
// A set of current nodes that is the lightest cut so far is turned into sides of the input nodes
// at once, through the map from input nodes to current nodes, so the answer never depends on
// merged edges. edges.weight may be released by the caller once this returns.
CutSolution solveMinimumCut(const EdgeArrays& edges, const SolverOptions& options);

}  // namespace fastcut

#endif
