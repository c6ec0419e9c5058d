#ifndef KESTRIN_TESTING_FAST_MINIMUM_CUT_CLUSTER_BOUND_H
#define KESTRIN_TESTING_FAST_MINIMUM_CUT_CLUSTER_BOUND_H

#include <cstdint>
#include <vector>

#include "CsrGraph.h"

namespace fastcut {

class Workers;

// An early bound for graphs of dense clusters joined by few edges (a ring of cliques), where the
// lightest degree is far above the lightest cut and the tests at that bound join nothing, so
// that the adjacency arrays of every edge would be built and scanned first.
//
// A quarter of the edges, picked in a scattered order (a stride coprime with their number from a
// seeded start), join their ends' sets, as random contraction would: a dense cluster is then
// mostly one set, while the few edges between clusters are mostly left out. Each set's cut is
// summed in one more pass, and the lightest set whose cut is lighter than bound is the answer:
// a true cut of the graph, so the bound it gives is exact, only maybe not the lightest. Its
// weight then lets the tests on the edges join most of every cluster at once.
//
// O(nodes + edges), shared by the workers; the same sets and the same cut for any number of
// them. 4 bytes per node for the sets and 8 for the cuts.
template <typename Weight = Weight64>
struct ClusterCut {
  bool found = false;  // whether some set's cut is lighter than bound (and not all nodes)
  Weight weight = 0;
  std::vector<std::uint8_t> side;  // side[v]: 1 for the nodes of that set
};

template <typename Weight>
ClusterCut<Weight> lightestCluster(const EdgeArrays& edges, Weight bound, std::uint64_t seed,
                                   Workers& workers);

}  // namespace fastcut

#endif
