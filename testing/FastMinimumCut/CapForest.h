#ifndef KESTRIN_TESTING_FAST_MINIMUM_CUT_CAP_FOREST_H
#define KESTRIN_TESTING_FAST_MINIMUM_CUT_CAP_FOREST_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "CsrGraph.h"

namespace fastcut {

class ProgressGate;
class UnionFind;
class Workers;

// The lightest cut one round saw among the node sets its scans had taken.
template <typename Weight = Weight64>
struct ScanCut {
  Weight weight = 0;
  // The first `prefix` nodes of order form one side; prefix 0 means no cut lighter than the
  // bound was seen.
  std::vector<NodeId> order;
  std::size_t prefix = 0;
};

// One round of maximum-adjacency scans with edge certificates (Nagamochi, Ono and Ibaraki's
// CAPFOREST), run by `scanners` of the workers at once.
//
// A scan takes the node of largest attachment r (the summed weight of its arcs to the nodes the
// scan took before), keys capped at the bound: when it takes x and the arc x-y lifts r(y) to at
// least the bound, x and y are connected by at least `bound` in weight (the certificate holds for
// capped keys, as long as the bound never rises), so no cut lighter than the bound separates them
// and the round unites them in sets. Each scan also watches the cut between the nodes it has
// taken and the rest (kept exactly: (cut - r(x)) + (degree(x) - r(x)) as it takes x); one lighter
// than the bound lowers the bound for every scanner at once and is reported.
//
// With several scanners each starts from a node of its own and takes only nodes no other scanner
// has taken (claimed atomically); a scan whose queue runs dry starts again from an untaken node.
// A scanner's order is a maximum-adjacency order of the subgraph induced by the nodes it took, so
// its certificates hold there, hence in the whole graph. With one scanner the round is
// sequential and deterministic for a given seed, and unites at least one pair of nodes whenever
// the graph is connected, has two nodes or more and bound is positive and at most its lightest
// degree.
//
// Keys go into a BucketQueue when the bound is small enough for one list per key, else into an
// AddressableHeap. Memory per scanner: about 20 bytes per node (32 with the heap) plus the list
// heads.
//
// With a gate, the calling thread's scan polls it every few thousand nodes taken (and throws
// SolveStopped through it); the other scanners then see the stop and end their scans.
template <typename Weight>
ScanCut<Weight> capForestRound(const CsrGraph<Weight>& graph, UnionFind& sets, Weight bound,
                               std::uint64_t seed, unsigned scanners, Workers& workers,
                               ProgressGate* gate = nullptr);

}  // namespace fastcut

#endif
