#ifndef KESTRIN_IO_TEXT_VALUES_H
#define KESTRIN_IO_TEXT_VALUES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin::io {

// The values of one attribute kept as the file wrote them, for the nodes or edges that have one:
// sparse, so an attribute that few elements carry costs memory for those only. All texts share
// one buffer, so a value costs its bytes and 16 more, not a std::string each, and 8 more only
// while the elements holding one are not simply the first ones (a CSV column that every row
// fills needs no index).
//
// Readers add values in element order mostly (edges always); GraphML and GML nodes may come in
// another order than their indexes, so finish() sorts once when needed.
class TextValues {
 public:
  // Gives element `index` the text. A value for the element added last replaces it at once;
  // otherwise the last one added for an element wins in finish().
  void add(std::size_t index, std::string_view text);

  // Puts the values in element order, keeping the last one added for each element. O(1) when
  // they were added in order, O(k log k) for k values otherwise. Must be called before reading.
  void finish();

  // How many elements hold a value.
  std::size_t size() const noexcept { return ends_.size(); }
  bool empty() const noexcept { return ends_.empty(); }
  // The i-th held value, in element order once finished, and its element.
  std::size_t indexAt(std::size_t i) const noexcept { return contiguous_ ? i : indexes_[i]; }
  std::string_view textAt(std::size_t i) const noexcept {
    const std::size_t start = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(bytes_).substr(start, ends_[i] - start);
  }
  // One past the largest element index that holds a value (0 when none does).
  std::size_t extent() const noexcept;
  // Heap memory the values take.
  std::size_t bytesHeld() const noexcept {
    return bytes_.capacity() + (indexes_.capacity() + ends_.capacity()) * sizeof(std::size_t);
  }

  void shrink_to_fit();

 private:
  std::size_t lastIndex() const noexcept {
    return contiguous_ ? ends_.size() - 1 : indexes_.back();
  }

  std::vector<std::size_t> indexes_;  // empty while contiguous_: value i is element i's
  std::vector<std::size_t> ends_;     // end of each value in bytes_
  std::string bytes_;
  bool contiguous_ = true;
  bool sorted_ = true;
};

}  // namespace kestrin::io

#endif
