#ifndef KESTRIN_FORMATS_ATTRIBUTE_CURSORS_H
#define KESTRIN_FORMATS_ATTRIBUTE_CURSORS_H

#include <cstddef>
#include <string_view>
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

// The kept attributes of nodes or of edges and their values, element after element from 0, for
// a writer: O(1) a value.
class KeptCursors {
 public:
  KeptCursors(const KeptAttributes& attributes, KeptAttribute::Of of) {
    for (const KeptAttribute& attribute : attributes)
      if (attribute.of == of) attributes_.push_back(&attribute);
    positions_.assign(attributes_.size(), 0);
  }
  std::size_t size() const noexcept { return attributes_.size(); }
  const KeptAttribute& attribute(std::size_t a) const noexcept { return *attributes_[a]; }

  // Attribute a's own value at the current element: false when it holds none.
  bool own(std::size_t a, std::string_view& text) const noexcept {
    const TextValues& values = attributes_[a]->values;
    const std::size_t p = positions_[a];
    if (p >= values.size() || values.indexAt(p) != element_) return false;
    text = values.textAt(p);
    return true;
  }
  // Its own value, else the attribute's fill: false when there is neither.
  bool value(std::size_t a, std::string_view& text) const noexcept {
    if (own(a, text)) return true;
    if (!attributes_[a]->hasFill) return false;
    text = attributes_[a]->fill;
    return true;
  }
  // On to the next element.
  void next() noexcept {
    for (std::size_t a = 0; a < attributes_.size(); ++a) {
      const TextValues& values = attributes_[a]->values;
      if (positions_[a] < values.size() && values.indexAt(positions_[a]) == element_)
        ++positions_[a];
    }
    ++element_;
  }

 private:
  std::vector<const KeptAttribute*> attributes_;
  std::vector<std::size_t> positions_;
  std::size_t element_ = 0;
};

}  // namespace kestrin::io

#endif
