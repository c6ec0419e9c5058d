#ifndef KESTRIN_TESTING_FAST_MINIMUM_CUT_PADBERG_RINALDI_H
#define KESTRIN_TESTING_FAST_MINIMUM_CUT_PADBERG_RINALDI_H

#include "CsrGraph.h"

namespace fastcut {

class UnionFind;
class Workers;

// Padberg and Rinaldi's contraction tests, with bound the weight of a cut already known and at
// most every node's degree (so no node's own cut is lighter than bound). For each edge {u, v} of
// weight c:
//   c >= bound                    no cut lighter than bound separates u and v;
//   2c > degree(u)                a cut lighter than bound that separates them is not minimum:
//                                 moving u to v's side makes it lighter by 2c - degree(u);
//   2c = degree(u)                moving u to v's side makes such a cut no heavier.
// The first two keep every minimum cut lighter than bound, so all their pairs are united at
// once. The third keeps only some minimum cut, and only while v stays where it is: a node of
// degree 2 between two heavy clusters passes it on both its edges, and uniting both swallows
// every lightest cut. So its pairs are a matching: each node is in at most one of them per call.
// Moving each separated u of the matching to its v's side, one after the other, never makes the
// cut heavier (v does not move, and c is at least the rest of u's degree), never leaves a side
// of one node (that cut would weigh a degree, not less than bound), and yields a minimum cut that
// separates no united pair. A cycle of equal weights, where no edge passes the other tests, so
// halves with every call.
//
// O(nodes + arcs), shared by the workers; the matching is claimed node by node with atomics, so
// with several workers it may come out smaller, never wrong. With one worker the unions are the
// same on every run. Answers how many unions joined two different sets.
template <typename Weight>
NodeId padbergRinaldi(const CsrGraph<Weight>& graph, UnionFind& sets, Weight bound,
                      Workers& workers);

// The weighted degree of every node of edges (scaled weights), by the workers.
template <typename Weight = Weight64>
Buffer<Weight> edgeDegrees(const EdgeArrays& edges, Workers& workers);

// The same tests on the edges themselves, degree from edgeDegrees and bound at most every
// degree: before any adjacency arrays exist, so that a graph the tests shrink to a few nodes
// never has them built. Answers how many unions joined two different sets.
template <typename Weight>
NodeId padbergRinaldiEdges(const EdgeArrays& edges, const Weight* degree, UnionFind& sets,
                           Weight bound, Workers& workers);

}  // namespace fastcut

#endif
