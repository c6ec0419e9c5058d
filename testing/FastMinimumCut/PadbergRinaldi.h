#ifndef KESTRIN_TESTING_FAST_MINIMUM_CUT_PADBERG_RINALDI_H
#define KESTRIN_TESTING_FAST_MINIMUM_CUT_PADBERG_RINALDI_H

#include "CsrGraph.h"

namespace fastcut {

class UnionFind;
class Workers;

// Padberg and Rinaldi's contraction tests, with bound the weight of a cut already known and at
// most every node's degree. Unites the ends of each edge {u, v} of weight c when
//   c >= bound                    no cut lighter than bound separates u and v;
//   2c > degree(u) (or degree(v)) a cut lighter than bound that separates them is not minimum:
//                                 moving u to v's side makes it lighter by 2c - degree(u).
// So every minimum cut lighter than bound (if there is one) survives the contraction of all the
// united pairs at once. The second test is strict on purpose: with 2c = degree(u) several such
// edges contracted together can swallow every minimum cut (a node of degree 2 between two heavy
// clusters, each of its two edges passes the test, yet the only lightest cuts cut one of them).
// O(arcs), shared by the workers. Answers how many unions joined two different sets.
NodeId padbergRinaldi(const CsrGraph& graph, UnionFind& sets, Weight bound, Workers& workers);

}  // namespace fastcut

#endif
