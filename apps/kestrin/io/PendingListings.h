#pragma once

#include <cstdint>
#include <vector>

namespace kestrin::io {

// Edges of an adjacency-list file that were listed from their first end and wait for the
// line of their second end to list them back, grouped by that second end. Memory grows with
// the number of waiting edges, never with the node numbers they mention, so a line that names
// node 4000000000 costs no more than one that names node 2.
class PendingListings {
 public:
  // `edge` waits for `node`'s line. Edge numbers must increase from call to call.
  void add(std::uint32_t node, std::uint32_t edge);

  // Replaces `edges` with the edges waiting for `node`, in the order they were added, and
  // forgets them.
  void take(std::uint32_t node, std::vector<std::uint32_t>& edges);

 private:
  struct Slot {
    std::uint32_t key = 0;  // node + 1; 0 marks a free slot
    std::uint32_t head = 0;
    std::uint32_t tail = 0;
  };

  std::size_t home(std::uint32_t key) const noexcept;
  std::size_t find(std::uint32_t key) const noexcept;
  void grow();
  void erase(std::size_t slot) noexcept;

  std::vector<Slot> slots_;
  std::size_t used_ = 0;
  unsigned shift_ = 64;
  std::vector<std::uint32_t> next_;  // by edge: the next edge waiting for the same node
};

}  // namespace kestrin::io
