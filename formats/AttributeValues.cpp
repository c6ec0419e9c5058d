/*
 * Stores one double per edge in one of two forms: dense, with a slot for each edge, or sparse,
 * with ascending edge numbers in edges_ beside their values in values_. In the sparse form an edge
 * not listed reads as fill_. held_ counts the values that differ from fill_, and its ratio to
 * size_ decides when the form changes, so each write must keep it exact.
 */
#include "kestrin/io/AttributeValues.h"

#include <algorithm>
#include <stdexcept>

namespace kestrin::io {

namespace {

constexpr std::size_t LARGEST_SPARSE_EDGE = 0xFFFFFFFFu;

}  // namespace

AttributeValues::AttributeValues(std::vector<double> values)
    : size_(values.size()), dense_(true), values_(std::move(values)) {
  for (const double value : values_) held_ += !same(value, fill_);
  if (held_ * 4 < size_) sparsify();
}

double AttributeValues::operator[](std::size_t edge) const noexcept {
  if (dense_) return values_[edge];
  const auto it = std::lower_bound(edges_.begin(), edges_.end(), edge,
                                   [](std::uint32_t held, std::size_t e) { return held < e; });
  return it != edges_.end() && *it == edge ? values_[static_cast<std::size_t>(it - edges_.begin())]
                                           : fill_;
}

std::pair<double, double> AttributeValues::range() const noexcept {
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  const auto take = [&](double value) {
    if (std::isnan(value)) return;
    low = std::min(low, value);
    high = std::max(high, value);
  };
  for (const double value : values_) take(value);
  // Sparse storage leaves fill_ out of values_, so it counts here only if some edge has it. With
  // no number at all the result is {infinity, -infinity}.
  if (!dense_ && held_ < size_) take(fill_);
  return {low, high};
}

void AttributeValues::set(std::size_t edge, double value) {
  // With size_ 5, edge 4 is overwritten, edge 3 throws, and edge 7 makes edges 5 and 6 read as
  // fill_.
  if (edge + 1 < size_) throw std::logic_error("attribute values are set in edge order");
  if (edge >= size_) extendTo(edge + 1);
  const bool holds = !same(value, fill_);
  if (dense_) {
    held_ -= !same(values_[edge], fill_);
    held_ += holds;
    values_[edge] = value;
    return;
  }
  if (!edges_.empty() && edges_.back() == edge) {
    if (holds) {
      values_.back() = value;
    } else {
      // A stored fill would break held_ == edges_.size(), so the entry goes.
      edges_.pop_back();
      values_.pop_back();
      --held_;
    }
    return;
  }
  if (!holds) return;
  if (edge > LARGEST_SPARSE_EDGE) {
    // extendTo has already counted this edge in size_, so the dense vector has a slot for it.
    densify();
    values_[edge] = value;
    ++held_;
    return;
  }
  edges_.push_back(static_cast<std::uint32_t>(edge));
  values_.push_back(value);
  ++held_;
  // Dense above a half, sparse below a quarter: the gap keeps the form from flipping back and
  // forth. With 10 edges the sixth held value makes it dense.
  if (held_ * 2 > size_) densify();
}

void AttributeValues::extendTo(std::size_t count) {
  if (count <= size_) return;
  // Dense storage is kept only while it costs at most about twice what the values would take
  // apart, so that edges appended without values cannot make it grow beyond what was read.
  if (dense_ && held_ * 4 < count && count - 1 <= LARGEST_SPARSE_EDGE) sparsify();
  if (dense_) values_.resize(count, fill_);
  size_ = count;
}

std::vector<double> AttributeValues::toVector() const {
  if (dense_) return values_;
  std::vector<double> all(size_, fill_);
  for (std::size_t i = 0; i < edges_.size(); ++i) all[edges_[i]] = values_[i];
  return all;
}

void AttributeValues::shrink_to_fit() {
  // When size_ is 0 the second test fails, so size_ - 1 cannot wrap.
  if (dense_ && held_ * 4 < size_ && size_ - 1 <= LARGEST_SPARSE_EDGE) sparsify();
  values_.shrink_to_fit();
  edges_.shrink_to_fit();
}

void AttributeValues::densify() {
  // Reads edges_ and values_ in their sparse form, so it comes before either is replaced.
  std::vector<double> all = toVector();
  values_ = std::move(all);
  std::vector<std::uint32_t>().swap(edges_);
  dense_ = true;
}

void AttributeValues::sparsify() {
  std::vector<std::uint32_t> edges;
  std::vector<double> values;
  edges.reserve(held_);
  values.reserve(held_);
  for (std::size_t e = 0; e < values_.size(); ++e) {
    if (same(values_[e], fill_)) continue;
    edges.push_back(static_cast<std::uint32_t>(e));
    values.push_back(values_[e]);
  }
  edges_ = std::move(edges);
  values_ = std::move(values);
  dense_ = false;
}

}  // namespace kestrin::io
