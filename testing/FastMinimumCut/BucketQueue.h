#ifndef KESTRIN_TESTING_FAST_MINIMUM_CUT_BUCKET_QUEUE_H
#define KESTRIN_TESTING_FAST_MINIMUM_CUT_BUCKET_QUEUE_H

#include <cstdint>
#include <vector>

#include "Buffer.h"
#include "CsrGraph.h"

namespace fastcut {

// The state of a scan, nodes 0..nodeCount-1, with a maximum priority queue of the nodes it has
// touched but not taken: each node's attachment r (the summed weight added to it so far) and its
// key, min(r, cap). One stack per key, so equal keys leave last in, first out (the scan then goes
// deep, which keeps the nodes it works on in cache).
//
// A node whose key grows is pushed again onto the stack of its new key; its old entry stays where
// it is and is dropped when it comes up (its key no longer matches). So a growing key never
// touches the record of another node, where unlinking it from a list would touch two: in a large
// graph each of those is a cache miss. attach is O(1); popMax is O(1) plus the stale entries and
// empty keys it skips, which the attaches paid for. Memory: 9 bytes per node, 4 per key and 8 per
// key change. The cap must be small enough for one stack per key: keys are array indexes.
template <typename Weight = Weight64>
class BucketQueue {
 public:
  BucketQueue(NodeId nodeCount, Weight cap)
      : head_(static_cast<std::size_t>(static_cast<std::uint64_t>(cap)) + 1),
        r_(Buffer<Weight>::zeroed(nodeCount, Buffer<Weight>::RANDOM_ACCESS)),
        state_(Buffer<std::uint8_t>::zeroed(nodeCount, Buffer<std::uint8_t>::RANDOM_ACCESS)),
        cap_(cap),
        capKey_(static_cast<std::size_t>(static_cast<std::uint64_t>(cap))) {
    for (std::size_t k = 0; k < head_.size(); ++k) head_[k] = NONE;
  }

  bool empty() const { return live_ == 0; }
  bool isUntouched(NodeId v) const { return state_[v] == UNTOUCHED; }
  bool isTaken(NodeId v) const { return state_[v] == TAKEN; }
  Weight attachment(NodeId v) const { return r_[v]; }
  // Asks the cache for v's attachment, which a scan will look at a few arcs from now.
  void prefetch(NodeId v) const { __builtin_prefetch(&r_[v], 1); }

  // Adds w to the attachment of v, which must not be taken, and queues v if it was untouched.
  // Answers the attachment before.
  Weight attach(NodeId v, Weight w) {
    const Weight before = r_[v];
    const Weight after = before + w;
    r_[v] = after;
    if (state_[v] == UNTOUCHED) {
      state_[v] = QUEUED;
      ++live_;
      push(v, key(after));
    } else if (before < cap_ && w != 0) {
      push(v, key(after));
    }
    return before;
  }

  // A node of the largest key, taken out and marked taken. The queue must not be empty.
  NodeId popMax() {
    for (;;) {
      while (head_[top_] == NONE) --top_;
      const std::uint32_t entry = head_[top_];
      head_[top_] = pool_[entry].next;
      const NodeId v = pool_[entry].node;
      if (state_[v] != QUEUED || key(r_[v]) != top_) continue;
      state_[v] = TAKEN;
      --live_;
      return v;
    }
  }

 private:
  static constexpr std::uint32_t NONE = ~std::uint32_t{0};
  enum : std::uint8_t { UNTOUCHED = 0, QUEUED = 1, TAKEN = 2 };

  struct Entry {
    NodeId node;
    std::uint32_t next;  // the entry below in its stack, or NONE
  };

  std::size_t key(const Weight& r) const {
    return r < cap_ ? static_cast<std::size_t>(static_cast<std::uint64_t>(r)) : capKey_;
  }

  void push(NodeId v, std::size_t k) {
    if (pool_.size() == NONE) dropStaleEntries();
    pool_.push_back({v, head_[k]});
    head_[k] = static_cast<std::uint32_t>(pool_.size() - 1);
    if (k > top_) top_ = k;
  }

  // Entries are numbered by 32 bits: before their count overflows, the stale ones go (at most one
  // entry per queued node stays).
  void dropStaleEntries() {
    std::vector<Entry> kept;
    for (std::size_t k = 0; k < head_.size(); ++k) {
      std::vector<NodeId> stack;
      for (std::uint32_t e = head_[k]; e != NONE; e = pool_[e].next) {
        const NodeId v = pool_[e].node;
        if (state_[v] == QUEUED && key(r_[v]) == k) stack.push_back(v);
      }
      head_[k] = NONE;
      for (auto v = stack.rbegin(); v != stack.rend(); ++v) {
        kept.push_back({*v, head_[k]});
        head_[k] = static_cast<std::uint32_t>(kept.size() - 1);
      }
    }
    pool_.swap(kept);
  }

  Buffer<std::uint32_t> head_;
  Buffer<Weight> r_;
  Buffer<std::uint8_t> state_;
  std::vector<Entry> pool_;
  Weight cap_;
  std::size_t capKey_;
  std::size_t top_ = 0;
  std::size_t live_ = 0;
};

}  // namespace fastcut

#endif
