#ifndef KESTRIN_TESTING_FAST_MINIMUM_CUT_ADDRESSABLE_HEAP_H
#define KESTRIN_TESTING_FAST_MINIMUM_CUT_ADDRESSABLE_HEAP_H

#include <cstdint>

#include "Buffer.h"
#include "CsrGraph.h"

namespace fastcut {

// A maximum priority queue of nodes with keys of any size, for weights whose keys are too many
// for one list per key: a 4-ary heap that knows where each node sits, so increase is a sift up,
// O(log n), and the wider nodes keep the heap shallow for a scan that mostly increases keys.
// Memory: three words per node, for nodes 0..nodeCount-1. The same interface as BucketQueue.
class AddressableHeap {
 public:
  explicit AddressableHeap(NodeId nodeCount) : heap_(nodeCount), place_(nodeCount) {}

  bool empty() const { return size_ == 0; }

  void push(NodeId v, Weight key) {
    heap_[size_] = {key, v};
    place_[v] = static_cast<NodeId>(size_);
    siftUp(size_++);
  }

  void increase(NodeId v, Weight /*oldKey*/, Weight newKey) {
    const std::size_t at = place_[v];
    heap_[at].key = newKey;
    siftUp(at);
  }

  NodeId popMax() {
    const NodeId v = heap_[0].node;
    --size_;
    if (size_ > 0) {
      heap_[0] = heap_[size_];
      place_[heap_[0].node] = 0;
      siftDown(0);
    }
    return v;
  }

 private:
  struct Entry {
    Weight key;
    NodeId node;
  };
  static constexpr std::size_t ARITY = 4;

  void siftUp(std::size_t at) {
    const Entry moving = heap_[at];
    while (at > 0) {
      const std::size_t parent = (at - 1) / ARITY;
      if (heap_[parent].key >= moving.key) break;
      heap_[at] = heap_[parent];
      place_[heap_[at].node] = static_cast<NodeId>(at);
      at = parent;
    }
    heap_[at] = moving;
    place_[moving.node] = static_cast<NodeId>(at);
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
      heap_[at] = heap_[best];
      place_[heap_[at].node] = static_cast<NodeId>(at);
      at = best;
    }
    heap_[at] = moving;
    place_[moving.node] = static_cast<NodeId>(at);
  }

  Buffer<Entry> heap_;
  Buffer<NodeId> place_;
  std::size_t size_ = 0;
};

}  // namespace fastcut

#endif
