#include <kestrin/io/LabelInterner.h>

#include <algorithm>
#include <cstring>

namespace kestrin::io {

namespace {

std::uint64_t mix(std::uint64_t x) noexcept {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ull;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebull;
  x ^= x >> 31;
  return x;
}

// Fixed-size loads only: a variable-length memcpy is a library call that costs more than the
// rest of the hash. For 4 to 8 bytes two overlapping loads cover the label; for 1 to 3 bytes
// the first, middle and last byte do. Either way the length and prefix identify the label.
}  // namespace

struct LabelInterner::Key {
  std::uint64_t prefix;  // with the length, the whole label when it has at most 8 bytes
  std::uint64_t hash;
  std::uint32_t tag;
};

LabelInterner::Key LabelInterner::keyOf(std::string_view label) noexcept {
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
  std::uint64_t hash = mix(prefix ^ (n * 0x9E3779B97F4A7C15ull));
  if (n > 8) {
    std::size_t i = 8;
    for (; i + 8 <= n; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, p + i, 8);
      hash = mix(hash ^ word);
    }
    if (i < n) {
      std::uint64_t word;
      std::memcpy(&word, p + n - 8, 8);
      hash = mix(hash ^ word);
    }
  }
  const auto tag = (static_cast<std::uint32_t>(hash >> 32) & 0xFFFFFF00u) |
                   static_cast<std::uint32_t>(std::min<std::size_t>(n, 255));
  return Key{prefix, hash, tag};
}

namespace {

// The value of a label written as a plain decimal number: digits only, no leading zero (so
// "01" stays a label of its own), at most 9 digits.
bool plainNumber(std::string_view label, std::uint32_t& value) noexcept {
  if (label.empty() || label.size() > 9 || (label[0] == '0' && label.size() > 1)) return false;
  std::uint32_t v = 0;
  for (const char c : label) {
    const auto digit = static_cast<unsigned>(c) - unsigned{'0'};
    if (digit > 9) return false;
    v = v * 10 + digit;
  }
  value = v;
  return true;
}

}  // namespace

void LabelInterner::remember(std::uint32_t number, std::uint32_t index) {
  // Bounded by the node count, so that one label like 999999999 cannot make the table huge;
  // numbers beyond the bound are still found through the hash table.
  const std::size_t limit = 4 * labels_.size() + 65536;
  if (number >= limit) return;
  if (number >= byNumber_.size()) {
    byNumber_.resize(std::min(limit, std::max<std::size_t>(number + 1, byNumber_.size() * 2)), 0);
  }
  byNumber_[number] = index + 1;
}

std::uint32_t LabelInterner::intern(std::string_view label) {
  std::uint32_t number = 0;
  const bool numeric = plainNumber(label, number);
  if (numeric && number < byNumber_.size() && byNumber_[number] != 0) return byNumber_[number] - 1;
  if ((labels_.size() + 1) * 2 > slots_.size()) grow();
  const std::uint32_t index = find(label, keyOf(label));
  if (numeric) remember(number, index);
  return index;
}

std::pair<std::uint32_t, std::uint32_t> LabelInterner::internPair(std::string_view source,
                                                                  std::string_view target) {
  std::uint32_t sourceNumber = 0;
  std::uint32_t targetNumber = 0;
  const bool sourceNumeric = plainNumber(source, sourceNumber);
  const bool targetNumeric = plainNumber(target, targetNumber);
  const bool sourceKnown =
      sourceNumeric && sourceNumber < byNumber_.size() && byNumber_[sourceNumber] != 0;
  const bool targetKnown =
      targetNumeric && targetNumber < byNumber_.size() && byNumber_[targetNumber] != 0;
  if (sourceKnown && targetKnown) return {byNumber_[sourceNumber] - 1, byNumber_[targetNumber] - 1};
  if (sourceKnown || targetKnown) {
    const std::uint32_t u = intern(source);
    return {u, intern(target)};
  }
  // Room for both first, so that the table cannot move between the two lookups.
  if ((labels_.size() + 2) * 2 > slots_.size()) grow();
  const std::size_t mask = slots_.size() - 1;
  const Key sourceKey = keyOf(source);
  const Key targetKey = keyOf(target);
  __builtin_prefetch(&slots_[static_cast<std::size_t>(sourceKey.hash) & mask]);
  __builtin_prefetch(&slots_[static_cast<std::size_t>(targetKey.hash) & mask]);
  const std::uint32_t u = find(source, sourceKey);
  if (sourceNumeric) remember(sourceNumber, u);
  const std::uint32_t v = find(target, targetKey);
  if (targetNumeric) remember(targetNumber, v);
  return {u, v};
}

std::uint32_t LabelInterner::find(std::string_view label, const Key& key) {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = static_cast<std::size_t>(key.hash) & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.index == 0) {
      const auto index = static_cast<std::uint32_t>(labels_.size());
      labels_.emplace_back(label);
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
  for (std::size_t index = 0; index < labels_.size(); ++index) {
    const Key key = keyOf(labels_[index]);
    std::size_t i = static_cast<std::size_t>(key.hash) & mask;
    while (slots[i].index != 0) i = (i + 1) & mask;
    slots[i] = Slot{static_cast<std::uint32_t>(index + 1), key.tag, key.prefix};
  }
  slots_ = std::move(slots);
}

std::vector<std::string> LabelInterner::release() {
  std::vector<std::string> labels = std::move(labels_);
  labels_.clear();
  slots_.clear();
  byNumber_.clear();
  return labels;
}

}  // namespace kestrin::io
