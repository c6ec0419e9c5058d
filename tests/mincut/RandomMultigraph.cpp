#include "RandomMultigraph.h"

#include <cmath>
#include <limits>
#include <random>

namespace mincut {
namespace {

double drawWeight(Weights kind, std::mt19937& random) {
  switch (kind) {
    case Weights::SmallIntegers:
      return random() % 4;
    case Weights::Integers:
    case Weights::TotalOf2To53:
    case Weights::TotalPast2To53:
      return 1 + random() % 9;
    case Weights::OnesAndTwos:
      return 1 + random() % 2;
    case Weights::Eighths:
      return (random() % 25) / 8.0;
    case Weights::Tenths:
      return (1 + random() % 30) / 10.0;
    case Weights::Sevenths:
      return (random() % 31) / 7.0;
    case Weights::HeavySevenths:
      return (1 + random() % 10000000) / 7.0;
    case Weights::MixedDecimals: {
      const unsigned kind = random() % 4;
      if (kind == 0) return (1 + random() % 5000) / 1000.0;
      if (kind == 1) return (1 + random() % 8) / 2.0;
      if (kind == 2) return static_cast<double>(1 + random() % 1000000);
      return (random() % 3) / 1000.0;
    }
    case Weights::NearTies:
      return (1 + random() % 3) + (random() % 4) * 0.4e-9;
    case Weights::MostlyZeros:
      return random() % 4 == 0 ? 1 + random() % 2 : 0;
    case Weights::NotANumber:
      return random() % 5 == 0 ? std::numeric_limits<double>::quiet_NaN() : 1 + random() % 3;
    case Weights::Infinite:
      return random() % 6 == 0 ? std::numeric_limits<double>::infinity() : 1 + random() % 3;
    case Weights::Negative:
      return static_cast<double>(random() % 10) - 3;
    case Weights::UnitsOf2ToMinus29:
      return (random() % 4) + std::ldexp(random() % 8, -29);
    case Weights::UnitsOf2ToMinus30:
      return (random() % 4) + std::ldexp(random() % 8, -30);
    case Weights::RoundingHugeIntegers:
      return std::ldexp(1, 51) + 2 * (random() % (1u << 20)) + 1;
  }
  return 1;
}

// Scales integer weights so that the non-loop edges total 2^53 + extra (extra 0 or 1), the rest
// of the division going to the first such edge.
void scaleTotal(CutGraph& graph, double extra) {
  double total = 0;
  for (const WeightedEdge& e : graph.edges)
    if (e.u != e.v) total += e.w;
  if (total == 0) return;
  const double limit = std::ldexp(1, 53);
  // Rounding down keeps the scaled weights integers. A total of 10 gives the factor
  // 900719925474099 and a scaled sum 2 short of 2^53; the first non-loop edge takes that 2 plus
  // extra.
  const double factor = std::floor(limit / total);
  bool first = true;
  for (WeightedEdge& e : graph.edges) {
    e.w *= factor;
    if (first && e.u != e.v) {
      e.w += limit - factor * total + extra;
      first = false;
    }
  }
}

}  // namespace

void PrintTo(const Family& family, std::ostream* out) {
  *out << family.name;
}

CutGraph drawGraph(const Family& family, unsigned seed) {
  std::mt19937 random(seed);
  CutGraph graph;
  graph.nodeCount = family.minNodes + random() % (family.maxNodes - family.minNodes + 1);
  const unsigned n = graph.nodeCount;
  const unsigned most = n * family.maxEdgesPerNode / 2;
  // most must not be below least, or the unsigned range wraps. Seven nodes with maxEdgesPerNode 5
  // give 5 to 17 edges.
  const unsigned least = n >= 2 ? n - 2 : 0;
  const unsigned edgeCount = least + random() % (most - least + 1);

  if (seed % 2 == 1) {
    std::vector<unsigned> order(n);
    for (unsigned i = 0; i < n; ++i) order[i] = i;
    for (unsigned i = n; i > 1; --i) std::swap(order[i - 1], order[random() % i]);
    // Each node joins one placed before it in order, so n - 1 edges connect them all. That can be
    // one more than edgeCount, and then the loop below adds nothing.
    for (unsigned i = 1; i < n; ++i)
      graph.edges.push_back({order[i], order[random() % i], drawWeight(family.weights, random)});
  }
  while (graph.edges.size() < edgeCount) {
    const unsigned roll = random() % 100;
    WeightedEdge e{};
    // The percentages stack: with 30 and 15, rolls 0..29 repeat an edge, 30..44 make a loop, and
    // the rest draw both ends freely. While the graph has no edges, a roll in the repeat range
    // falls through and makes a loop.
    if (roll < family.parallelPercent && !graph.edges.empty()) {
      const WeightedEdge& earlier = graph.edges[random() % graph.edges.size()];
      // Either direction: a parallel edge need not run the same way.
      e.u = random() % 2 ? earlier.u : earlier.v;
      e.v = e.u == earlier.u ? earlier.v : earlier.u;
    } else if (roll < family.parallelPercent + family.loopPercent) {
      e.u = e.v = random() % n;
    } else {
      e.u = random() % n;
      e.v = random() % n;
    }
    e.w = drawWeight(family.weights, random);
    graph.edges.push_back(e);
  }
  // Scaling waits until the last edge is in, since it needs the whole total.
  if (family.weights == Weights::TotalOf2To53) scaleTotal(graph, 0);
  if (family.weights == Weights::TotalPast2To53) scaleTotal(graph, 1);
  return graph;
}

CutGraph asWeighed(CutGraph graph, Metric metric) {
  if (metric == Metric::Absent || metric == Metric::NullPointer) {
    for (WeightedEdge& e : graph.edges) e.w = 1;
  }
  return graph;
}

const std::vector<Family>& exactnessFamilies() {
  // Built on the first call and kept, so the returned reference stays valid between calls.
  static const std::vector<Family> families = {
      {"UnitWeightsWithoutMetric", 2, 10, 4, 10, 10, Weights::Integers, Metric::Absent, false, 0},
      {"UnitWeightsUnderANullMetric", 2, 10, 4, 10, 10, Weights::Integers, Metric::NullPointer,
       false, 0},
      {"ZeroToThree", 2, 10, 4, 15, 10, Weights::SmallIntegers, Metric::Weights, false, 0},
      {"IntegerMultigraphs", 2, 10, 5, 30, 15, Weights::Integers, Metric::Weights, false, 0},
      {"DenseOnesAndTwos", 5, 10, 9, 10, 5, Weights::OnesAndTwos, Metric::Weights, false, 0},
      {"Eighths", 2, 10, 4, 10, 5, Weights::Eighths, Metric::Weights, false, 0},
      {"Tenths", 2, 10, 4, 10, 5, Weights::Tenths, Metric::Weights, false, 0},
      {"SparseNearTrees", 3, 10, 2, 5, 5, Weights::Integers, Metric::Weights, false, 0},
      {"IdsWithHoles", 2, 10, 4, 15, 10, Weights::SmallIntegers, Metric::Weights, true, 0},
      // Sets of nodes whose weights pairwise tie yet differ beyond the tolerance end to end: the
      // order the phases take them in is then up to the untaken set's structure, and every
      // record must still get every weight added (a search that trusts the order can lose one).
      {"NearTies", 6, 12, 6, 5, 0, Weights::NearTies, Metric::Weights, false, 1e-7},
      {"TwoNodes", 2, 2, 8, 50, 30, Weights::SmallIntegers, Metric::Weights, false, 0},
  };
  return families;
}

}  // namespace mincut
