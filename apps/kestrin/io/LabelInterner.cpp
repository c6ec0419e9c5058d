/*
 * Maps labels to dense indexes with an open-addressing hash table whose slots refer to a vector of
 * strings. The high half of a label's hash picks the starting slot and the low half is kept to
 * reject most mismatches without comparing text.
 */
#include "io/LabelInterner.h"

#include <cstring>

namespace kestrin::io {

namespace {

std::uint64_t mix(std::uint64_t h) noexcept {
  h ^= h >> 32;
  h *= 0xd6e8feb86659fd93ull;
  h ^= h >> 32;
  return h;
}

std::uint64_t hashLabel(std::string_view text) noexcept {
  // The length is part of the seed because the last bytes are padded with zeros, which alone would
  // not tell a short label from one ending in zero bytes.
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ text.size();
  const char* p = text.data();
  std::size_t n = text.size();
  while (n >= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    h = mix(h ^ w) * 0xbf58476d1ce4e5b9ull;
    p += 8;
    n -= 8;
  }
  if (n > 0) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, n);
    h = mix(h ^ w) * 0x94d049bb133111ebull;
  }
  return mix(h);
}

}  // namespace

std::uint32_t LabelInterner::intern(std::string_view label) {
  // Keeps the table at most half full, so the probe below meets a free slot and ends; the 513th
  // label turns 1024 slots into 2048.
  if ((labels_.size() + 1) * 2 > slots_.size()) grow();
  const std::uint64_t h = hashLabel(label);
  const auto low = static_cast<std::uint32_t>(h);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = static_cast<std::size_t>(h >> 32) & mask;; i = (i + 1) & mask) {
    const std::uint32_t slot = slots_[i];
    if (slot == 0) {
      const auto index = static_cast<std::uint32_t>(labels_.size());
      labels_.emplace_back(label);
      hashes_.push_back(low);
      slots_[i] = index + 1;
      return index;
    }
    if (hashes_[slot - 1] == low && labels_[slot - 1] == label) return slot - 1;
  }
}

void LabelInterner::grow() {
  std::vector<std::uint32_t> slots(slots_.empty() ? 1024 : slots_.size() * 2, 0);
  const std::size_t mask = slots.size() - 1;
  for (std::size_t index = 0; index < labels_.size(); ++index) {
    // Hashed anew because the stored low half cannot give the starting slot.
    const std::uint64_t h = hashLabel(labels_[index]);
    std::size_t i = static_cast<std::size_t>(h >> 32) & mask;
    while (slots[i] != 0) i = (i + 1) & mask;
    slots[i] = static_cast<std::uint32_t>(index + 1);
  }
  slots_ = std::move(slots);
}

std::vector<std::string> LabelInterner::release() {
  std::vector<std::string> labels = std::move(labels_);
  labels_.clear();
  hashes_.clear();
  slots_.clear();
  return labels;
}

}  // namespace kestrin::io
