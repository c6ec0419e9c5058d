#ifndef KESTRIN_TESTS_MINCUT_RANDOM_MULTIGRAPH_H
#define KESTRIN_TESTS_MINCUT_RANDOM_MULTIGRAPH_H

// Seeded random small multigraphs in named families (sizes, parallel edges, self-loops, kinds of
// weights), shared by the tests that judge the plugin on many graphs. A seed gives the same graph
// on every platform: only std::mt19937's raw output is used.

#include <ostream>
#include <vector>

#include "CutOracle.h"
#include "PluginHarness.h"

namespace mincut {

enum class Weights {
  SmallIntegers,  // 0..3: zero weights and many ties
  Integers,       // 1..9
  OnesAndTwos,    // ties everywhere
  Eighths,        // 0, 1/8, ..., 3: fractional but summed exactly
  Tenths,         // 0.1, ..., 3.0: sums that round
  NearTies,       // 1, 2 or 3 plus 0, 0.4, 0.8 or 1.2 times 1e-9: ties that are not transitive
  MostlyZeros,    // 0, with one edge in four weighing 1 or 2
  NotANumber,     // 1..3, one edge in five NaN
  Infinite,       // 1..3, one edge in six +infinity (two of them make a NaN cut)
  Negative,       // -3..6
  // 0..3 plus 0..7 units of 2^-29 or of 2^-30: differences of one unit are just above the 1e-9
  // tie tolerance (2^-29 = 1.86e-9) or just below it (2^-30 = 0.93e-9).
  UnitsOf2ToMinus29,
  UnitsOf2ToMinus30,
  // Integers whose total over the non-loop edges is exactly 2^53, or 2^53 + 1: the largest total
  // whose partial sums are all exact, and the smallest past it.
  TotalOf2To53,
  TotalPast2To53,
  // Odd integers near 2^51: a node with a few of them sums past 2^53, where sums round.
  RoundingHugeIntegers,
  // 0, 1/7, ..., 30/7: sums that round, of one unit 1/7 that is far above the tolerance.
  Sevenths,
  // Multiples of 1/7 up to about 1.4e6: sums whose rounding soon outgrows any small bound.
  HeavySevenths,
  // Thousandths, halves and a few large integers: one unit 1/1000 over very unequal weights.
  MixedDecimals,
};

struct Family {
  const char* name;
  unsigned minNodes;
  unsigned maxNodes;
  unsigned maxEdgesPerNode;  // edges drawn: from n - 2 to n * maxEdgesPerNode / 2
  unsigned parallelPercent;  // an edge that repeats the ends of an earlier one
  unsigned loopPercent;
  Weights weights;
  Metric metric;  // Absent and NullPointer weigh every edge 1 whatever the property holds
  bool idGaps;
  // How much heavier than the lightest partition the selection may be: weights closer than the
  // phases' tie tolerance (1e-9) may be taken in either order, each costing at most that much.
  double slack;
};

void PrintTo(const Family& family, std::ostream* out);

// The seeds drawn of every family: 1..SEEDS_PER_FAMILY.
constexpr unsigned SEEDS_PER_FAMILY = 300;

// Half of the seeds (the odd ones) lay a random spanning tree first, so that both connected and
// disconnected graphs come up in every family.
CutGraph drawGraph(const Family& family, unsigned seed);

// The weights the plugin is meant to use: all 1 under Metric::Absent and Metric::NullPointer.
CutGraph asWeighed(CutGraph graph, Metric metric);

// The families the exactness test judges against every partition: weights that are numbers,
// never negative.
const std::vector<Family>& exactnessFamilies();

}  // namespace mincut

#endif
