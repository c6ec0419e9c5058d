#include <kestrin/io/GraphData.h>

namespace kestrin::io {

const EdgeAttribute* GraphData::findAttribute(std::string_view name) const noexcept {
  for (const EdgeAttribute& attribute : edgeAttributes) {
    if (attribute.name == name) return &attribute;
  }
  return nullptr;
}

void GraphData::shrinkToFit() {
  nodeLabels.shrink_to_fit();
  edges.shrink_to_fit();
  edgeLines.shrink_to_fit();
  for (EdgeAttribute& attribute : edgeAttributes) attribute.values.shrink_to_fit();
}

}  // namespace kestrin::io
