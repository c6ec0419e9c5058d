#include "CapForest.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <type_traits>

#include "AddressableHeap.h"
#include "BucketQueue.h"
#include "Progress.h"
#include "UnionFind.h"
#include "Workers.h"

namespace fastcut {
namespace {

// Bounds with no more keys than this use one list per key.
std::uint64_t bucketLimit(NodeId nodeCount) {
  return std::max<std::uint64_t>(nodeCount, std::uint64_t{1} << 16);
}

// How many arcs ahead a scan asks for the record of an arc's head: the records lie at random
// places of a large array, and a scan reads one per arc.
constexpr std::uint64_t PREFETCH_DISTANCE = 8;

// Nodes a scan takes between two looks at the progress gate: a few hundred microseconds.
constexpr std::size_t POLL_NODES = 4096;

std::uint64_t mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// The bound every scanner of a round lowers and reads. 64-bit weights are one atomic; a wider
// one is not lock-free, so it sits behind a mutex, and a counter of its changes (which a scan
// reads for every node it takes) says when to look again.
template <typename Weight>
class SharedBound {
 public:
  explicit SharedBound(Weight bound) : value_(bound) {}
  // into = min(into, the bound), looking only when it changed since `seen`.
  void refresh(Weight& into, std::uint64_t& seen) const {
    const std::uint64_t now = changes_.load(std::memory_order_acquire);
    if (now == seen) return;
    std::lock_guard<std::mutex> lock(mutex_);
    seen = changes_.load(std::memory_order_relaxed);
    if (value_ < into) into = value_;
  }
  void lower(const Weight& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (value < value_) {
      value_ = value;
      changes_.fetch_add(1, std::memory_order_release);
    }
  }
  Weight get() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return value_;
  }

 private:
  mutable std::mutex mutex_;
  Weight value_;
  std::atomic<std::uint64_t> changes_{0};
};

template <>
class SharedBound<Weight64> {
 public:
  explicit SharedBound(Weight64 bound) : value_(bound) {}
  void refresh(Weight64& into, std::uint64_t&) const {
    into = std::min(into, value_.load(std::memory_order_relaxed));
  }
  void lower(Weight64 value) {
    Weight64 seen = value_.load(std::memory_order_relaxed);
    while (value < seen && !value_.compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
    }
  }
  Weight64 get() const { return value_.load(std::memory_order_relaxed); }

 private:
  std::atomic<Weight64> value_;
};

template <typename Weight>
struct Shared {
  Shared(const CsrGraph<Weight>& graph, UnionFind& sets, Weight bound)
      : graph(graph),
        sets(sets),
        cap(bound),
        bound(bound),
        words((std::size_t{graph.nodeCount} + 63) / 64),
        taken(new std::atomic<std::uint64_t>[words]) {
    for (std::size_t k = 0; k < words; ++k) taken[k].store(0, std::memory_order_relaxed);
  }

  bool isTaken(NodeId v) const {
    return ((taken[v >> 6].load(std::memory_order_relaxed) >> (v & 63)) & 1u) != 0;
  }
  // Marks v taken; answers whether it was not taken before. Several scanners race for a node
  // with an atomic or; one scanner alone needs none.
  template <bool SHARED>
  bool claim(NodeId v) {
    const std::uint64_t bit = std::uint64_t{1} << (v & 63);
    std::atomic<std::uint64_t>& word = taken[v >> 6];
    if (SHARED) return (word.fetch_or(bit, std::memory_order_relaxed) & bit) == 0;
    word.store(word.load(std::memory_order_relaxed) | bit, std::memory_order_relaxed);
    return true;
  }

  const CsrGraph<Weight>& graph;
  UnionFind& sets;
  Weight cap;
  SharedBound<Weight> bound;
  // One bit per node, set by the scanner that took it: a scan tests it for every arc it
  // follows, and at one bit a node it stays in the cache where the nodes' records do not.
  std::size_t words;
  std::unique_ptr<std::atomic<std::uint64_t>[]> taken;
};

// gate: null, or the gate to poll (on the calling thread) or to watch (on another one).
template <typename Weight, typename Queue, bool SHARED>
void scan(Shared<Weight>& shared, Queue& queue, NodeId start, ScanCut<Weight>& out,
          ProgressGate* gate, bool polls) {
  const CsrGraph<Weight>& graph = shared.graph;
  const NodeId n = graph.nodeCount;
  const Weight cap = shared.cap;
  const std::uint64_t* begin = graph.begin.data();
  const NodeId* target = graph.target.data();
  const Weight* weight = graph.weight.data();
  Weight cut = 0;
  Weight bound = shared.bound.get();
  std::uint64_t boundSeen = 0;
  NodeId cursor = start;
  NodeId probed = 0;
  for (;;) {
    if (queue.empty()) {
      while (probed < n && (!queue.isUntouched(cursor) || shared.isTaken(cursor))) {
        cursor = cursor + 1 == n ? 0 : cursor + 1;
        ++probed;
      }
      if (probed >= n) break;
      queue.attach(cursor, 0);
    }
    const NodeId x = queue.popMax();
    if (!shared.template claim<SHARED>(x)) continue;
    out.order.push_back(x);
    if (gate != nullptr && out.order.size() % POLL_NODES == 0) {
      if (polls)
        gate->poll();
      else if (gate->stopped())
        return;
    }

    const Weight rx = queue.attachment(x);
    cut = (cut - rx) + (graph.degree[x] - rx);
    if (SHARED) shared.bound.refresh(bound, boundSeen);
    if (cut < bound && out.order.size() < n) {
      bound = cut;
      out.weight = cut;
      out.prefix = out.order.size();
      shared.bound.lower(cut);
    }

    const std::uint64_t end = begin[x + 1];
    for (std::uint64_t a = begin[x]; a < end; ++a) {
      if (a + PREFETCH_DISTANCE < end) {
        const NodeId ahead = target[a + PREFETCH_DISTANCE];
        if (!shared.isTaken(ahead)) queue.prefetch(ahead);
      }
      const NodeId y = target[a];
      if (shared.isTaken(y)) continue;
      const Weight c = weight[a];
      const Weight before = queue.attach(y, c);
      // Every arc that lifts y to the bound or beyond certifies its ends; only those up to the
      // one that lifts y past the cap are united. The later ones would cost finds at random
      // places, and the rounds measured shrink the graph as far without them. Each node's
      // attachment passes the cap once (its degree is at least the cap), so a sequential round
      // unites at least its last two nodes, even when a cut found on the way lowered the bound.
      if (before < cap && before + c >= bound) shared.sets.unite(x, y);
    }
  }
}

template <typename Weight, bool SHARED>
void scanWithQueue(Shared<Weight>& shared, NodeId start, ScanCut<Weight>& out,
                   ProgressGate* gate, bool polls) {
  const NodeId n = shared.graph.nodeCount;
  if (shared.cap <= Weight(bucketLimit(n))) {
    BucketQueue<Weight> queue(n, shared.cap);
    scan<Weight, BucketQueue<Weight>, SHARED>(shared, queue, start, out, gate, polls);
  } else if (!std::is_same_v<Weight, Weight64> && bitLength(shared.cap) <= 64) {
    AddressableHeap<Weight, Weight64> queue(n, shared.cap);
    scan<Weight, AddressableHeap<Weight, Weight64>, SHARED>(shared, queue, start, out, gate,
                                                           polls);
  } else {
    AddressableHeap<Weight> queue(n, shared.cap);
    scan<Weight, AddressableHeap<Weight>, SHARED>(shared, queue, start, out, gate, polls);
  }
}

}  // namespace

template <typename Weight>
ScanCut<Weight> capForestRound(const CsrGraph<Weight>& graph, UnionFind& sets, Weight bound,
                               std::uint64_t seed, unsigned scanners, Workers& workers,
                               ProgressGate* gate) {
  if (gate != nullptr && !gate->watched()) gate = nullptr;
  const NodeId n = graph.nodeCount;
  scanners = std::max(1u, std::min({scanners, workers.size(), n}));
  Shared<Weight> shared(graph, sets, bound);
  std::vector<ScanCut<Weight>> cuts(scanners);
  if (scanners == 1) {
    cuts[0].order.reserve(n);
    scanWithQueue<Weight, false>(shared, static_cast<NodeId>(mix(seed) % n), cuts[0], gate, true);
  } else {
    workers.run([&](unsigned w) {
      if (w >= scanners) return;
      cuts[w].order.reserve(n / scanners + 1);
      scanWithQueue<Weight, true>(shared, static_cast<NodeId>(mix(seed + w) % n), cuts[w], gate, w == 0);
    });
  }
  ScanCut<Weight>* best = nullptr;
  for (ScanCut<Weight>& cut : cuts) {
    if (cut.prefix > 0 && (best == nullptr || cut.weight < best->weight)) best = &cut;
  }
  return best == nullptr ? ScanCut<Weight>{} : std::move(*best);
}

#define FASTCUT_INSTANTIATE(W)                                                                \
  template ScanCut<W> capForestRound<W>(const CsrGraph<W>&, UnionFind&, W, std::uint64_t,       \
                                        unsigned, Workers&, ProgressGate*);
FASTCUT_FOR_EACH_WEIGHT(FASTCUT_INSTANTIATE)
#undef FASTCUT_INSTANTIATE

}  // namespace fastcut
