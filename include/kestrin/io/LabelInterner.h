#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrin::io {

// Gives each distinct label a node index in order of first appearance. Each label is stored
// once, so looking a token up allocates nothing. A slot keeps the first bytes of its label,
// which settles labels of up to 8 bytes without touching the stored string: one cache miss
// per lookup instead of three. Labels that are plain numbers below a bound that grows with
// the node count (the usual 0..n or 1..n ids) are also found by value in a direct table, a
// quarter of the hash table's size and mostly in cache.
class LabelInterner {
 public:
  // Index of `label`, giving it the next free index when it is new.
  std::uint32_t intern(std::string_view label);

  // The indexes of both ends of an edge, as intern(source) then intern(target), but with the
  // two table lookups' cache misses overlapping instead of following each other.
  std::pair<std::uint32_t, std::uint32_t> internPair(std::string_view source,
                                                     std::string_view target);

  std::size_t size() const noexcept { return labels_.size(); }
  const std::string& label(std::uint32_t index) const noexcept { return labels_[index]; }

  // The labels by index; the interner is empty afterwards.
  std::vector<std::string> release();

 private:
  struct Slot {
    std::uint32_t index = 0;   // node index + 1; 0 marks a free slot
    std::uint32_t tag = 0;     // hash bits and the label length
    std::uint64_t prefix = 0;  // the label's bytes when it has at most 8
  };

  struct Key;
  static Key keyOf(std::string_view label) noexcept;
  std::uint32_t find(std::string_view label, const Key& key);
  void grow();
  void remember(std::uint32_t number, std::uint32_t index);

  std::vector<std::string> labels_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> byNumber_;  // label value -> index + 1, 0 where not known
};

}  // namespace kestrin::io
