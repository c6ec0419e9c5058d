#include "CapForest.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "AddressableHeap.h"
#include "BucketQueue.h"
#include "Progress.h"
#include "UnionFind.h"
#include "Workers.h"

namespace fastcut {
namespace {

// Bounds with no more keys than this use one list per key.
Weight bucketLimit(NodeId nodeCount) {
  return std::max<Weight>(nodeCount, Weight{1} << 16);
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

struct Shared {
  Shared(const CsrGraph& graph, UnionFind& sets, Weight bound)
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

  const CsrGraph& graph;
  UnionFind& sets;
  Weight cap;
  std::atomic<Weight> bound;
  // One bit per node, set by the scanner that took it: a scan tests it for every arc it
  // follows, and at one bit a node it stays in the cache where the nodes' records do not.
  std::size_t words;
  std::unique_ptr<std::atomic<std::uint64_t>[]> taken;
};

void lowerBound(std::atomic<Weight>& bound, Weight value) {
  Weight seen = bound.load(std::memory_order_relaxed);
  while (value < seen && !bound.compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
  }
}

// gate: null, or the gate to poll (on the calling thread) or to watch (on another one).
template <typename Queue, bool SHARED>
void scan(Shared& shared, Queue& queue, NodeId start, ScanCut& out, ProgressGate* gate,
          bool polls) {
  const CsrGraph& graph = shared.graph;
  const NodeId n = graph.nodeCount;
  const Weight cap = shared.cap;
  const std::uint64_t* begin = graph.begin.data();
  const NodeId* target = graph.target.data();
  const Weight* weight = graph.weight.data();
  Weight cut = 0;
  Weight bound = shared.bound.load(std::memory_order_relaxed);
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
    if (SHARED) bound = std::min(bound, shared.bound.load(std::memory_order_relaxed));
    if (cut < bound && out.order.size() < n) {
      bound = cut;
      out.weight = cut;
      out.prefix = out.order.size();
      if (SHARED)
        lowerBound(shared.bound, cut);
      else
        shared.bound.store(cut, std::memory_order_relaxed);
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

template <bool SHARED>
void scanWithQueue(Shared& shared, NodeId start, ScanCut& out, ProgressGate* gate, bool polls) {
  const NodeId n = shared.graph.nodeCount;
  if (shared.cap <= bucketLimit(n)) {
    BucketQueue queue(n, shared.cap);
    scan<BucketQueue, SHARED>(shared, queue, start, out, gate, polls);
  } else {
    AddressableHeap queue(n, shared.cap);
    scan<AddressableHeap, SHARED>(shared, queue, start, out, gate, polls);
  }
}

}  // namespace

ScanCut capForestRound(const CsrGraph& graph, UnionFind& sets, Weight bound, std::uint64_t seed,
                       unsigned scanners, Workers& workers, ProgressGate* gate) {
  if (gate != nullptr && !gate->watched()) gate = nullptr;
  const NodeId n = graph.nodeCount;
  scanners = std::max(1u, std::min({scanners, workers.size(), n}));
  Shared shared(graph, sets, bound);
  std::vector<ScanCut> cuts(scanners);
  if (scanners == 1) {
    cuts[0].order.reserve(n);
    scanWithQueue<false>(shared, static_cast<NodeId>(mix(seed) % n), cuts[0], gate, true);
  } else {
    workers.run([&](unsigned w) {
      if (w >= scanners) return;
      cuts[w].order.reserve(n / scanners + 1);
      scanWithQueue<true>(shared, static_cast<NodeId>(mix(seed + w) % n), cuts[w], gate, w == 0);
    });
  }
  ScanCut* best = nullptr;
  for (ScanCut& cut : cuts) {
    if (cut.prefix > 0 && (best == nullptr || cut.weight < best->weight)) best = &cut;
  }
  return best == nullptr ? ScanCut{} : std::move(*best);
}

}  // namespace fastcut
