#include <kestrin/io/GraphMLWriter.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "AttributeCursors.h"
#include "Numbers.h"
#include "TextCheck.h"
#include "WriterSupport.h"
#include "XmlOutput.h"

namespace kestrin::io {

namespace {

using xml::checkWritable;
using xml::Output;
using xml::xmlNumber;


const char* typeName(ValueType type) noexcept {
  switch (type) {
    case ValueType::Boolean:
      return "boolean";
    case ValueType::Int:
      return "int";
    case ValueType::Long:
      return "long";
    case ValueType::Float:
      return "float";
    case ValueType::Double:
      return "double";
    case ValueType::String:
      break;
  }
  return "string";
}

// The type a numeric edge attribute is declared with: integers only while every value is one.
ValueType writtenType(const EdgeAttribute& attribute) noexcept {
  // Integer attributes are declared double as soon as one value is not whole: an Int attribute
  // holding 1 and 2.5 becomes double.
  if (attribute.type == ValueType::Int || attribute.type == ValueType::Long)
    return holdsIntegers(attribute) ? attribute.type : ValueType::Double;
  return attribute.type == ValueType::Float ? ValueType::Float : ValueType::Double;
}

// Every name and value of the kept attributes, as checkWritable() wants them.
void checkKeptWritable(const GraphData& graph) {
  for (const KeptAttribute& attribute : graph.keptAttributes) {
    const bool node = attribute.of == KeptAttribute::Of::Node;
    // The quote after the name is left open here; each message below closes it with its own
    // ending.
    const std::string what = std::string(node ? "node" : "edge") + " attribute '" + attribute.name;
    checkWritable(attribute.name, what + "' name");
    // A fill is only written when hasFill is set, so only then can it spoil the document.
    if (attribute.hasFill) checkWritable(attribute.fill, what + "' default");
    for (std::size_t i = 0; i < attribute.values.size(); ++i)
      checkWritable(attribute.values.textAt(i), what + "' value of " + (node ? "node " : "edge ") +
                                                    std::to_string(attribute.values.indexAt(i)));
  }
}

// Checks that throw come before the Output exists, so input they refuse leaves the stream
// untouched. A null flags or values pointer means that part is left out.
void write(std::ostream& out, const GraphData& graph, const GraphAnswer& answer) {
  const std::string_view flagName = answer.edgeFlagName;
  const std::vector<bool>* flags = answer.edgeFlags;
  const std::string_view valueName = answer.nodeValueName;
  const std::vector<std::uint8_t>* values = answer.nodeValues;
  const std::size_t edgeCount = graph.edges.size();
  checkEdgeValuesFit(graph, answer);
  checkKeptFit(graph, answer, true);
  checkKeptWritable(graph);
  for (const EdgeAttribute& attribute : graph.edgeAttributes)
    checkWritable(attribute.name, "edge attribute name");
  if (flags != nullptr) checkWritable(flagName, "edge flag name");
  if (values != nullptr) {
    checkWritable(valueName, "node value name");
    // The node loop indexes the values by node without a bounds check and relies on this equality.
    if (values->size() != graph.nodeLabels.size()) {
      throw std::invalid_argument("node values are " + std::to_string(values->size()) + " for " +
                                  std::to_string(graph.nodeLabels.size()) + " nodes");
    }
    // Refused even when the labels turn out to be unique and no label key is declared.
    if (valueName == "label") {
      throw std::invalid_argument("node value '" + std::string(valueName) +
                                  "' has the name of the labels");
    }
  }
  // The views point into graph.nodeLabels, which stays unchanged here, so no label is copied.
  std::unordered_set<std::string_view> seen;
  bool labelsRepeat = false;
  for (std::size_t i = 0; i < graph.nodeLabels.size(); ++i) {
    checkWritable(graph.nodeLabels[i], "label of node " + std::to_string(i));
    // Labels serve as node ids only while they are unique. For "a", "b", "a" the third insert
    // fails, so the ids become n0, n1, n2 and the labels move into data elements.
    if (!seen.insert(graph.nodeLabels[i]).second) labelsRepeat = true;
  }
  seen.clear();
  // Endpoints index nodeLabels when edges are written; with 3 nodes only 0 to 2 pass.
  for (const auto& [u, v] : graph.edges) {
    if (u >= graph.nodeLabels.size() || v >= graph.nodeLabels.size()) {
      throw std::invalid_argument("an edge names a node that does not exist");
    }
  }

  Output o(out);
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\"\n"
       "         xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
       "         xsi:schemaLocation=\"http://graphml.graphdrawing.org/xmlns "
       "http://graphml.graphdrawing.org/xmlns/1.0/graphml.xsd\">\n";
  if (labelsRepeat) {
    o << "  <key id=\"label\" for=\"node\" attr.name=\"label\" attr.type=\"string\"/>\n";
  }
  // Remembers which attributes were declared int or long, so the edge loop spells their values to
  // match.
  std::vector<bool> integral(graph.edgeAttributes.size());
  for (std::size_t a = 0; a < graph.edgeAttributes.size(); ++a) {
    const ValueType type = writtenType(graph.edgeAttributes[a]);
    integral[a] = type == ValueType::Int || type == ValueType::Long;
    o << "  <key id=\"k" << std::to_string(a) << "\" for=\"edge\" attr.name=\"";
    o.escaped(graph.edgeAttributes[a].name) << "\" attr.type=\"" << typeName(type) << "\"/>\n";
  }
  // Kept attributes: t0, t1, ... in their order, nodes' and edges' alike.
  KeptCursors keptNodes(graph.keptAttributes, KeptAttribute::Of::Node);
  KeptCursors keptEdges(graph.keptAttributes, KeptAttribute::Of::Edge);
  // These lists are indexed by position among the node or edge attributes alone, while ids count
  // across both. Kept attributes for node, edge, node give t0 and t2 here and t1 in the edge list.
  std::vector<std::string> keptNodeKeys;
  std::vector<std::string> keptEdgeKeys;
  for (std::size_t k = 0; k < graph.keptAttributes.size(); ++k) {
    const KeptAttribute& attribute = graph.keptAttributes[k];
    const bool node = attribute.of == KeptAttribute::Of::Node;
    const std::string id = "t" + std::to_string(k);
    (node ? keptNodeKeys : keptEdgeKeys).push_back(id);
    o << "  <key id=\"" << id << "\" for=\"" << (node ? "node" : "edge") << "\" attr.name=\"";
    o.escaped(attribute.name) << "\" attr.type=\"" << typeName(attribute.type) << "\"";
    // Without a fill the key closes itself; an empty fill still gets a default element.
    if (!attribute.hasFill) {
      o << "/>\n";
      continue;
    }
    o << "><default>";
    o.escaped(attribute.fill) << "</default></key>\n";
  }
  // Takes the number after the last edge attribute: with k0 and k1 in use, the flag is k2.
  const std::string flagKey = "k" + std::to_string(graph.edgeAttributes.size());
  if (flags != nullptr) {
    o << "  <key id=\"" << flagKey << "\" for=\"edge\" attr.name=\"";
    o.escaped(flagName) << "\" attr.type=\"boolean\"><default>false</default></key>\n";
  }
  if (values != nullptr) {
    o << "  <key id=\"v0\" for=\"node\" attr.name=\"";
    o.escaped(valueName) << "\" attr.type=\"int\"/>\n";
  }
  o << "  <graph id=\"G\" edgedefault=\"" << (graph.directed ? "directed" : "undirected")
    << "\">\n";

  // Used for nodes and for both ends of an edge, so references match the declared ids under either
  // scheme. Returning the Output lets callers go on chaining.
  const auto nodeId = [&](std::uint32_t node) -> Output& {
    if (labelsRepeat) return o << "n" << std::to_string(node);
    return o.escaped(graph.nodeLabels[node]);
  };
  for (std::uint32_t node = 0; node < graph.nodeLabels.size(); ++node, keptNodes.next()) {
    o << "    <node id=\"";
    nodeId(node) << "\"";
    bool open = false;
    // Ends the node's start tag before its first data element only; the caller writes the value
    // and the closing data tag.
    const auto data = [&](std::string_view key) {
      if (!open) o << ">";
      open = true;
      o << "<data key=\"" << key << "\">";
    };
    if (labelsRepeat) {
      data("label");
      o.escaped(graph.nodeLabels[node]) << "</data>";
    }
    if (values != nullptr) {
      data("v0");
      o << std::to_string((*values)[node]) << "</data>";
    }
    std::string_view text;
    for (std::size_t k = 0; k < keptNodes.size(); ++k) {
      // A node without its own value gets no element, which leaves the key's default, if there is
      // one, to stand for it.
      if (!keptNodes.own(k, text)) continue;
      data(keptNodeKeys[k]);
      o.escaped(text) << "</data>";
    }
    // A node that got no data still has its start tag unfinished and closes as an empty element.
    o << (open ? "</node>\n" : "/>\n");
  }
  AttributeCursors cursors(graph.edgeAttributes);
  for (std::size_t e = 0; e < edgeCount; ++e, cursors.next(), keptEdges.next()) {
    o << "    <edge id=\"e" << std::to_string(e) << "\" source=\"";
    nodeId(graph.edges[e].first) << "\" target=\"";
    nodeId(graph.edges[e].second) << "\"";
    bool open = false;
    for (std::size_t a = 0; a < graph.edgeAttributes.size(); ++a) {
      const double value = cursors.value(a);
      // NaN marks an edge without a value for this attribute, so nothing is written for it.
      if (std::isnan(value)) continue;
      if (!open) o << ">";
      open = true;
      o << "<data key=\"k" << std::to_string(a) << "\">"
        << (integral[a] ? integerText(value) : xmlNumber(value)) << "</data>";
    }
    std::string_view text;
    for (std::size_t k = 0; k < keptEdges.size(); ++k) {
      if (!keptEdges.own(k, text)) continue;
      if (!open) o << ">";
      open = true;
      o << "<data key=\"" << keptEdgeKeys[k] << "\">";
      o.escaped(text) << "</data>";
    }
    // On every edge, false too: not every reader applies a key's default.
    if (flags != nullptr) {
      if (!open) o << ">";
      open = true;
      o << "<data key=\"" << flagKey << "\">" << ((*flags)[e] ? "true" : "false") << "</data>";
    }
    o << (open ? "</edge>\n" : "/>\n");
  }
  o << "  </graph>\n</graphml>\n";
  // Hands over the text still below the threshold; without it the end of the document, or all of a
  // small one, would be lost.
  o.flush();
}

}  // namespace

void writeGraphML(std::ostream& out, const GraphData& graph) {
  write(out, graph, GraphAnswer{});
}

void writeGraphML(std::ostream& out, const GraphData& graph, std::string_view flagName,
                  const std::vector<bool>& flags) {
  GraphAnswer answer;
  answer.edgeFlagName = std::string(flagName);
  // Only the address is kept, which is enough because the caller's vector outlives this call.
  answer.edgeFlags = &flags;
  write(out, graph, answer);
}

void writeGraphML(std::ostream& out, const GraphData& graph, const GraphAnswer& answer) {
  write(out, graph, answer);
}

}  // namespace kestrin::io
