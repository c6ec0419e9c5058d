#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin::io {

// Gives each distinct label a node index in order of first appearance. Each label is stored
// once; the table holds only indexes and hashes, so looking a token up allocates nothing.
class LabelInterner {
 public:
  // Index of `label`, giving it the next free index when it is new.
  std::uint32_t intern(std::string_view label);

  std::size_t size() const noexcept { return labels_.size(); }
  const std::string& label(std::uint32_t index) const noexcept { return labels_[index]; }

  // The labels by index; the interner is empty afterwards.
  std::vector<std::string> release();

 private:
  void grow();

  std::vector<std::string> labels_;
  std::vector<std::uint32_t> hashes_;  // low bits of each label's hash, by index
  std::vector<std::uint32_t> slots_;  // index + 1, 0 for a free slot
};

}  // namespace kestrin::io
