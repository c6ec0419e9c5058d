#include "CapForest.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "AddressableHeap.h"
#include "BucketQueue.h"
#include "UnionFind.h"
#include "Workers.h"

namespace fastcut {
namespace {

// Bounds with no more keys than this use one list per key.
Weight bucketLimit(NodeId nodeCount) {
  return std::max<Weight>(nodeCount, Weight{1} << 16);
}

std::uint64_t mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

struct Shared {
  const CsrGraph& graph;
  UnionFind& sets;
  Weight cap;
  std::atomic<Weight> bound;
  // Set by the scanner that takes a node; only with several scanners.
  std::unique_ptr<std::atomic<std::uint8_t>[]> taken;
};

void lowerBound(std::atomic<Weight>& bound, Weight value) {
  Weight seen = bound.load(std::memory_order_relaxed);
  while (value < seen && !bound.compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
  }
}

enum : std::uint8_t { UNTOUCHED = 0, QUEUED = 1, DONE = 2 };

template <typename Queue, bool SHARED>
void scan(Shared& shared, Queue& queue, NodeId start, ScanCut& out) {
  const CsrGraph& graph = shared.graph;
  const NodeId n = graph.nodeCount;
  const Weight cap = shared.cap;
  Buffer<Weight> r = Buffer<Weight>::zeroed(n);
  Buffer<std::uint8_t> state = Buffer<std::uint8_t>::zeroed(n);
  const std::uint64_t* begin = graph.begin.data();
  const NodeId* target = graph.target.data();
  const Weight* weight = graph.weight.data();
  std::atomic<std::uint8_t>* taken = shared.taken.get();
  const auto isTaken = [taken](NodeId v) {
    return SHARED && taken[v].load(std::memory_order_relaxed) != 0;
  };

  Weight cut = 0;
  Weight bound = shared.bound.load(std::memory_order_relaxed);
  NodeId cursor = start;
  NodeId probed = 0;
  for (;;) {
    if (queue.empty()) {
      while (probed < n && (state[cursor] != UNTOUCHED || isTaken(cursor))) {
        cursor = cursor + 1 == n ? 0 : cursor + 1;
        ++probed;
      }
      if (probed >= n) break;
      state[cursor] = QUEUED;
      queue.push(cursor, 0);
    }
    const NodeId x = queue.popMax();
    state[x] = DONE;
    if (SHARED && taken[x].exchange(1, std::memory_order_relaxed) != 0) continue;
    out.order.push_back(x);

    const Weight rx = r[x];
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

    for (std::uint64_t a = begin[x]; a < begin[x + 1]; ++a) {
      const NodeId y = target[a];
      const std::uint8_t s = state[y];
      if (s == DONE || isTaken(y)) continue;
      const Weight c = weight[a];
      const Weight ry = r[y];
      const Weight grown = ry + c;
      r[y] = grown;
      if (grown >= bound) shared.sets.unite(x, y);
      if (s == UNTOUCHED) {
        state[y] = QUEUED;
        queue.push(y, std::min(grown, cap));
      } else if (ry < cap && c != 0) {
        queue.increase(y, ry, std::min(grown, cap));
      }
    }
  }
}

template <bool SHARED>
void scanWithQueue(Shared& shared, NodeId start, ScanCut& out) {
  const NodeId n = shared.graph.nodeCount;
  if (shared.cap <= bucketLimit(n)) {
    BucketQueue queue(n, shared.cap);
    scan<BucketQueue, SHARED>(shared, queue, start, out);
  } else {
    AddressableHeap queue(n);
    scan<AddressableHeap, SHARED>(shared, queue, start, out);
  }
}

}  // namespace

ScanCut capForestRound(const CsrGraph& graph, UnionFind& sets, Weight bound, std::uint64_t seed,
                       unsigned scanners, Workers& workers) {
  const NodeId n = graph.nodeCount;
  scanners = std::max(1u, std::min({scanners, workers.size(), n}));
  Shared shared{graph, sets, bound, {bound}, nullptr};
  std::vector<ScanCut> cuts(scanners);
  if (scanners == 1) {
    cuts[0].order.reserve(n);
    scanWithQueue<false>(shared, static_cast<NodeId>(mix(seed) % n), cuts[0]);
  } else {
    shared.taken.reset(new std::atomic<std::uint8_t>[n]);
    for (NodeId v = 0; v < n; ++v) shared.taken[v].store(0, std::memory_order_relaxed);
    workers.run([&](unsigned w) {
      if (w >= scanners) return;
      cuts[w].order.reserve(n / scanners + 1);
      scanWithQueue<true>(shared, static_cast<NodeId>(mix(seed + w) % n), cuts[w]);
    });
  }
  ScanCut* best = nullptr;
  for (ScanCut& cut : cuts) {
    if (cut.prefix > 0 && (best == nullptr || cut.weight < best->weight)) best = &cut;
  }
  return best == nullptr ? ScanCut{} : std::move(*best);
}

}  // namespace fastcut
