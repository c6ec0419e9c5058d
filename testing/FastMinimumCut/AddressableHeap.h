#ifndef KESTRIN_TESTING_FAST_MINIMUM_CUT_ADDRESSABLE_HEAP_H
#define KESTRIN_TESTING_FAST_MINIMUM_CUT_ADDRESSABLE_HEAP_H

#include <cstdint>

#include "Buffer.h"
#include "CsrGraph.h"

namespace fastcut {

// The state of a scan as in BucketQueue, for keys too many for one list per key: a 4-ary heap of
// (key, node) that knows where each node sits, so a key that grows is a sift up, O(log n), and
// the wider nodes keep the heap shallow for a scan that mostly raises keys. Keys are capped at
// cap as in BucketQueue. Memory: 28 bytes per node (with 64-bit weights). The same interface as
// BucketQueue.
//
// Key is the type of the capped keys: Weight, or std::uint64_t when the cap is below 2^64 (the
// bound of a scan is at most a degree, and a wide weight's degrees mostly are), so that a sift
// compares and moves 64-bit keys while the attachments stay exact in Weight.
template <typename Weight = Weight64, typename Key = Weight>
class AddressableHeap {
 public:
  AddressableHeap(NodeId nodeCount, Weight cap)
      : heap_(nodeCount),
        slot_(nodeCount, Buffer<Slot>::RANDOM_ACCESS),
        cap_(cap),
        capKey_(static_cast<Key>(cap)) {
    for (NodeId v = 0; v < nodeCount; ++v) slot_[v] = {0, UNTOUCHED};
  }

  bool empty() const { return size_ == 0; }
  bool isUntouched(NodeId v) const { return slot_[v].place == UNTOUCHED; }
  bool isTaken(NodeId v) const { return slot_[v].place == TAKEN; }
  Weight attachment(NodeId v) const { return slot_[v].r; }
  // Asks the cache for v's record, which a scan will look at a few arcs from now.
  void prefetch(NodeId v) const { __builtin_prefetch(&slot_[v], 1); }

  Weight attach(NodeId v, Weight w) {
    Slot& s = slot_[v];
    const Weight before = s.r;
    const Weight after = before + w;
    s.r = after;
    if (s.place == UNTOUCHED) {
      heap_[size_] = {key(after), v};
      s.place = static_cast<NodeId>(size_);
      siftUp(size_++);
    } else if (before < cap_ && w != 0) {
      heap_[s.place].key = key(after);
      siftUp(s.place);
    }
    return before;
  }

  NodeId popMax() {
    const NodeId v = heap_[0].node;
    slot_[v].place = TAKEN;
    --size_;
    if (size_ > 0) {
      heap_[0] = heap_[size_];
      slot_[heap_[0].node].place = 0;
      siftDown(0);
    }
    return v;
  }

 private:
  static constexpr NodeId UNTOUCHED = ~NodeId{0};
  static constexpr NodeId TAKEN = UNTOUCHED - 1;
  static constexpr std::size_t ARITY = 4;

  struct Entry {
    Key key;
    NodeId node;
  };
  struct Slot {
    Weight r;
    NodeId place;  // index in heap_, or UNTOUCHED or TAKEN
  };

  Key key(const Weight& r) const { return r < cap_ ? static_cast<Key>(r) : capKey_; }

  void put(std::size_t at, const Entry& entry) {
    heap_[at] = entry;
    slot_[entry.node].place = static_cast<NodeId>(at);
  }

  void siftUp(std::size_t at) {
    const Entry moving = heap_[at];
    while (at > 0) {
      const std::size_t parent = (at - 1) / ARITY;
      if (heap_[parent].key >= moving.key) break;
      put(at, heap_[parent]);
      at = parent;
    }
    put(at, moving);
  }

  void siftDown(std::size_t at) {
    const Entry moving = heap_[at];
    for (;;) {
      const std::size_t first = at * ARITY + 1;
      if (first >= size_) break;
      const std::size_t last = first + ARITY < size_ ? first + ARITY : size_;
      std::size_t best = first;
      for (std::size_t c = first + 1; c < last; ++c)
        if (heap_[c].key > heap_[best].key) best = c;
      if (heap_[best].key <= moving.key) break;
      put(at, heap_[best]);
      at = best;
    }
    put(at, moving);
  }

  Buffer<Entry> heap_;
  Buffer<Slot> slot_;
  Weight cap_;
  Key capKey_;
  std::size_t size_ = 0;
};

}  // namespace fastcut

#endif
