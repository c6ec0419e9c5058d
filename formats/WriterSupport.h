#ifndef KESTRIN_FORMATS_WRITER_SUPPORT_H
#define KESTRIN_FORMATS_WRITER_SUPPORT_H

// What every writer asks of the graph and the answer it writes before it writes a byte, so that
// each writer keeps only its own rules (names its format can hold, escaping).

#include <stdexcept>
#include <string>

#include <kestrin/io/GraphData.h>
#include <kestrin/io/GraphWriter.h>

namespace kestrin::io {

// Throws std::invalid_argument when an edge attribute or the edge flag has not one value per edge,
// or when the edge flag is named like an edge attribute. (Node values are the writers' own
// business: an edge list leaves them out.)
inline void checkEdgeValuesFit(const GraphData& graph, const GraphAnswer& answer) {
  const std::size_t edgeCount = graph.edges.size();
  for (const EdgeAttribute& attribute : graph.edgeAttributes) {
    if (attribute.values.size() != edgeCount)
      throw std::invalid_argument("edge attribute '" + attribute.name + "' has " +
                                  std::to_string(attribute.values.size()) + " values for " +
                                  std::to_string(edgeCount) + " edges");
    if (answer.edgeFlags != nullptr && attribute.name == answer.edgeFlagName)
      throw std::invalid_argument("edge flag '" + answer.edgeFlagName +
                                  "' has the name of an edge attribute");
  }
  if (answer.edgeFlags != nullptr && answer.edgeFlags->size() != edgeCount)
    throw std::invalid_argument("edge flag has " + std::to_string(answer.edgeFlags->size()) +
                                " values for " + std::to_string(edgeCount) + " edges");
}

}  // namespace kestrin::io

#endif
