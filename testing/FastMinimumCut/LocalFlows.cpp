#include "LocalFlows.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "Buffer.h"
#include "Progress.h"
#include "UnionFind.h"

namespace fastcut {
namespace {

// Arcs the round may follow, per arc of the graph, before it stops.
constexpr std::uint64_t WORK_PER_ARC = 64;
// The least a search may follow once others certified.
constexpr std::uint64_t MIN_ARCS_PER_SEARCH = 64;
// Nodes tested between two looks at the progress gate.
constexpr std::size_t POLL_NODES = 4096;

constexpr std::uint32_t NONE = std::numeric_limits<std::uint32_t>::max();

// The flow of the current search on each arc, with each arc's partner at the other end. Only the
// arcs a search touched are cleared after it, so a search costs what it reads.
class Residual {
 public:
  explicit Residual(const CsrGraph& graph)
      : graph_(graph),
        reverse_(graph.arcCount(), Buffer<std::uint32_t>::RANDOM_ACCESS),
        flow_(Buffer<Weight>::zeroed(graph.arcCount(), Buffer<Weight>::RANDOM_ACCESS)) {
    pairArcs();
  }

  // What more can go along arc a: its weight, less what goes along it, plus what comes back along
  // its partner. push never lets both carry flow, nor one carry more than its weight.
  Weight residual(std::uint32_t a) const {
    return graph_.weight[a] - flow_[a] + flow_[reverse_[a]];
  }
  NodeId tail(std::uint32_t a) const { return graph_.target[reverse_[a]]; }

  void push(std::uint32_t a, Weight amount) {
    const std::uint32_t back = reverse_[a];
    const Weight cancelled = std::min(amount, flow_[back]);
    flow_[back] -= cancelled;
    if (flow_[a] == 0 && amount > cancelled) touched_.push_back(a);
    flow_[a] += amount - cancelled;
  }

  void clear() {
    for (const std::uint32_t a : touched_) flow_[a] = 0;
    touched_.clear();
  }

 private:
  // Arc u->v is paired with an arc v->u; parallel arcs pair off in order. The arcs u->v with
  // u < v are grouped by v, ordered by u (the nodes are walked in order), so each v finds the
  // partners of its own arcs to smaller nodes in one pass over its group. O(nodes + arcs).
  void pairArcs() {
    const NodeId n = graph_.nodeCount;
    struct Incoming {
      std::uint32_t arc;
      NodeId from;
    };
    Buffer<std::uint32_t> groupBegin = Buffer<std::uint32_t>::zeroed(std::size_t{n} + 1);
    for (NodeId u = 0; u < n; ++u)
      for (std::uint64_t a = graph_.begin[u]; a < graph_.begin[u + 1]; ++a)
        if (u < graph_.target[a]) ++groupBegin[graph_.target[a] + 1];
    for (NodeId v = 0; v < n; ++v) groupBegin[v + 1] += groupBegin[v];
    Buffer<Incoming> incoming(groupBegin[n]);
    {
      Buffer<std::uint32_t> cursor(n);
      std::copy(groupBegin.data(), groupBegin.data() + n, cursor.data());
      for (NodeId u = 0; u < n; ++u)
        for (std::uint64_t a = graph_.begin[u]; a < graph_.begin[u + 1]; ++a)
          if (u < graph_.target[a])
            incoming[cursor[graph_.target[a]]++] = {static_cast<std::uint32_t>(a), u};
    }
    // next[u]: the first arc u->v of v's group not paired yet; written for every u of the group
    // before v's arcs read it.
    Buffer<std::uint32_t> next(n);
    for (NodeId v = 0; v < n; ++v) {
      for (std::uint32_t k = groupBegin[v]; k < groupBegin[v + 1]; ++k)
        if (k == groupBegin[v] || incoming[k - 1].from != incoming[k].from)
          next[incoming[k].from] = k;
      for (std::uint64_t b = graph_.begin[v]; b < graph_.begin[v + 1]; ++b) {
        const NodeId u = graph_.target[b];
        if (u > v) continue;
        const std::uint32_t a = incoming[next[u]++].arc;
        reverse_[a] = static_cast<std::uint32_t>(b);
        reverse_[b] = a;
      }
    }
  }

  const CsrGraph& graph_;
  Buffer<std::uint32_t> reverse_;
  Buffer<Weight> flow_;
  std::vector<std::uint32_t> touched_;
};

class Searches {
 public:
  Searches(const CsrGraph& graph, UnionFind& sets)
      : graph_(graph),
        sets_(sets),
        residual_(graph),
        stamp_(Buffer<std::uint32_t>::zeroed(graph.nodeCount, Buffer<std::uint32_t>::RANDOM_ACCESS)),
        parentArc_(graph.nodeCount, Buffer<std::uint32_t>::RANDOM_ACCESS) {}

  enum Outcome { CERTIFIED, CUT, GAVE_UP };

  // Flow from t to the set whose representative is sink, up to bound, following at most limit
  // arcs. CUT leaves the nodes on t's side of a minimum cut between them in reached() and its
  // weight in flow(); CERTIFIED means flow() >= bound.
  Outcome run(NodeId t, NodeId sink, Weight bound, std::uint64_t limit) {
    value_ = 0;
    spent_ = 0;
    for (;;) {
      const NodeId found = search(t, sink, limit);
      if (found == NONE) {
        residual_.clear();
        return spent_ > limit ? GAVE_UP : CUT;
      }
      Weight amount = bound - value_;
      for (NodeId y = found; y != t; y = residual_.tail(parentArc_[y]))
        amount = std::min(amount, residual_.residual(parentArc_[y]));
      for (NodeId y = found; y != t; y = residual_.tail(parentArc_[y]))
        residual_.push(parentArc_[y], amount);
      value_ += amount;
      if (value_ >= bound) {
        residual_.clear();
        return CERTIFIED;
      }
    }
  }

  Weight flow() const { return value_; }
  // Arcs the last run followed.
  std::uint64_t spent() const { return spent_; }
  const std::vector<NodeId>& reached() const { return queue_; }

  // The weight of the cut around the nodes the last search reached (each marked by its stamp).
  Weight reachedCut() const {
    Weight cut = 0;
    for (const NodeId x : queue_)
      for (std::uint64_t a = graph_.begin[x]; a < graph_.begin[x + 1]; ++a)
        if (stamp_[graph_.target[a]] != now_) cut += graph_.weight[a];
    return cut;
  }

 private:
  // Breadth-first over arcs with residual weight, from t to the first node of the sink's set;
  // NONE when there is none, or when spent passes limit.
  NodeId search(NodeId t, NodeId sink, std::uint64_t limit) {
    if (++now_ == 0) {
      std::fill(stamp_.data(), stamp_.data() + graph_.nodeCount, 0);
      now_ = 1;
    }
    queue_.clear();
    queue_.push_back(t);
    stamp_[t] = now_;
    for (std::size_t head = 0; head < queue_.size(); ++head) {
      const NodeId x = queue_[head];
      for (std::uint64_t a = graph_.begin[x]; a < graph_.begin[x + 1]; ++a) {
        if (++spent_ > limit) return NONE;
        const NodeId y = graph_.target[a];
        if (stamp_[y] == now_) continue;
        const auto arc = static_cast<std::uint32_t>(a);
        if (residual_.residual(arc) == 0) continue;
        stamp_[y] = now_;
        parentArc_[y] = arc;
        if (sets_.find(y) == sink) return y;
        queue_.push_back(y);
      }
    }
    return NONE;
  }

  const CsrGraph& graph_;
  UnionFind& sets_;
  Residual residual_;
  Buffer<std::uint32_t> stamp_;
  Buffer<std::uint32_t> parentArc_;
  std::uint32_t now_ = 0;
  std::vector<NodeId> queue_;
  Weight value_ = 0;
  std::uint64_t spent_ = 0;
};

std::uint64_t mixSeed(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace

LocalFlowRound localFlowRound(const CsrGraph& graph, UnionFind& sets, Weight bound,
                              std::uint64_t seed, ProgressGate* gate) {
  LocalFlowRound round;
  const NodeId n = graph.nodeCount;
  // Arcs are numbered in 32 bits here; a graph that needs more is left to the scans.
  if (n < 2 || bound == 0 || graph.arcCount() >= NONE) return round;
  Searches searches(graph, sets);
  const std::uint64_t work = WORK_PER_ARC * graph.arcCount() + ARCS_PER_SEARCH;
  std::uint64_t spent = 0;
  std::uint64_t certified = 0;
  std::uint64_t certifiedArcs = 0;

  // The nodes in breadth-first order from the start, each tested against the sets of the
  // neighbours taken before it, until one certifies.
  Buffer<NodeId> order(n);
  Buffer<std::uint8_t> seen = Buffer<std::uint8_t>::zeroed(n);
  const auto start = static_cast<NodeId>(mixSeed(seed) % n);
  std::size_t tail = 0;
  order[tail++] = start;
  seen[start] = 1;
  std::vector<NodeId> tried;
  for (std::size_t head = 0; head < tail && spent < work; ++head) {
    const NodeId t = order[head];
    if (gate != nullptr && head % POLL_NODES == 0) gate->poll();
    // seen: 1 once queued, 2 once tested.
    tried.clear();
    for (std::uint64_t a = graph.begin[t]; a < graph.begin[t + 1] && spent < work; ++a) {
      const NodeId y = graph.target[a];
      if (seen[y] != 2) continue;
      const NodeId sink = sets.find(y);
      const NodeId own = sets.find(t);
      if (own == sink) break;
      if (std::find(tried.begin(), tried.end(), sink) != tried.end()) continue;
      tried.push_back(sink);
      // A search may follow a few times the arcs the certified ones needed on average: where
      // most certify within a few steps (a torus: under 30 arcs), one that wanders off is
      // after a pair that a long path alone joins, and gives up soon.
      const std::uint64_t typical =
          certified == 0 ? ARCS_PER_SEARCH : 4 * certifiedArcs / certified;
      const std::uint64_t limit =
          std::min({ARCS_PER_SEARCH, std::max(MIN_ARCS_PER_SEARCH, typical), work - spent});
      const Searches::Outcome outcome = searches.run(t, sink, bound, limit);
      spent += searches.spent();
      if (outcome == Searches::GAVE_UP) continue;
      if (outcome == Searches::CUT) {
        const Weight cut = searches.reachedCut();
        if (cut < bound) {
          bound = cut;
          round.cut.weight = cut;
          round.cut.order = searches.reached();
          round.cut.prefix = round.cut.order.size();
          if (bound == 0) return round;
        }
        if (searches.flow() < bound) continue;
      } else {
        ++certified;
        certifiedArcs += searches.spent();
      }
      if (sets.unite(t, sink)) ++round.joined;
      break;
    }
    seen[t] = 2;
    for (std::uint64_t a = graph.begin[t]; a < graph.begin[t + 1]; ++a) {
      const NodeId y = graph.target[a];
      if (seen[y] != 0) continue;
      seen[y] = 1;
      order[tail++] = y;
    }
  }
  return round;
}

}  // namespace fastcut
