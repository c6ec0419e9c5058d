#ifndef KESTRIN_TESTING_FAST_MINIMUM_CUT_UNION_FIND_H
#define KESTRIN_TESTING_FAST_MINIMUM_CUT_UNION_FIND_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "Buffer.h"

namespace fastcut {

// Disjoint sets over 0..size-1, safe for concurrent unite() and find() from many threads. A set's
// representative is its smallest element: a root is only ever linked below a smaller root (by
// compare-and-swap, so two threads never both link one root), hence no cycle can form and the
// outcome does not depend on the order of the unions. find() halves paths: it only ever points an
// element at one of its ancestors, which stays an ancestor, so it needs no lock. Relaxed memory
// order throughout: the sets are read only after the team has joined.
class UnionFind {
 public:
  explicit UnionFind(std::uint32_t size) : parent_(size) {}

  std::uint32_t find(std::uint32_t x) {
    for (;;) {
      const std::uint32_t p = parent_[x].load(std::memory_order_relaxed);
      if (p == x) return x;
      const std::uint32_t g = parent_[p].load(std::memory_order_relaxed);
      if (g != p) parent_[x].store(g, std::memory_order_relaxed);
      x = g;
    }
  }

  // Answers whether a and b were in different sets.
  bool unite(std::uint32_t a, std::uint32_t b) {
    for (;;) {
      a = find(a);
      b = find(b);
      if (a == b) return false;
      if (a < b) std::swap(a, b);
      std::uint32_t expected = a;
      if (parent_[a].compare_exchange_weak(expected, b, std::memory_order_relaxed)) return true;
    }
  }

  std::uint32_t size() const { return static_cast<std::uint32_t>(parent_.size()); }

 private:
  // Atomics in an array of the engine's own allocation, for huge pages: finds land at random
  // places. std::atomic<uint32_t> is trivially destructible, so the array is only freed.
  struct Slots {
    explicit Slots(std::uint32_t n)
        : memory(detail::allocateBytes(std::size_t{n} * sizeof(std::atomic<std::uint32_t>), true)),
          data(static_cast<std::atomic<std::uint32_t>*>(memory.get())),
          count(n) {
      for (std::uint32_t i = 0; i < n; ++i) new (data + i) std::atomic<std::uint32_t>(i);
    }
    std::atomic<std::uint32_t>& operator[](std::uint32_t i) { return data[i]; }
    std::size_t size() const { return count; }
    std::unique_ptr<void, detail::FreeBytes> memory;
    std::atomic<std::uint32_t>* data;
    std::size_t count;
  } parent_;
};

}  // namespace fastcut

#endif
