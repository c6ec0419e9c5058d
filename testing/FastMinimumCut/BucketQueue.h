#ifndef KESTRIN_TESTING_FAST_MINIMUM_CUT_BUCKET_QUEUE_H
#define KESTRIN_TESTING_FAST_MINIMUM_CUT_BUCKET_QUEUE_H

#include <cstdint>

#include "Buffer.h"
#include "CsrGraph.h"

namespace fastcut {

// A maximum priority queue of nodes with whole keys 0..cap: one doubly linked list per key, the
// most recent node first, so equal keys leave last in, first out (the scan then goes deep, which
// keeps the nodes it works on in cache). push, increase and remove are O(1); popMax is O(1) plus
// the empty keys it skips on the way down, which the pushes and increases above paid for. Memory:
// one word per key and two per node, for nodes 0..nodeCount-1.
class BucketQueue {
 public:
  BucketQueue(NodeId nodeCount, Weight cap)
      : head_(static_cast<std::size_t>(cap) + 1), next_(nodeCount), prev_(nodeCount) {
    for (std::size_t k = 0; k < head_.size(); ++k) head_[k] = NONE;
  }

  bool empty() const { return size_ == 0; }

  // v must not be in the queue; key <= cap.
  void push(NodeId v, Weight key) {
    link(v, key);
    ++size_;
    if (key > top_) top_ = key;
  }

  // v is in the queue with oldKey; newKey > oldKey and newKey <= cap.
  void increase(NodeId v, Weight oldKey, Weight newKey) {
    unlink(v, oldKey);
    link(v, newKey);
    if (newKey > top_) top_ = newKey;
  }

  // A node of the largest key, taken out. The queue must not be empty.
  NodeId popMax() {
    while (head_[top_] == NONE) --top_;
    const NodeId v = head_[top_];
    unlink(v, top_);
    --size_;
    return v;
  }

 private:
  static constexpr NodeId NONE = ~NodeId{0};

  void link(NodeId v, Weight key) {
    const NodeId first = head_[key];
    next_[v] = first;
    prev_[v] = NONE;
    if (first != NONE) prev_[first] = v;
    head_[key] = v;
  }

  void unlink(NodeId v, Weight key) {
    const NodeId before = prev_[v];
    const NodeId after = next_[v];
    if (before == NONE)
      head_[key] = after;
    else
      next_[before] = after;
    if (after != NONE) prev_[after] = before;
  }

  Buffer<NodeId> head_;
  Buffer<NodeId> next_;
  Buffer<NodeId> prev_;
  Weight top_ = 0;
  std::size_t size_ = 0;
};

}  // namespace fastcut

#endif
