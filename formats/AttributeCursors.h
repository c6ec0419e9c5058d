#ifndef KESTRIN_FORMATS_ATTRIBUTE_CURSORS_H
#define KESTRIN_FORMATS_ATTRIBUTE_CURSORS_H

#include <cstddef>
#include <vector>

#include <kestrin/io/GraphData.h>

namespace kestrin::io {

// The values of every edge attribute, edge after edge, for a writer: O(1) a value, where
// indexing a sparse attribute costs O(log) — and a file with many sparse attributes has edges
// times attributes values to look at.
class AttributeCursors {
 public:
  explicit AttributeCursors(const std::vector<EdgeAttribute>& attributes) {
    cursors_.reserve(attributes.size());
    for (const EdgeAttribute& attribute : attributes) cursors_.push_back(attribute.values.begin());
  }
  // Attribute a's value at the current edge.
  double value(std::size_t a) const noexcept { return *cursors_[a]; }
  // On to the next edge.
  void next() noexcept {
    for (AttributeValues::const_iterator& cursor : cursors_) ++cursor;
  }

 private:
  std::vector<AttributeValues::const_iterator> cursors_;
};

}  // namespace kestrin::io

#endif
