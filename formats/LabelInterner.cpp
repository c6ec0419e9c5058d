#include <kestrin/io/LabelInterner.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "Digits.h"
#include "SipHash.h"

namespace kestrin::io {

namespace {

// Spreads a small seed over a whole key (splitmix64's output function).
std::uint64_t spread(std::uint64_t x) noexcept {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

std::uint64_t randomWord(std::random_device& source) {
  return (std::uint64_t{source()} << 32) ^ source();
}

// The value of a label written as a plain decimal number: digits only, no leading zero (so
// "01" stays a label of its own), at most 9 digits.
bool plainNumber(std::string_view label, std::uint32_t& value) noexcept {
  if (label.size() > 1 && label[0] == '0') return false;
  if (label.size() < 9) return parseDigits8(label, value);
  std::uint32_t high;
  if (label.size() > 9 || !parseDigits8(label.substr(0, 8), high)) return false;
  const auto digit = static_cast<unsigned>(label[8]) - unsigned{'0'};
  if (digit > 9) return false;
  value = high * 10 + digit;
  return true;
}

// With the length, the whole label when it has at most 8 bytes. Fixed-size loads only: for 4 to
// 8 bytes two overlapping loads cover the label; for 1 to 3 bytes the first, middle and last
// byte do.
std::uint64_t prefixOf(std::string_view label) noexcept {
  const char* p = label.data();
  const std::size_t n = label.size();
  std::uint64_t prefix = 0;
  if (n >= 8) {
    std::memcpy(&prefix, p, 8);
  } else if (n >= 4) {
    std::uint32_t low;
    std::uint32_t high;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + n - 4, 4);
    prefix = (std::uint64_t{high} << 32) | low;
  } else if (n > 0) {
    prefix = std::uint64_t{static_cast<unsigned char>(p[0])} |
             std::uint64_t{static_cast<unsigned char>(p[n / 2])} << 8 |
             std::uint64_t{static_cast<unsigned char>(p[n - 1])} << 16;
  }
  return prefix;
}

}  // namespace

LabelInterner::LabelInterner() {
  std::random_device source;
  k0_ = randomWord(source);
  k1_ = randomWord(source);
}

LabelInterner::LabelInterner(std::uint64_t seed) : k0_(spread(seed)), k1_(spread(~seed)) {}

void LabelInterner::keyOf(std::string_view label, Key& key) const noexcept {
  std::uint32_t number;
  if (plainNumber(label, number)) {
    key.number = number;  // the other members are not used
  } else {
    key.number = NOT_A_NUMBER;
    hashKey(label, key);
  }
}

void LabelInterner::hashKey(std::string_view label, Key& key) const noexcept {
  key.prefix = prefixOf(label);
  key.hash = LabelHash(k0_, k1_)(label);
  key.tag = (static_cast<std::uint32_t>(key.hash >> 32) & 0xFFFFFF00u) |
            static_cast<std::uint32_t>(std::min<std::size_t>(label.size(), 255));
}

std::uint32_t LabelInterner::intern(std::string_view label) {
  return intern(label, keyOf(label));
}

std::uint32_t LabelInterner::intern(std::string_view label, const Key& key) {
  if (key.number == NOT_A_NUMBER) return find(label, key);
  const std::uint32_t number = key.number;
  if (number < byNumber_.size() || coverNumber(number)) {
    std::uint32_t& entry = byNumber_[number];
    if (entry == 0) entry = add(label) + 1;
    return entry - 1;
  }
  Key hashed = key;
  hashKey(label, hashed);
  const std::size_t before = labels_.size();
  const std::uint32_t index = find(label, hashed);
  if (labels_.size() != before) numbersInSlots_.emplace_back(number, index);
  return index;
}

std::pair<std::uint32_t, std::uint32_t> LabelInterner::internPair(std::string_view source,
                                                                  std::string_view target) {
  const Key sourceKey = keyOf(source);
  const Key targetKey = keyOf(target);
  __builtin_prefetch(probeAddress(sourceKey));
  __builtin_prefetch(probeAddress(targetKey));
  const std::uint32_t u = intern(source, sourceKey);
  return {u, intern(target, targetKey)};
}

std::uint32_t LabelInterner::add(std::string_view label) {
  const auto index = static_cast<std::uint32_t>(labels_.size());
  labels_.emplace_back(label);
  return index;
}

// Makes the direct table reach `number` when the node count allows it, moving there the numbers
// that were beyond it and live in the hash table meanwhile.
bool LabelInterner::coverNumber(std::uint32_t number) {
  const std::size_t limit = 4 * labels_.size() + 65536;
  if (number >= limit) return false;
  byNumber_.resize(std::min(limit, std::max<std::size_t>(number + 1, byNumber_.size() * 2)), 0);
  const auto covered = std::remove_if(numbersInSlots_.begin(), numbersInSlots_.end(),
                                      [&](std::pair<std::uint32_t, std::uint32_t> e) {
                                        if (e.first >= byNumber_.size()) return false;
                                        byNumber_[e.first] = e.second + 1;
                                        return true;
                                      });
  numbersInSlots_.erase(covered, numbersInSlots_.end());
  return true;
}

std::uint32_t LabelInterner::find(std::string_view label, const Key& key) {
  if ((hashed_.size() + 1) * 2 > slots_.size()) grow();
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = static_cast<std::size_t>(key.hash) & mask;; i = (i + 1) & mask) {
    ++probes_;
    Slot& slot = slots_[i];
    if (slot.index == 0) {
      const std::uint32_t index = add(label);
      hashed_.push_back(index);
      slot = Slot{index + 1, key.tag, key.prefix};
      return index;
    }
    if (slot.tag == key.tag && slot.prefix == key.prefix &&
        (label.size() <= 8 || labels_[slot.index - 1] == label)) {
      return slot.index - 1;
    }
  }
}

void LabelInterner::grow() {
  std::vector<Slot> slots(slots_.empty() ? 1024 : slots_.size() * 2);
  const std::size_t mask = slots.size() - 1;
  for (const std::uint32_t index : hashed_) {
    Key key;
    hashKey(labels_[index], key);
    std::size_t i = static_cast<std::size_t>(key.hash) & mask;
    while (slots[i].index != 0) i = (i + 1) & mask;
    slots[i] = Slot{index + 1, key.tag, key.prefix};
  }
  slots_ = std::move(slots);
}

std::vector<std::string> LabelInterner::release() {
  std::vector<std::string> labels = std::move(labels_);
  // Given back, not only emptied: a reader releases its labels as it finishes the graph, when
  // the tables are no longer of use.
  std::vector<std::string>().swap(labels_);
  std::vector<Slot>().swap(slots_);
  std::vector<std::uint32_t>().swap(hashed_);
  std::vector<std::uint32_t>().swap(byNumber_);
  std::vector<std::pair<std::uint32_t, std::uint32_t>>().swap(numbersInSlots_);
  return labels;
}

}  // namespace kestrin::io
