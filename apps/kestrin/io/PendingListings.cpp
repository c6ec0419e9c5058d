/*
 * Keeps, for each node, a queue of edges that wait for its line. A hash table maps the node to the
 * first and last edge of its queue, and next_ links the edges by index. Taking a queue erases its
 * entry, so the table holds only nodes still waiting.
 */
#include "io/PendingListings.h"

namespace kestrin::io {

namespace {
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
}

std::size_t PendingListings::home(std::uint32_t key) const noexcept {
  // The top bits of the product choose the slot: with 1024 slots shift_ is 54, which leaves ten
  // bits.
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
}

std::size_t PendingListings::find(std::uint32_t key) const noexcept {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = home(key);
  while (slots_[i].key != key && slots_[i].key != 0) i = (i + 1) & mask;
  return i;
}

void PendingListings::grow() {
  std::vector<Slot> old = std::move(slots_);
  const std::size_t size = old.empty() ? 1024 : old.size() * 2;
  slots_.assign(size, Slot{});
  shift_ = 64;
  for (std::size_t s = size; s > 1; s >>= 1) --shift_;
  for (const Slot& slot : old) {
    if (slot.key != 0) slots_[find(slot.key)] = slot;
  }
}

void PendingListings::add(std::uint32_t node, std::uint32_t edge) {
  if (next_.size() <= edge) next_.resize(static_cast<std::size_t>(edge) + 1, kNone);
  next_[edge] = kNone;
  if ((used_ + 1) * 2 > slots_.size()) grow();
  // Shifted by one because key 0 marks a free slot.
  const std::uint32_t key = node + 1;
  Slot& slot = slots_[find(key)];
  if (slot.key == 0) {
    slot = Slot{key, edge, edge};
    ++used_;
  } else {
    // Appending at the tail hands the edges back in the order they were added.
    next_[slot.tail] = edge;
    slot.tail = edge;
  }
}

void PendingListings::take(std::uint32_t node, std::vector<std::uint32_t>& edges) {
  edges.clear();
  if (slots_.empty()) return;
  const std::size_t i = find(node + 1);
  if (slots_[i].key == 0) return;
  for (std::uint32_t e = slots_[i].head; e != kNone; e = next_[e]) edges.push_back(e);
  erase(i);
}

void PendingListings::erase(std::size_t hole) noexcept {
  // Backward-shift deletion keeps every probe sequence unbroken without tombstones.
  const std::size_t mask = slots_.size() - 1;
  std::size_t j = hole;
  for (;;) {
    j = (j + 1) & mask;
    if (slots_[j].key == 0) break;
    const std::size_t k = home(slots_[j].key);
    // An entry may fill the hole only if its home is not between the hole and itself, cyclically.
    // With the hole at 5 and the entry at 7, home 6 stays and home 4 moves.
    const bool staysPut = hole <= j ? (hole < k && k <= j) : (hole < k || k <= j);
    if (staysPut) continue;
    slots_[hole] = slots_[j];
    hole = j;
  }
  slots_[hole] = Slot{};
  --used_;
}

}  // namespace kestrin::io
