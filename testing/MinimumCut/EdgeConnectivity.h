#ifndef KESTRIN_TESTING_MINIMUM_CUT_EDGE_CONNECTIVITY_H
#define KESTRIN_TESTING_MINIMUM_CUT_EDGE_CONNECTIVITY_H

#include <cstdint>
#include <optional>
#include <vector>

#include "MergedGraph.h"
#include "StopRequest.h"

// The weight of a lightest cut of a graph with integer weights, by Nagamochi and Ibaraki's
// method (SIAM J. Discrete Math. 5, 1992): a maximum-adjacency scan gives every edge a lower
// bound on the connectivity of its ends, and every edge whose bound reaches the lightest cut
// seen so far is contracted, many at once; Padberg and Rinaldi's first two tests (Math.
// Programming 47, 1990) contract more between scans. Exact, because every sum is an integer.
//
// The answer certifies a phase of Stoer-Wagner: the first phase whose cut weighs this much is
// the one the phases would keep, so none after it needs to run.
//
// Nodes are 0..nodeCount-1 (nodeCount >= 2); scaled weights sum to at most 2^53. Gives up
// (nothing) after maxRounds scans, so that a graph on which the method is slow costs a bounded
// share of the phases it was meant to save. Tells stop (when given) of the work, a scan's node at
// a time, and gives up too when it says to stop.
std::optional<uint64_t> edgeConnectivity(uint32_t nodeCount, std::vector<MergedGraph::Edge> edges,
                                         uint32_t maxRounds, StopRequest* stop = nullptr);

#endif
