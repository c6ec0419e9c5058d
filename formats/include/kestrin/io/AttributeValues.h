#ifndef KESTRIN_IO_ATTRIBUTE_VALUES_H
#define KESTRIN_IO_ATTRIBUTE_VALUES_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

namespace kestrin::io {

// The values of one numeric edge attribute, one per edge. Held as a fill value that edges
// share plus the edges that hold another value, in edge order, while at most half of the edges
// do; as a plain array by edge otherwise. So a file that declares many attributes and gives
// each to few edges costs memory for the values it writes, not for every edge times every
// attribute, and a dense column costs 8 bytes per edge as an array would.
//
// Values are only ever set on the last edge or appended: that is how the readers fill them,
// and it keeps every change O(1) amortised. NaN stands for "no value"; all NaNs are one value.
class AttributeValues {
 public:
  static constexpr double MISSING = std::numeric_limits<double>::quiet_NaN();

  // No edges; new edges hold NaN.
  AttributeValues() = default;
  AttributeValues(std::initializer_list<double> values)
      : AttributeValues(std::vector<double>(values)) {}
  // One value per edge, by edge; takes the array over as it is.
  explicit AttributeValues(std::vector<double> values);
  // `count` edges that all hold `fill`, in constant memory; later edges hold `fill` too.
  AttributeValues(std::size_t count, double fill) noexcept : size_(count), fill_(fill) {}

  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  // The value that edges not given another hold (NaN unless a default was declared).
  double fill() const noexcept { return fill_; }
  // How many edges hold a value other than the fill.
  std::size_t heldCount() const noexcept { return held_; }
  // Heap memory the values take.
  std::size_t bytesHeld() const noexcept {
    return values_.capacity() * sizeof(double) + edges_.capacity() * sizeof(std::uint32_t);
  }

  // O(1) while dense, O(log heldCount()) otherwise.
  double operator[](std::size_t edge) const noexcept;

  // The smallest and largest value of any edge, NaNs left out; {+inf, -inf} when there is none.
  // O(heldCount()) while not dense.
  std::pair<double, double> range() const noexcept;

  // The first edge whose value satisfies `test`, or size() when none does. O(heldCount()) calls
  // while not dense.
  template <typename Test>
  std::size_t firstEdgeWhere(Test&& test) const {
    if (dense_) {
      for (std::size_t e = 0; e < size_; ++e)
        if (test(values_[e])) return e;
      return size_;
    }
    // The first edge that holds the fill is the first gap in edges_.
    std::size_t first = size_;
    if (held_ < size_ && test(fill_)) {
      std::size_t gap = 0;
      while (gap < edges_.size() && edges_[gap] == gap) ++gap;
      first = gap;
    }
    for (std::size_t i = 0; i < edges_.size() && edges_[i] < first; ++i)
      if (test(values_[i])) return edges_[i];
    return first;
  }

  // Appends one edge holding `value`.
  void push_back(double value) {
    if (dense_ && held_ * 4 >= size_) {
      values_.push_back(value);
      ++size_;
      held_ += !same(value, fill_);
      return;
    }
    set(size_, value);
  }

  // Gives `edge` the value; `edge` is the last edge (replacing its value) or a new one, and the
  // edges added before it hold the fill. Throws std::logic_error for an earlier edge.
  void set(std::size_t edge, double value);

  // Appends edges holding the fill until there are `count`; never removes any.
  void extendTo(std::size_t count);

  // Every edge's value, by edge.
  std::vector<double> toVector() const;
  // The array by edge while dense (valid until the values change or go), else null: for reading
  // every value without a copy.
  const std::vector<double>* denseArray() const noexcept { return dense_ ? &values_ : nullptr; }

  void shrink_to_fit();

  // Whether two values are the same for storage: NaNs are one value, 0 and -0 are two.
  static bool same(double a, double b) noexcept {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    std::uint64_t x;
    std::uint64_t y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
  }

  // Every edge's value in edge order.
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = double;
    using difference_type = std::ptrdiff_t;
    using pointer = const double*;
    using reference = double;

    double operator*() const noexcept {
      if (values_->dense_) return values_->values_[edge_];
      return held_ < values_->edges_.size() && values_->edges_[held_] == edge_
                 ? values_->values_[held_]
                 : values_->fill_;
    }
    const_iterator& operator++() noexcept {
      if (!values_->dense_ && held_ < values_->edges_.size() && values_->edges_[held_] == edge_)
        ++held_;
      ++edge_;
      return *this;
    }
    const_iterator operator++(int) noexcept {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const const_iterator& other) const noexcept { return edge_ == other.edge_; }
    bool operator!=(const const_iterator& other) const noexcept { return edge_ != other.edge_; }

   private:
    friend class AttributeValues;
    const_iterator(const AttributeValues* values, std::size_t edge) noexcept
        : values_(values), edge_(edge) {}
    const AttributeValues* values_;
    std::size_t edge_;
    std::size_t held_ = 0;  // while not dense: the first held edge at or after edge_
  };

  const_iterator begin() const noexcept { return const_iterator(this, 0); }
  const_iterator end() const noexcept { return const_iterator(this, size_); }

 private:
  void densify();
  void sparsify();

  std::size_t size_ = 0;
  double fill_ = MISSING;
  std::size_t held_ = 0;
  bool dense_ = false;
  // Dense: the value of each edge. Otherwise: the values of the edges in edges_.
  std::vector<double> values_;
  std::vector<std::uint32_t> edges_;  // ascending; empty while dense
};

}  // namespace kestrin::io

#endif
