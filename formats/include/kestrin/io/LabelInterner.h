#ifndef KESTRIN_IO_LABEL_INTERNER_H
#define KESTRIN_IO_LABEL_INTERNER_H

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrin::io {

// Gives each distinct label a node index in order of first appearance. Each label is stored
// once, so looking a token up allocates nothing.
//
// Labels that are plain numbers (the usual 0..n or 1..n ids) are found by value in a direct
// table whose size is bounded by the node count, so that one label like 999999999 cannot make
// it huge; they never touch the hash table unless they are beyond that bound. Every other label
// goes through an open-addressing hash table keyed by SipHash with a random key drawn for each
// interner: a file cannot be written to make its labels collide, so every lookup costs O(1)
// expected whatever the labels are. A slot keeps the first bytes of its label, which settles
// labels of up to 8 bytes without touching the stored string.
class LabelInterner {
 public:
  // A random hash key, from the operating system's entropy source.
  LabelInterner();
  // A fixed hash key, for tests and reproducible measurements.
  explicit LabelInterner(std::uint64_t seed);

  // Index of `label`, giving it the next free index when it is new.
  std::uint32_t intern(std::string_view label);

  // The indexes of both ends of an edge, as intern(source) then intern(target), with the two
  // lookups' cache misses overlapping instead of following each other.
  std::pair<std::uint32_t, std::uint32_t> internPair(std::string_view source,
                                                     std::string_view target);

  // For readers that look up many labels at once: keyOf() does the parsing and hashing,
  // probeAddress() tells what memory the lookup will touch, intern(label, key) does the lookup.
  // Looking labels up a few steps after their prefetch hides the cache misses of a table larger
  // than the cache. A key stays valid across other lookups and table growth.
  struct Key {
    std::uint64_t hash = 0;    // only for labels that are not plain numbers
    std::uint64_t prefix = 0;  // with the length, the whole label when it has at most 8 bytes
    std::uint32_t tag = 0;     // hash bits and the label length
    std::uint32_t number = 0;  // the value of a plain number, else NOT_A_NUMBER
  };
  static constexpr std::uint32_t NOT_A_NUMBER = 0xFFFFFFFFu;

  Key keyOf(std::string_view label) const noexcept {
    Key key;
    keyOf(label, key);
    return key;
  }
  // The same into `key`, member by member: a key built elsewhere and copied in stalls the
  // loads that read it back (they are wider than the stores that wrote it).
  void keyOf(std::string_view label, Key& key) const noexcept;
  // The memory the lookup of `key` looks at first, for the caller to prefetch (a function that
  // prefetches itself looks free of effects to the optimiser, which then drops the calls).
  const void* probeAddress(const Key& key) const noexcept {
    if (key.number != NOT_A_NUMBER) {
      return key.number < byNumber_.size() ? byNumber_.data() + key.number : nullptr;
    }
    if (slots_.empty()) return nullptr;
    return slots_.data() + (static_cast<std::size_t>(key.hash) & (slots_.size() - 1));
  }
  std::uint32_t intern(std::string_view label, const Key& key);

  std::size_t size() const noexcept { return labels_.size(); }
  const std::string& label(std::uint32_t index) const noexcept { return labels_[index]; }

  // Hash table slots looked at by all lookups so far: a measure of the work done that does not
  // depend on the machine, for tests and benchmarks.
  std::uint64_t probes() const noexcept { return probes_; }

  // The labels by index; the interner is empty afterwards.
  std::vector<std::string> release();

 private:
  struct Slot {
    std::uint32_t index = 0;   // node index + 1; 0 marks a free slot
    std::uint32_t tag = 0;     // as in Key
    std::uint64_t prefix = 0;  // as in Key
  };

  void hashKey(std::string_view label, Key& key) const noexcept;
  std::uint32_t find(std::string_view label, const Key& key);
  std::uint32_t add(std::string_view label);
  bool coverNumber(std::uint32_t number);
  void grow();

  std::uint64_t k0_;
  std::uint64_t k1_;
  std::vector<std::string> labels_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> hashed_;  // the labels in slots_, by index
  // Label value -> index + 1, 0 where not known. Every known plain number below its size is in
  // it; plain numbers that were beyond it when first seen are in slots_ and `numbersInSlots_`
  // until the table grows past them.
  std::vector<std::uint32_t> byNumber_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> numbersInSlots_;  // number, index
  std::uint64_t probes_ = 0;
};

}  // namespace kestrin::io

#endif
