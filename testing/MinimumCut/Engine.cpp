#include "Engine.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "EdgeConnectivity.h"
#include "MergedGraph.h"
#include "WorkingGraph.h"

namespace {

// The power of two 2^-k that makes every weight an integer, when there is one with k <= 29 and
// the scaled weights total at most 2^53: then every sum the phases form is exact, and sums that
// differ do so by more than the 1e-9 tie tolerance (2^-29 > 1e-9 > 2^-30). Negative, infinite
// and not-a-number weights never qualify.
std::optional<int> exactScale(const std::vector<InputEdge>& edges) {
  int scale = 0;
  for (const InputEdge& e : edges) {
    const double w = e.weight;
    if (!(w >= 0) || !std::isfinite(w)) return std::nullopt;
    if (w == 0) continue;
    int exponent = 0;
    const double fraction = std::frexp(w, &exponent);  // w = fraction * 2^exponent, 53 bits
    const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
    const int lowestBit = exponent - 53 + __builtin_ctzll(mantissa);  // w = odd * 2^lowestBit
    if (-lowestBit > scale) scale = -lowestBit;
    if (scale > 29) return std::nullopt;
  }
  const uint64_t limit = uint64_t(1) << 53;
  uint64_t total = 0;
  for (const InputEdge& e : edges) {
    const double scaled = std::ldexp(e.weight, scale);
    if (scaled > static_cast<double>(limit)) return std::nullopt;
    total += static_cast<uint64_t>(scaled);
    if (total > limit) return std::nullopt;
  }
  return scale;
}

// ---- the rational path ----------------------------------------------------------------------
//
// Weights w_e = fl(k_e / d): each the double nearest a fraction of whole k_e >= 0 over one d,
// with d <= 2^28 and K = sum k_e <= 2^53. The reference's phase keeps, for each untaken node v, a
// double key: the weights of v's edges to the taken nodes, added one by one from 0.0 in an order
// of its own. Call R_v = (sum of the k_e) / d its true value, J_v the number of terms.
//
// 1. The rounding of a key. With u = 2^-53: |w_e - k_e/d| <= u k_e/d (a correctly rounded
//    quotient), and J nonnegative terms added one by one round by at most gamma(J-1) times their
//    sum, gamma(j) = j u / (1 - j u) (Higham, Accuracy and Stability of Numerical Algorithms,
//    (4.4)). So |key_v - R_v| <= u R_v + gamma(J_v - 1) (1 + u) R_v <= 1.001 u J_v R_v, for
//    J_v <= 2^32. Keys only grow while a node is untaken, so the bound a node meets as it is taken
//    it met all along.
// 2. The certificate: every key, as its node is taken, has 1.001 u J_v R_v <= L = 4.5e-10.
//    Then for any two untaken nodes a, b at any moment: if R_a = R_b, |key_a - key_b| <= 2L and
//    the reference's |fl(key_a - key_b)| <= 2L (1 + u) < fl(1e-9): a tie, decided by the smaller
//    node; if R_a > R_b, R_a - R_b >= 1/d >= 2^-28, so key_a - key_b >= 2^-28 - 2L and
//    fl(key_a - key_b) > fl(1e-9): a before b. Every comparison the reference's heap makes is
//    then one of the strict total order (R descending, then node), whatever the heap's shape,
//    so it takes each time the unique first untaken node of that order.
// 3. The same order over integer keys K_v = d R_v: MergedGraph's (key, node) order. Parallel
//    edges may be merged (their k summed, exact) and its heap need not be the reference's: it
//    takes the same node, by induction over the nodes taken, and so the same s and t.
// 4. The phase's weight is the reference's own double: t's edges summed in t's order on a
//    WorkingGraph contracted like the reference's, so that the kept phase is the same.
// A phase whose certificate fails at some node leaves off there and runs again on the
// WorkingGraph, the reference's mechanics step for step; the two graphs are contracted alike
// after every phase, whichever path ran it.

constexpr uint64_t MAX_UNIT = uint64_t(1) << 28;

// Whether w is the double nearest k/d for a whole k (given back), with k <= 2^53.
bool isMultiple(double w, uint64_t d, uint64_t& k) {
  const double scaled = std::nearbyint(w * static_cast<double>(d));
  if (!(scaled >= 0 && scaled <= 0x1p53)) return false;
  if (scaled / static_cast<double>(d) != w) return false;
  k = static_cast<uint64_t>(scaled);
  return true;
}

// The smallest denominator among the convergents of w's continued fraction that makes w a
// multiple of its inverse, when one is at most MAX_UNIT. A fraction within u w of w is one of
// them whenever its denominator q has u w < 1 / (2 q^2) (Legendre); a weight whose fraction is
// missed only goes the general way.
std::optional<uint64_t> denominatorOf(double w) {
  long double x = w;
  uint64_t before = 1;  // denominators of the two convergents before: q(-2) = 1, q(-1) = 0
  uint64_t last = 0;
  for (int step = 0; step < 64; ++step) {
    const long double whole = std::floor(x);
    if (whole > static_cast<long double>(MAX_UNIT)) return std::nullopt;
    const uint64_t q = static_cast<uint64_t>(whole) * last + before;
    if (q > MAX_UNIT) return std::nullopt;
    uint64_t k = 0;
    if (isMultiple(w, q, k)) return q;
    const long double rest = x - whole;
    if (!(rest > 0)) return std::nullopt;
    x = 1 / rest;
    before = last;
    last = q;
  }
  return std::nullopt;
}

// The d (at most MAX_UNIT) of which every weight is a whole multiple, the scaled weights
// totalling at most 2^53, and those scaled weights; nothing when there is none.
std::optional<uint64_t> rationalUnit(const std::vector<InputEdge>& edges,
                                     std::vector<uint64_t>& scaled) {
  uint64_t d = 1;
  uint64_t k = 0;
  for (const InputEdge& e : edges) {
    const double w = e.weight;
    if (!(w >= 0) || !std::isfinite(w)) return std::nullopt;
    if (isMultiple(w, d, k)) continue;
    const std::optional<uint64_t> q = denominatorOf(w);
    if (!q) return std::nullopt;
    d = d / std::gcd(d, *q) * *q;  // both at most 2^28: no overflow
    if (d > MAX_UNIT) return std::nullopt;
  }
  // A multiple of 1/q is one of 1/d for every d that q divides: checked again all the same, as
  // the scaled weights are made.
  scaled.clear();
  scaled.reserve(edges.size());
  uint64_t total = 0;
  for (const InputEdge& e : edges) {
    if (!isMultiple(e.weight, d, k)) return std::nullopt;
    total += k;
    if (total > (uint64_t(1) << 53)) return std::nullopt;
    scaled.push_back(k);
  }
  return d;
}

// The bound of point 2 on terms * key, key in units of 1/d: 1.001 u J (K / d) <= L.
double certificateLimit(uint64_t d) {
  const double L = 4.5e-10;
  return L * static_cast<double>(d) / (1.001 * std::ldexp(1.0, -53));
}

// ---- the phases -----------------------------------------------------------------------------

// What the phases leave for the selection: the kept phase (the first strictly lightest), and
// every merge up to there.
struct PhaseChoice {
  bool found = false;
  uint32_t kept = 0;  // index of the kept phase
  uint32_t t = 0;     // its last node: the kept cut is the edges around t's group then
  uint32_t ran = 0;   // phases run
  bool stoppedEarly = false;
  bool stopRequested = false;        // the host asked to stop: nothing of it is an answer
  std::vector<uint32_t> mergedInto;  // by phase: s, which t joined
  std::vector<uint32_t> mergedNode;  // by phase: t
};

bool isNumber(double w) {
  return !std::isnan(w);
}
bool isNumber(uint64_t) {
  return true;
}

// The phase loop of every path. A Path gives nodeCount(), phase(stop) (a Phase with weight, s,
// t, stopped), contract(s, t), shown(weight) (the weight as the progress sink is told it) and
// lastNeeded(weight, kept) (no later phase can be kept; kept: the phase just run is the one kept
// so far), asked once the phase's s and t are contracted.
//
// Only a strictly lighter cut replaces the best, so among equally light cuts the first found
// wins; a weight that is not a number never becomes the best.
template <typename Path>
PhaseChoice runPhases(Path& path, StopRequest& stop) {
  PhaseChoice choice;
  const uint32_t phases = path.nodeCount() - 1;
  choice.mergedInto.reserve(phases);
  choice.mergedNode.reserve(phases);
  decltype(path.phase(stop).weight) mincutSize{};
  while (path.nodeCount() > 1) {
    const auto phase = path.phase(stop);
    if (phase.stopped) {
      choice.stopRequested = true;
      break;
    }
    if ((!choice.found && isNumber(phase.weight)) || phase.weight < mincutSize) {
      choice.found = true;
      choice.kept = choice.ran;
      choice.t = phase.t;
      mincutSize = phase.weight;
    }
    choice.mergedInto.push_back(phase.s);
    choice.mergedNode.push_back(phase.t);
    path.contract(phase.s, phase.t);
    ++choice.ran;
    if (stop.phaseDone(choice.ran, path.shown(mincutSize))) {
      choice.stopRequested = true;
      break;
    }
    if (path.lastNeeded(phase.weight, choice.kept + 1 == choice.ran)) {
      choice.stoppedEarly = path.nodeCount() > 1;
      break;
    }
  }
  return choice;
}

struct GeneralPath {
  WorkingGraph& graph;

  uint32_t nodeCount() const { return graph.nodeCount(); }
  WorkingGraph::Phase phase(StopRequest& stop) { return graph.minCutPhase(stop); }
  void contract(uint32_t s, uint32_t t) { graph.contract(s, t); }
  double shown(double weight) const { return weight; }
  bool lastNeeded(double, bool) const { return false; }
};

// The first phase that weighs lightest (every phase weighs at least that) is the one kept, and
// none after it can be strictly lighter: the phases stop there.
struct ExactPath {
  MergedGraph& graph;
  std::optional<uint64_t> lightest;
  int scale;

  uint32_t nodeCount() const { return graph.nodeCount(); }
  MergedGraph::Phase phase(StopRequest& stop) { return graph.minCutPhase(stop); }
  void contract(uint32_t s, uint32_t t) { graph.contract(s, t); }
  double shown(uint64_t weight) const { return std::ldexp(static_cast<double>(weight), -scale); }
  bool lastNeeded(uint64_t weight, bool) const { return lightest && weight == *lightest; }
};

// A phase whose certificate fails runs again on the general path, whose s and t are the
// reference's; when they are not those of the exact order (the merged phase, run to its end), the
// tie rule or the rounding of the sums changed the phase's answer.
//
// The phases stop early, as on the exact path, once no later phase can be kept: when the graph
// left has no cut as light as the kept phase's (its weight in units, K_kept, below the lightest
// cut left, certified by edgeConnectivity), every later phase weighs at least K_kept + 1 units,
// 1/d more than the kept one. Its double then exceeds the kept one's, provided each phase's sum
// rounds by less than 1/(2d): t's sum of at most m weights totalling at most K_total / d rounds
// by at most 1.001 u m K_total / d (point 1), so 2.002 u m K_total < 1 is asked of the weights.
// Only a phase as light as the kept one can take the last light cut away, so the test runs after
// such phases, spaced so that their cost stays a share of the phases'.
struct RationalPath {
  MergedGraph& merged;
  WorkingGraph& working;
  double limit;
  bool mayStopEarly;           // the rounding bound of the early stop holds
  uint32_t maxRounds;          // of each edgeConnectivity
  StopRequest& stop;
  uint32_t generalPhases = 0;  // phases whose certificate failed
  bool ruleDecided = false;    // one of them ended on another s and t than the exact order
  uint64_t lastUnits = 0;      // the scaled weight of the phase just run
  uint64_t keptUnits = 0;      // of the kept phase
  uint32_t ran = 0;
  uint32_t nextTest = 0;

  uint32_t nodeCount() const { return working.nodeCount(); }
  WorkingGraph::Phase phase(StopRequest& stopRequest) {
    ++ran;
    const MergedGraph::Phase fast = merged.minCutPhase(stopRequest, limit);
    if (fast.stopped) return WorkingGraph::Phase{0.0, 0, 0, true};
    if (!fast.uncertified) {
      lastUnits = fast.weight;
      return WorkingGraph::Phase{working.weightAround(fast.t), fast.s, fast.t, false};
    }
    ++generalPhases;
    const WorkingGraph::Phase general = working.minCutPhase(stopRequest);
    if (general.stopped) return general;
    if (general.s != fast.s || general.t != fast.t) ruleDecided = true;
    lastUnits = merged.weightAround(general.t);
    return general;
  }
  void contract(uint32_t s, uint32_t t) {
    merged.contract(s, t);
    working.contract(s, t);
  }
  double shown(double weight) const { return weight; }
  bool lastNeeded(double, bool kept) {
    if (kept) keptUnits = lastUnits;
    if (!mayStopEarly || lastUnits > keptUnits || ran < nextTest || merged.nodeCount() < 2)
      return false;
    nextTest = ran + ran / 2 + 1;
    const std::optional<uint64_t> lightestLeft =
        edgeConnectivity(merged.nodeCount(), merged.edges(), maxRounds, &stop);
    return lightestLeft && *lightestLeft > keptUnits;
  }
};

// Whether each working node lay in t's group when the kept phase ran: the merges before it,
// replayed.
std::vector<bool> keptSide(uint32_t nodeCount, const PhaseChoice& choice) {
  std::vector<uint32_t> leader(nodeCount);
  for (uint32_t v = 0; v < nodeCount; ++v) leader[v] = v;
  for (uint32_t p = 0; p < choice.kept; ++p) leader[choice.mergedNode[p]] = choice.mergedInto[p];
  std::vector<bool> side(nodeCount);
  for (uint32_t v = 0; v < nodeCount; ++v) {
    uint32_t x = v;
    while (leader[x] != x) x = leader[x];
    side[v] = x == choice.t;
  }
  return side;
}

WorkingGraph workingGraphOf(uint32_t nodeCount, const std::vector<InputEdge>& edges) {
  std::vector<uint32_t> degree(nodeCount, 0);
  for (const InputEdge& input : edges) {
    ++degree[input.a];
    ++degree[input.b];
  }
  WorkingGraph graph(nodeCount, degree);
  for (const InputEdge& input : edges) graph.addEdge(input.a, input.b, input.weight);
  return graph;
}

std::string phasesDone(const PhaseChoice& choice, uint32_t nodeCount) {
  return choice.stoppedEarly ? "stopped after phase " + std::to_string(choice.ran) + " of " +
                                   std::to_string(nodeCount - 1)
                             : "all " + std::to_string(choice.ran) + " phases";
}

}  // namespace

EngineAnswer minimumCutOf(uint32_t nodeCount, std::vector<InputEdge> edges, StopRequest& stop) {
  EngineAnswer answer;
  PhaseChoice choice;
  std::string path;
  std::string detail;
  std::vector<uint64_t> units;
  if (const std::optional<int> scale = exactScale(edges)) {
    path = "exact";
    std::vector<MergedGraph::Edge> scaled;
    scaled.reserve(edges.size());
    for (const InputEdge& input : edges) {
      scaled.push_back(MergedGraph::Edge{input.a, input.b,
                                         static_cast<uint64_t>(std::ldexp(input.weight, *scale))});
    }
    std::vector<InputEdge>().swap(edges);
    MergedGraph contractG(nodeCount, scaled);
    std::vector<MergedGraph::Edge>().swap(scaled);
    // The certificate is worth its cost only while it is a small share of the phases it saves.
    const std::optional<uint64_t> lightest =
        edgeConnectivity(nodeCount, contractG.edges(), std::max(16u, nodeCount / 32), &stop);
    if (stop.requested()) {
      choice.stopRequested = true;
    } else {
      ExactPath phases{contractG, lightest, *scale};
      choice = runPhases(phases, stop);
    }
  } else if (const std::optional<uint64_t> d = rationalUnit(edges, units)) {
    path = "rational";
    uint64_t total = 0;
    for (const uint64_t k : units) total += k;
    const bool mayStopEarly = 2.002 * std::ldexp(static_cast<double>(edges.size()), -53) *
                                  static_cast<double>(total) < 1;
    std::vector<MergedGraph::Edge> scaled;
    scaled.reserve(edges.size());
    for (std::size_t j = 0; j < edges.size(); ++j)
      scaled.push_back(MergedGraph::Edge{edges[j].a, edges[j].b, units[j]});
    std::vector<uint64_t>().swap(units);
    MergedGraph merged(nodeCount, scaled);
    std::vector<MergedGraph::Edge>().swap(scaled);
    WorkingGraph working = workingGraphOf(nodeCount, edges);
    std::vector<InputEdge>().swap(edges);
    RationalPath phases{merged, working, certificateLimit(*d), mayStopEarly,
                        std::max(16u, nodeCount / 32), stop};
    choice = runPhases(phases, stop);
    answer.tieRuleDecided = phases.ruleDecided;
    detail = " (unit 1/" + std::to_string(*d) + ", " + std::to_string(phases.generalPhases) +
             " on the general path)";
  } else {
    path = "general";
    WorkingGraph contractG = workingGraphOf(nodeCount, edges);
    std::vector<InputEdge>().swap(edges);
    GeneralPath phases{contractG};
    choice = runPhases(phases, stop);
    answer.tieRuleDecided = contractG.tieRuleDecided();
  }
  if (choice.stopRequested) {
    answer.stopRequested = true;
    answer.report = path + " path, stopped on request";
    return answer;
  }
  answer.report = path + " path, " + phasesDone(choice, nodeCount) + detail +
                  (answer.tieRuleDecided ? ", the tie rule decided against the sums" : "");
  answer.found = choice.found;
  if (choice.found) answer.side = keptSide(nodeCount, choice);
  return answer;
}
