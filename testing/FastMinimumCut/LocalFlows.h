#ifndef KESTRIN_TESTING_FAST_MINIMUM_CUT_LOCAL_FLOWS_H
#define KESTRIN_TESTING_FAST_MINIMUM_CUT_LOCAL_FLOWS_H

#include <cstdint>

#include "CapForest.h"
#include "CsrGraph.h"

namespace fastcut {

class ProgressGate;
class UnionFind;

// A round for the graphs on which scans stall: sparse graphs whose lightest cuts are nodes' own
// (tori, circular ladders), where a scan's attachment reaches the bound only at the last of a
// node's neighbours, so a round of scans certifies a few pairs and the rounds grow quadratic.
//
// The round visits the nodes in breadth-first order from a seeded start and asks, for each node
// t and the set S of sets holding a neighbour visited before t, for `bound` in flow from t to S
// (S taken as one sink) by augmenting paths found breadth-first, each search limited to a few
// hundred arcs around t; the first S that gets it is united with t. Why that keeps a minimum
// cut: when the lightest cut is lighter than the bound, some minimum cut C splits no set (the
// tests and certificates before kept one). If C separated t from S, it would have all of S on
// the other side of t and weigh at least the flow, at least the bound. So C still splits no
// set after the union, and the union holds for a bound that falls later too (it is certified
// for more). A graph whose lightest cuts are all nodes' own joins in one round: a torus of
// 10^4 nodes in about 10^6 arcs followed.
//
// A search that runs dry within its limit has found a minimum cut between t and S: the nodes it
// reached, whose cut weighs the flow. When that is lighter than the bound it is reported (the
// first `prefix` nodes of order) and becomes the bound for the rest of the round; t is then
// united with S as well, since the flow reaches the new bound.
//
// Cost: each search at most ARCS_PER_SEARCH arcs, and once some certified, four times the arcs
// those needed on average (at least 64); the round stops once it has followed 64 arcs per arc
// of the graph. Sequential, deterministic for a given seed. Memory: 12 bytes per arc and
// 16 per node, besides the graph. Polls the gate (and throws SolveStopped through it) every few
// thousand nodes.
template <typename Weight = Weight64>
struct LocalFlowRound {
  ScanCut<Weight> cut;  // prefix 0: no cut lighter than the bound was found
  NodeId joined = 0;    // unions that joined two different sets
};

template <typename Weight>
LocalFlowRound<Weight> localFlowRound(const CsrGraph<Weight>& graph, UnionFind& sets,
                                      Weight bound, std::uint64_t seed,
                                      ProgressGate* gate = nullptr);

// Arcs one search may follow before it gives up on its node.
constexpr std::uint64_t ARCS_PER_SEARCH = 4096;

}  // namespace fastcut

#endif
