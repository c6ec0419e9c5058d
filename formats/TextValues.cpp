/*
 * Packs strings end to end in one buffer, with the end offset of each. Element indexes are stored
 * only once they stop running 0, 1, 2. Adding notes when an index goes backwards, and finishing
 * then rebuilds the store in index order.
 */
#include <kestrin/io/TextValues.h>

#include <algorithm>
#include <numeric>

namespace kestrin::io {

void TextValues::add(std::size_t index, std::string_view text) {
  if (!ends_.empty() && lastIndex() == index) {
    // Adding to the last index again replaces its value: with ends 3 and 5, the buffer is cut back
    // to 3 first.
    bytes_.resize(ends_.size() == 1 ? 0 : ends_[ends_.size() - 2]);
    bytes_.append(text);
    ends_.back() = bytes_.size();
    return;
  }
  if (!ends_.empty() && lastIndex() > index) sorted_ = false;
  if (contiguous_ && index != ends_.size()) {
    // Until now position and index were equal, so the indexes left out are filled in as 0 to size
    // - 1.
    indexes_.resize(ends_.size());
    std::iota(indexes_.begin(), indexes_.end(), std::size_t{0});
    contiguous_ = false;
  }
  if (!contiguous_) indexes_.push_back(index);
  bytes_.append(text);
  ends_.push_back(bytes_.size());
}

void TextValues::finish() {
  if (sorted_) return;
  // Out of order means not contiguous, so indexes_ holds every element.
  std::vector<std::size_t> order(indexes_.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Stable, so that of the values of one element the one added last comes last.
  std::stable_sort(order.begin(), order.end(),
                   [this](std::size_t a, std::size_t b) { return indexes_[a] < indexes_[b]; });
  TextValues sorted;
  sorted.ends_.reserve(order.size());
  sorted.bytes_.reserve(bytes_.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    // Indexes 2, 0, 2 give the order 1, 0, 2; position 0 is skipped because position 2 has the
    // same index and was added later.
    if (k + 1 < order.size() && indexes_[order[k + 1]] == indexes_[order[k]]) continue;
    sorted.add(indexes_[order[k]], textAt(order[k]));
  }
  *this = std::move(sorted);
}

std::size_t TextValues::extent() const noexcept {
  if (ends_.empty()) return 0;
  if (sorted_) return lastIndex() + 1;
  return *std::max_element(indexes_.begin(), indexes_.end()) + 1;
}

void TextValues::shrink_to_fit() {
  indexes_.shrink_to_fit();
  ends_.shrink_to_fit();
  bytes_.shrink_to_fit();
}

}  // namespace kestrin::io
