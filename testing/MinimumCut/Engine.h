#ifndef KESTRIN_TESTING_MINIMUM_CUT_ENGINE_H
#define KESTRIN_TESTING_MINIMUM_CUT_ENGINE_H

#include <cstdint>
#include <string>
#include <vector>

#include "StopRequest.h"

// The Minimum Cut engine without the host: Stoer-Wagner over working nodes 0..nodeCount-1 and
// their edges, with the selection of the reference engine (kept in the tests): each phase a
// maximum-adjacency order in which keys within 1e-9 of each other count as equal and go to the
// smaller node, the cut of a phase summed over t's edges in the host graph's list order, and the
// first strictly lightest phase kept.
//
// Three paths compute that one selection, chosen by the weights:
//  - exact: whole multiples of one power of two 2^-k (k <= 29), scaled total at most 2^53. Every
//    sum is exact and sums that differ do so by more than 1e-9: integer keys on merged edges,
//    and the phases stop at the first that reaches the certified lightest weight.
//  - rational: whole multiples of 1/d (d <= 2^28, not a power of two: decimals, sevenths),
//    scaled total at most 2^53. Integer keys on merged edges, each phase certified against a
//    bound on the rounding of the reference's keys, the cut of t summed in the reference's order;
//    a phase whose bound fails runs on the general path instead (Engine.cpp gives the proof).
//  - general: anything else. Every input edge on its own, in the host's list orders, the
//    reference's heap mechanics step for step.

struct InputEdge {
  uint32_t a;  // a working node, never equal to b
  uint32_t b;
  double weight;
};

struct EngineAnswer {
  bool stopRequested = false;  // the host asked to stop: nothing of it is an answer
  bool found = false;          // some phase weighed a number: side holds its cut
  // By working node: whether it lies on t's side of the kept cut.
  std::vector<bool> side;
  // Which path ran and how many phases it needed, for benchmarks ("engine report").
  std::string report;
  // Some comparison of the general path ordered two keys within 1e-9 of each other against their
  // values (the rule, not the values, decided): the answer may then be heavier than the lightest
  // cut. Never on the exact path, nor on a certified phase of the rational path, where the rule
  // provably decides as exact comparison of the true sums does.
  bool tieRuleDecided = false;
};

// Needs nodeCount >= 2 and a connected graph. Works on its own copies; O(n (n + m) log n) at
// most, far less on the exact path.
EngineAnswer minimumCutOf(uint32_t nodeCount, std::vector<InputEdge> edges, StopRequest& stop);

#endif
