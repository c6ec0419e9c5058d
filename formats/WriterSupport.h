#ifndef KESTRIN_FORMATS_WRITER_SUPPORT_H
#define KESTRIN_FORMATS_WRITER_SUPPORT_H

// What every writer asks of the graph and the answer it writes before it writes a byte, so that
// each writer keeps only its own rules (names its format can hold, escaping).

#include <stdexcept>
#include <string>
#include <string_view>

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

// Throws std::invalid_argument when a kept attribute holds a value for a node or edge the graph
// does not have, or has the name of the answer's edge flag or node values. `withNodes`: the
// format writes node attributes (an edge list does not, so their names cannot clash there).
inline void checkKeptFit(const GraphData& graph, const GraphAnswer& answer, bool withNodes) {
  for (const KeptAttribute& attribute : graph.keptAttributes) {
    const bool node = attribute.of == KeptAttribute::Of::Node;
    const std::size_t count = node ? graph.nodeLabels.size() : graph.edges.size();
    if (attribute.values.extent() > count)
      throw std::invalid_argument(std::string(node ? "node" : "edge") + " attribute '" +
                                  attribute.name + "' holds values for " +
                                  std::to_string(attribute.values.extent()) + " " +
                                  (node ? "nodes" : "edges") + " of " + std::to_string(count));
    if (!node && answer.edgeFlags != nullptr && attribute.name == answer.edgeFlagName)
      throw std::invalid_argument("edge flag '" + answer.edgeFlagName +
                                  "' has the name of an edge attribute");
    if (node && withNodes && answer.nodeValues != nullptr && attribute.name == answer.nodeValueName)
      throw std::invalid_argument("node value '" + answer.nodeValueName +
                                  "' has the name of a node attribute");
    // The readers make these the nodes' labels.
    if (node && withNodes && (attribute.name == "name" || attribute.name == "label"))
      throw std::invalid_argument("node attribute '" + attribute.name +
                                  "' would be read back as the nodes' labels");
  }
}

// Whether a reader would take this text for a number (and so the attribute for a numeric one).
bool readsAsNumber(std::string_view text) noexcept;

// Throws std::invalid_argument, naming the format, for an edge attribute of text holding a value
// that its readers take for a number: the file would not read back (text and numbers in one
// column are an error) or would read back other values ("007" as 7).
void checkTextReadsAsText(const KeptAttribute& attribute, std::string_view text, std::size_t edge,
                          std::string_view format);

// Throws std::invalid_argument when two edge attributes (numeric or kept) share a name: a
// column or a key of one name holds one kind of value in these formats.
void checkEdgeNamesUnique(const GraphData& graph, std::string_view format);

// Whether a numeric edge attribute declared as integers holds integers only, each exact in a
// double (|v| <= 2^53): then they are written as integers and keep the type; otherwise the
// attribute is written as doubles. O(values held).
bool holdsIntegers(const EdgeAttribute& attribute) noexcept;

// An integral double as decimal digits.
std::string integerText(double value);

}  // namespace kestrin::io

#endif
