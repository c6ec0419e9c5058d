#ifndef KESTRIN_TESTS_SUPPORT_CUT_FAMILIES_H
#define KESTRIN_TESTS_SUPPORT_CUT_FAMILIES_H

// Seeded graphs in named shapes for the differential tests of the exact minimum-cut plugins:
// the sparse shapes whose lightest cuts are nodes' own (cycles, ladders, tori, random 4-regular
// graphs), sparse shapes whose lightest cut is no node's (blocks of 4-regular graphs in a ring,
// two tori joined by two edges), dense clusters joined by few edges, stars, trees, and random
// multigraphs; each with a kind of weights, from all 1 to huge beside subnormal. Only
// std::mt19937's raw output is used, so a seed gives the same graph everywhere.
//
// And a referee for graphs too large to weigh every partition: the lightest cut as the least
// maximum flow from node 0 to each other node, by blocking flows in 64-bit whole numbers.

#include <cstdint>
#include <vector>

#include "CutOracle.h"

namespace mincut {

enum class Shape {
  RandomMultigraph,  // a random tree (odd seeds) then random edges, a third parallel, a few loops
  Cycle,
  Ladder,            // two paths joined rung by rung
  CircularLadder,
  Torus,             // rows x columns, each node joined to its four neighbours around
  Grid,              // the same without the wrap-around
  Random4Regular,    // stubs paired at random: parallel edges and loops come up
  TreePlusEdge,
  Star,
  TwoCliquesFewEdges,   // two cliques joined by 1..3 edges
  RingOfCliques,        // cliques in a ring, neighbours joined by one edge
  RingOf4RegularBlocks, // random 4-regular blocks in a ring, neighbours joined by one edge
  TwoToriByTwoEdges,
  TwoParts,             // two random connected parts and no edge between them
};

enum class WeightKind {
  Unit,
  SmallIntegers,  // 0..3: zero weights and ties
  Integers,       // 1..1000
  Decimals,       // k/10 and k/1000 as doubles: sums that doubles round
  Huge,           // 1..3 beside multiples of 2^1000 (totals past the largest double)
  Tiny,           // subnormals beside multiples of 2^-1000
  Spread,         // 1..1000 times 2^-200..2^200
  Extremes,       // 0, the least subnormal, 1 or 1e300
};

// A graph of the shape with about `size` nodes (the shape rounds it: a torus is the nearest
// square), weights of the kind.
CutGraph drawShape(Shape shape, unsigned size, WeightKind kind, unsigned seed);

const char* shapeName(Shape shape);
const char* weightKindName(WeightKind kind);

// The weight of a lightest cut: the least maximum 0-t flow over every t (0 when the graph is not
// connected, or for fewer than two nodes). Whole weights only, summing below 2^62.
std::int64_t lightestCutByMaxFlows(const CutGraph& graph);

// Per edge: whether some cut of weight lambda (the lightest) crosses it, that is whether the
// maximum flow between its ends is lambda. Self-loops never. Whole weights, as above.
std::vector<bool> edgesOnSomeLightestCut(const CutGraph& graph, std::int64_t lambda);

}  // namespace mincut

#endif
