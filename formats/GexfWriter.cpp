#include <kestrin/io/GexfWriter.h>

#include <cmath>
#include <stdexcept>
#include <string>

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

// A numeric edge attribute's GEXF type.
const char* numberType(bool integral) noexcept { return integral ? "long" : "double"; }

// A kept attribute's: its values are text as the file wrote them, so only booleans keep a type.
const char* keptType(ValueType type) noexcept {
  return type == ValueType::Boolean ? "boolean" : "string";
}

}  // namespace

void writeGexf(std::ostream& out, const GraphData& graph, const GraphAnswer& answer) {
  checkEdgeValuesFit(graph, answer);
  checkKeptFit(graph, answer, true);
  checkEdgeNamesUnique(graph, "gexf");
  if (answer.nodeValues != nullptr && answer.nodeValues->size() != graph.nodeLabels.size())
    throw std::invalid_argument("node values are " + std::to_string(answer.nodeValues->size()) +
                                " for " + std::to_string(graph.nodeLabels.size()) + " nodes");
  for (std::size_t i = 0; i < graph.nodeLabels.size(); ++i)
    checkWritable(graph.nodeLabels[i], "label of node " + std::to_string(i));
  for (const auto& [u, v] : graph.edges)
    if (u >= graph.nodeLabels.size() || v >= graph.nodeLabels.size())
      throw std::invalid_argument("an edge names a node that does not exist");
  for (const KeptAttribute& attribute : graph.keptAttributes) {
    checkWritable(attribute.name, "attribute name '" + attribute.name + "'");
    if (attribute.hasFill) checkWritable(attribute.fill, "default of '" + attribute.name + "'");
    for (std::size_t i = 0; i < attribute.values.size(); ++i)
      checkWritable(attribute.values.textAt(i), "a value of '" + attribute.name + "'");
  }
  for (const EdgeAttribute& attribute : graph.edgeAttributes)
    checkWritable(attribute.name, "attribute name '" + attribute.name + "'");

  // The edge attribute "weight" is each edge's own weight in GEXF; the others are declared.
  std::size_t weight = graph.edgeAttributes.size();
  std::vector<bool> integral(graph.edgeAttributes.size());
  for (std::size_t a = 0; a < graph.edgeAttributes.size(); ++a) {
    const EdgeAttribute& attribute = graph.edgeAttributes[a];
    if (attribute.name == "weight") weight = a;
    integral[a] = (attribute.type == ValueType::Int || attribute.type == ValueType::Long) &&
                  holdsIntegers(attribute);
  }

  Output o(out);
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       "<gexf xmlns=\"http://gexf.net/1.3\" version=\"1.3\">\n"
       "  <graph defaultedgetype=\""
    << (graph.directed ? "directed" : "undirected") << "\" mode=\"static\">\n";
  // Ids: "e" + index for numeric edge attributes, "n" + index (in keptAttributes) for kept node
  // attributes, "k" + index for kept edge ones, "answer" for the answer's. The kept ones in the
  // order KeptCursors gives them, which is theirs in keptAttributes.
  const auto declareKept = [&](KeptAttribute::Of of, char prefix) {
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < graph.keptAttributes.size(); ++i) {
      const KeptAttribute& attribute = graph.keptAttributes[i];
      if (attribute.of != of) continue;
      ids.push_back(prefix + std::to_string(i));
      o << "      <attribute id=\"" << ids.back() << "\" title=\"";
      o.escaped(attribute.name) << "\" type=\"" << keptType(attribute.type) << "\"";
      if (!attribute.hasFill) {
        o << "/>\n";
        continue;
      }
      o << "><default>";
      o.escaped(attribute.fill) << "</default></attribute>\n";
    }
    return ids;
  };
  o << "    <attributes class=\"node\">\n";
  const std::vector<std::string> nodeIds = declareKept(KeptAttribute::Of::Node, 'n');
  if (answer.nodeValues != nullptr) {
    o << "      <attribute id=\"answer\" title=\"";
    o.escaped(answer.nodeValueName) << "\" type=\"integer\"/>\n";
  }
  o << "    </attributes>\n    <attributes class=\"edge\">\n";
  for (std::size_t a = 0; a < graph.edgeAttributes.size(); ++a) {
    if (a == weight) continue;
    o << "      <attribute id=\"e" << std::to_string(a) << "\" title=\"";
    o.escaped(graph.edgeAttributes[a].name)
        << "\" type=\"" << numberType(integral[a]) << "\"/>\n";
  }
  const std::vector<std::string> edgeIds = declareKept(KeptAttribute::Of::Edge, 'k');
  if (answer.edgeFlags != nullptr) {
    o << "      <attribute id=\"answer\" title=\"";
    o.escaped(answer.edgeFlagName) << "\" type=\"boolean\"><default>false</default></attribute>\n";
  }
  o << "    </attributes>\n    <nodes>\n";

  // The kept values a node or edge holds of its own; defaults stand for the others.
  KeptCursors keptNodes(graph.keptAttributes, KeptAttribute::Of::Node);
  KeptCursors keptEdges(graph.keptAttributes, KeptAttribute::Of::Edge);
  std::string_view text;
  for (std::size_t node = 0; node < graph.nodeLabels.size(); ++node, keptNodes.next()) {
    o << "      <node id=\"" << std::to_string(node) << "\" label=\"";
    o.escaped(graph.nodeLabels[node]) << "\"";
    bool values = answer.nodeValues != nullptr;
    for (std::size_t a = 0; a < keptNodes.size() && !values; ++a) values = keptNodes.own(a, text);
    if (!values) {
      o << "/>\n";
      continue;
    }
    o << "><attvalues>";
    if (answer.nodeValues != nullptr)
      o << "<attvalue for=\"answer\" value=\"" << std::to_string((*answer.nodeValues)[node])
        << "\"/>";
    for (std::size_t a = 0; a < keptNodes.size(); ++a) {
      if (!keptNodes.own(a, text)) continue;
      o << "<attvalue for=\"" << nodeIds[a] << "\" value=\"";
      o.escaped(text) << "\"/>";
    }
    o << "</attvalues></node>\n";
  }
  o << "    </nodes>\n    <edges>\n";
  AttributeCursors cursors(graph.edgeAttributes);
  for (std::size_t e = 0; e < graph.edges.size(); ++e, cursors.next(), keptEdges.next()) {
    o << "      <edge id=\"" << std::to_string(e) << "\" source=\""
      << std::to_string(graph.edges[e].first) << "\" target=\""
      << std::to_string(graph.edges[e].second) << "\"";
    if (weight < graph.edgeAttributes.size() && !std::isnan(cursors.value(weight)))
      o << " weight=\"" << xmlNumber(cursors.value(weight)) << "\"";
    o << "><attvalues>";
    for (std::size_t a = 0; a < graph.edgeAttributes.size(); ++a) {
      const double value = cursors.value(a);
      if (a == weight || std::isnan(value)) continue;
      o << "<attvalue for=\"e" << std::to_string(a) << "\" value=\""
        << (integral[a] ? integerText(value) : xmlNumber(value)) << "\"/>";
    }
    for (std::size_t a = 0; a < keptEdges.size(); ++a) {
      if (!keptEdges.own(a, text)) continue;
      o << "<attvalue for=\"" << edgeIds[a] << "\" value=\"";
      o.escaped(text) << "\"/>";
    }
    if (answer.edgeFlags != nullptr)
      o << "<attvalue for=\"answer\" value=\"" << ((*answer.edgeFlags)[e] ? "true" : "false")
        << "\"/>";
    o << "</attvalues></edge>\n";
  }
  o << "    </edges>\n  </graph>\n</gexf>\n";
  o.flush();
}

void writePajek(std::ostream& out, const GraphData& graph) {
  for (std::size_t i = 0; i < graph.nodeLabels.size(); ++i) {
    const std::string& label = graph.nodeLabels[i];
    if (findInvalidText(label) != std::string_view::npos)
      throw std::invalid_argument("label of node " + std::to_string(i) + " is not valid utf-8");
    if (label.find_first_of("\"\n\r") != std::string::npos)
      throw std::invalid_argument("label of node " + std::to_string(i) +
                                  " holds a '\"' or a line break, which pajek cannot quote");
  }
  for (const auto& [u, v] : graph.edges)
    if (u >= graph.nodeLabels.size() || v >= graph.nodeLabels.size())
      throw std::invalid_argument("an edge names a node that does not exist");
  const EdgeAttribute* weight = graph.findAttribute("weight");
  if (weight != nullptr && weight->values.size() != graph.edges.size())
    throw std::invalid_argument("edge attribute 'weight' has " +
                                std::to_string(weight->values.size()) + " values for " +
                                std::to_string(graph.edges.size()) + " edges");
  std::string text = "*Vertices " + std::to_string(graph.nodeLabels.size()) + "\n";
  const auto flush = [&](bool always) {
    if (!always && text.size() < (std::size_t{1} << 16)) return;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    text.clear();
  };
  for (std::size_t i = 0; i < graph.nodeLabels.size(); ++i) {
    text += std::to_string(i + 1) + " \"" + graph.nodeLabels[i] + "\"\n";
    flush(false);
  }
  text += graph.directed ? "*Arcs\n" : "*Edges\n";
  const std::vector<double> weights = weight != nullptr ? weight->values.toVector()
                                                       : std::vector<double>();
  for (std::size_t e = 0; e < graph.edges.size(); ++e) {
    text += std::to_string(graph.edges[e].first + 1) + " " +
            std::to_string(graph.edges[e].second + 1);
    if (!weights.empty() && !std::isnan(weights[e])) text += " " + formatNumber(weights[e]);
    text += '\n';
    flush(false);
  }
  flush(true);
}

}  // namespace kestrin::io
