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
// A search of the grown set may follow this many arcs per arc of the graph over its nodes.
constexpr std::uint64_t SWEEP_ARCS = 8;
// Nodes tested between two looks at the progress gate.
constexpr std::size_t POLL_NODES = 4096;

constexpr std::uint32_t NONE = std::numeric_limits<std::uint32_t>::max();

// The flow of the current search on each arc, with each arc's partner at the other end. Only the
// arcs a search touched are cleared after it, so a search costs what it reads.
template <typename Weight>
class Residual {
 public:
  explicit Residual(const CsrGraph<Weight>& graph)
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

  const CsrGraph<Weight>& graph_;
  Buffer<std::uint32_t> reverse_;
  Buffer<Weight> flow_;
  std::vector<std::uint32_t> touched_;
};

template <typename Weight>
class Searches {
 public:
  Searches(const CsrGraph<Weight>& graph, UnionFind& sets)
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

  const CsrGraph<Weight>& graph_;
  UnionFind& sets_;
  Residual<Weight> residual_;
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

// The round's state: the searches, the arcs they may still follow, and what they found.
template <typename Weight>
class Round {
 public:
  Round(const CsrGraph<Weight>& graph, UnionFind& sets, Weight bound, ProgressGate* gate)
      : sets_(sets), searches_(graph, sets), bound_(bound), gate_(gate) {}

  bool exhausted() const { return spent_ >= work_ || bound_ == 0; }
  void allow(std::uint64_t work) { work_ = spent_ + work; }
  void poll(std::size_t tested) {
    if (gate_ != nullptr && tested % POLL_NODES == 0) gate_->poll();
  }

  // Flow from t to the set sink up to the bound, at most limit arcs (and what work is left);
  // unites them when it reaches the bound. Answers whether it did.
  bool offer(NodeId t, NodeId sink, std::uint64_t limit) {
    limit = std::min(limit, work_ - spent_);
    const typename Searches<Weight>::Outcome outcome = searches_.run(t, sink, bound_, limit);
    spent_ += searches_.spent();
    if (outcome == Searches<Weight>::GAVE_UP) return false;
    if (outcome == Searches<Weight>::CUT) {
      const Weight cut = searches_.reachedCut();
      if (cut < bound_) {
        bound_ = cut;
        result_.cut.weight = cut;
        result_.cut.order = searches_.reached();
        result_.cut.prefix = result_.cut.order.size();
      }
      if (searches_.flow() < bound_) return false;
    } else {
      ++certified_;
      certifiedArcs_ += searches_.spent();
    }
    if (sets_.unite(t, sink)) ++result_.joined;
    return true;
  }

  // A search may follow a few times the arcs the certified ones needed on average: where most
  // certify within a few steps (a torus: under 30 arcs), one that wanders off is after a pair
  // that a long path alone joins, and gives up soon.
  std::uint64_t typicalLimit() const {
    if (certified_ == 0) return ARCS_PER_SEARCH;
    return std::min(ARCS_PER_SEARCH, std::max(MIN_ARCS_PER_SEARCH, 4 * certifiedArcs_ / certified_));
  }

  LocalFlowRound<Weight>& result() { return result_; }

 private:
  UnionFind& sets_;
  Searches<Weight> searches_;
  Weight bound_;
  ProgressGate* gate_;
  std::uint64_t work_ = 0;
  std::uint64_t spent_ = 0;
  std::uint64_t certified_ = 0;
  std::uint64_t certifiedArcs_ = 0;
  LocalFlowRound<Weight> result_;
};

// Breadth-first order from start: order[0] = start, each node once (those start reaches).
template <typename Weight>
std::size_t breadthFirst(const CsrGraph<Weight>& graph, NodeId start, Buffer<NodeId>& order,
                         Buffer<std::uint8_t>& seen) {
  std::size_t tail = 0;
  order[tail++] = start;
  seen[start] = 1;
  for (std::size_t head = 0; head < tail; ++head) {
    const NodeId x = order[head];
    for (std::uint64_t a = graph.begin[x]; a < graph.begin[x + 1]; ++a) {
      const NodeId y = graph.target[a];
      if (seen[y] != 0) continue;
      seen[y] = 1;
      order[tail++] = y;
    }
  }
  return tail;
}

// Each node, in breadth-first order, against the sets of its neighbours tested before it, until
// one certifies.
template <typename Weight>
void neighbourSets(const CsrGraph<Weight>& graph, UnionFind& sets, const Buffer<NodeId>& order,
                   std::size_t count, Round<Weight>& round) {
  Buffer<std::uint8_t> tested = Buffer<std::uint8_t>::zeroed(graph.nodeCount);
  std::vector<NodeId> tried;
  for (std::size_t k = 0; k < count && !round.exhausted(); ++k) {
    const NodeId t = order[k];
    round.poll(k);
    tried.clear();
    for (std::uint64_t a = graph.begin[t]; a < graph.begin[t + 1] && !round.exhausted(); ++a) {
      const NodeId y = graph.target[a];
      if (tested[y] == 0) continue;
      const NodeId sink = sets.find(y);
      if (sets.find(t) == sink) break;
      if (std::find(tried.begin(), tried.end(), sink) != tried.end()) continue;
      tried.push_back(sink);
      if (round.offer(t, sink, round.typicalLimit())) break;
    }
    tested[t] = 1;
  }
}

// One set grown from the start's, each node in breadth-first order against it, a search
// allowed SWEEP_ARCS times the arcs of the graph over the nodes of the set: where paths between
// a node and the set are long but many (a random regular graph), the searches cost about
// SWEEP_ARCS * arcs * ln(nodes) together.
template <typename Weight>
void growOneSet(const CsrGraph<Weight>& graph, UnionFind& sets, const Buffer<NodeId>& order,
                std::size_t count, Round<Weight>& round) {
  const NodeId n = graph.nodeCount;
  // Nodes per set, as the sets were at the start, then the grown set's.
  Buffer<NodeId> size = Buffer<NodeId>::zeroed(n);
  for (NodeId v = 0; v < n; ++v) ++size[sets.find(v)];
  NodeId grown = sets.find(order[0]);
  NodeId grownSize = size[grown];
  for (std::size_t k = 1; k < count && !round.exhausted(); ++k) {
    const NodeId t = order[k];
    round.poll(k);
    const NodeId own = sets.find(t);
    if (own == grown) continue;
    const std::uint64_t limit = std::max(ARCS_PER_SEARCH, SWEEP_ARCS * graph.arcCount() / grownSize);
    if (!round.offer(t, grown, limit)) continue;
    grownSize += size[own];
    grown = sets.find(grown);
  }
}

}  // namespace

template <typename Weight>
LocalFlowRound<Weight> localFlowRound(const CsrGraph<Weight>& graph, UnionFind& sets,
                                      Weight bound, std::uint64_t seed, ProgressGate* gate) {
  const NodeId n = graph.nodeCount;
  // Arcs are numbered in 32 bits here; a graph that needs more is left to the scans.
  if (n < 2 || bound == 0 || graph.arcCount() >= NONE) return LocalFlowRound<Weight>{};
  Round<Weight> round(graph, sets, bound, gate);
  Buffer<NodeId> order(n);
  Buffer<std::uint8_t> seen = Buffer<std::uint8_t>::zeroed(n);
  const std::size_t count = breadthFirst(graph, static_cast<NodeId>(mixSeed(seed) % n), order, seen);
  round.allow(WORK_PER_ARC * graph.arcCount() + ARCS_PER_SEARCH);
  neighbourSets(graph, sets, order, count, round);
  if (round.result().joined < n / 16 && round.result().cut.prefix == 0) {
    std::uint64_t logN = 1;
    while ((NodeId{1} << logN) < n && logN < 31) ++logN;
    round.allow(SWEEP_ARCS * 4 * graph.arcCount() * logN);
    growOneSet(graph, sets, order, count, round);
  }
  return std::move(round.result());
}

#define FASTCUT_INSTANTIATE(W)                                                              \
  template LocalFlowRound<W> localFlowRound<W>(const CsrGraph<W>&, UnionFind&, W, std::uint64_t, \
                                               ProgressGate*);
FASTCUT_FOR_EACH_WEIGHT(FASTCUT_INSTANTIATE)
#undef FASTCUT_INSTANTIATE

}  // namespace fastcut
