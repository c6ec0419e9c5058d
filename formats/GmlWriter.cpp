#include <kestrin/io/GmlWriter.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "AttributeCursors.h"
#include "Numbers.h"
#include "TextCheck.h"
#include "WriterSupport.h"

namespace kestrin::io {
namespace {

// A GML key starts with a letter and goes on with letters and digits (and '_', which tools take).
bool isKey(std::string_view name) {
  if (name.empty()) return false;
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!letter(name[0])) return false;
  for (const char c : name) {
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  return true;
}

// The keys a writer uses itself: of nodes, of edges, or both ("id" and "label" on edges too,
// for numeric attributes, which the reader never makes of a label).
enum class KeysOf { Nodes, Edges, Both };

void checkKey(std::string_view name, const std::string& what, KeysOf of = KeysOf::Both) {
  if (!isKey(name))
    throw std::invalid_argument(what + " '" + std::string(name) + "' is not a gml key");
  const bool nodeKey = name == "id" || name == "label" || name == "name";
  const bool edgeKey = name == "source" || name == "target";
  const bool reserved = of == KeysOf::Nodes   ? nodeKey
                        : of == KeysOf::Edges ? edgeKey
                                              : edgeKey || name == "id" || name == "label";
  if (reserved)
    throw std::invalid_argument(what + " '" + std::string(name) + "' is a key gml itself uses");
}

// A GML number as the lexer reads one: digits, '.', signs and exponents, and a real double.
bool isGmlNumber(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E'))
      return false;
  }
  double ignored;
  return parseDouble(text, ignored) == NumberStatus::Ok;
}

std::string_view trimmedText(std::string_view text) noexcept {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// A quoted GML string in 7-bit ASCII: what is not printable ASCII, and '\\', goes as a character
// reference.
void appendString(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // A backslash too, which readers take to start an escape ("\n").
    if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '&' && byte != '\\') {
      out += static_cast<char>(byte);
      ++i;
      continue;
    }
    if (byte == '"') {
      out += "&quot;";
      ++i;
      continue;
    }
    if (byte == '&') {
      out += "&amp;";
      ++i;
      continue;
    }
    // The code point of the UTF-8 sequence at i (the text was checked to be UTF-8).
    std::uint32_t code = byte;
    std::size_t length = 1;
    if (byte >= 0xF0) {
      code = byte & 0x07u, length = 4;
    } else if (byte >= 0xE0) {
      code = byte & 0x0Fu, length = 3;
    } else if (byte >= 0xC0) {
      code = byte & 0x1Fu, length = 2;
    }
    for (std::size_t k = 1; k < length; ++k)
      code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    out += "&#" + std::to_string(code) + ";";
    i += length;
  }
  out += '"';
}

// `number` as a GML real: a real has a '.' in its mantissa, and a reader takes "2" for an
// integer and the "1" of "1e+300" for one too (networkx does), so ".0" goes in where it lacks one.
std::string realText(std::string_view number) {
  std::string text(number);
  if (text.find('.') == std::string::npos) {
    const std::size_t exponent = text.find_first_of("eE");
    text.insert(exponent == std::string::npos ? text.size() : exponent, ".0");
  }
  return text;
}

std::string gmlReal(double value) {
  if (std::isinf(value)) return value > 0 ? "+INF" : "-INF";
  return realText(formatNumber(value));
}

using Renamed = std::unordered_map<std::string, std::string>;

// The key a name is written under (renamed maps the names that are no keys).
const std::string& keyOf(const std::string& name, const Renamed& renamed) {
  if (renamed.empty()) return name;
  const auto found = renamed.find(name);
  return found == renamed.end() ? name : found->second;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> gmlKeys(const GraphData& graph) {
  std::vector<std::string> names;
  for (const EdgeAttribute& attribute : graph.edgeAttributes) names.push_back(attribute.name);
  for (const KeptAttribute& attribute : graph.keptAttributes) names.push_back(attribute.name);
  std::vector<std::pair<std::string, std::string>> renamed;
  const auto taken = [&](const std::string& key) {
    return std::find(names.begin(), names.end(), key) != names.end() ||
           std::any_of(renamed.begin(), renamed.end(),
                       [&](const auto& pair) { return pair.second == key; });
  };
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    if (isKey(name) || std::any_of(renamed.begin(), renamed.end(),
                                   [&](const auto& pair) { return pair.first == name; }))
      continue;
    std::string key;
    for (const char c : name) {
      const bool keeps = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      key += keeps ? c : '_';
    }
    if (key.empty() || !((key[0] >= 'a' && key[0] <= 'z') || (key[0] >= 'A' && key[0] <= 'Z')))
      key.insert(0, "x");
    const std::string base = key;
    for (unsigned n = 2; taken(key); ++n) key = base + std::to_string(n);
    renamed.emplace_back(name, key);
  }
  return renamed;
}

void writeGml(std::ostream& out, const GraphData& graph, const GraphAnswer& answer) {
  Renamed renamed;
  for (auto& [name, key] : gmlKeys(graph)) renamed.emplace(std::move(name), std::move(key));
  const std::size_t edgeCount = graph.edges.size();
  checkEdgeValuesFit(graph, answer);
  for (const EdgeAttribute& attribute : graph.edgeAttributes)
    checkKey(keyOf(attribute.name, renamed), "edge attribute");
  if (answer.edgeFlags != nullptr) checkKey(answer.edgeFlagName, "edge flag");
  if (answer.nodeValues != nullptr) {
    checkKey(answer.nodeValueName, "node value");
    if (answer.nodeValues->size() != graph.nodeLabels.size())
      throw std::invalid_argument("node values are " + std::to_string(answer.nodeValues->size()) +
                                  " for " + std::to_string(graph.nodeLabels.size()) + " nodes");
  }
  for (std::size_t i = 0; i < graph.nodeLabels.size(); ++i) {
    if (findInvalidText(graph.nodeLabels[i]) != std::string_view::npos)
      throw std::invalid_argument("label of node " + std::to_string(i) + " is not valid utf-8");
  }
  checkKeptFit(graph, answer, true);
  checkEdgeNamesUnique(graph, "gml");
  for (const KeptAttribute& attribute : graph.keptAttributes) {
    const bool node = attribute.of == KeptAttribute::Of::Node;
    checkKey(keyOf(attribute.name, renamed), node ? "node attribute" : "edge attribute",
             node ? KeysOf::Nodes : KeysOf::Edges);
    const auto checkText = [&](std::string_view text, std::size_t index) {
      if (findInvalidText(text) != std::string_view::npos)
        throw std::invalid_argument(std::string(node ? "node" : "edge") + " attribute '" +
                                    attribute.name + "' is not valid utf-8 on " +
                                    (node ? "node " : "edge ") + std::to_string(index));
      // A quoted number on an edge is read as that number.
      // An edge's label is text to the reader whatever it holds.
      if (!node && attribute.name != "label") checkTextReadsAsText(attribute, text, index, "gml");
    };
    if (attribute.hasFill) checkText(attribute.fill, 0);
    for (std::size_t i = 0; i < attribute.values.size(); ++i)
      checkText(attribute.values.textAt(i), attribute.values.indexAt(i));
  }
  // An integer attribute is written as integers while it holds only integers.
  std::vector<bool> integral(graph.edgeAttributes.size());
  for (std::size_t a = 0; a < graph.edgeAttributes.size(); ++a) {
    const ValueType type = graph.edgeAttributes[a].type;
    integral[a] = (type == ValueType::Int || type == ValueType::Long) &&
                  holdsIntegers(graph.edgeAttributes[a]);
  }
  // A kept value of a number type is written as a number when it is one, as text otherwise.
  const auto appendKept = [&renamed](std::string& text, const KeptAttribute& attribute,
                                     std::string_view value) {
    const bool real = attribute.type == ValueType::Float || attribute.type == ValueType::Double;
    const bool number =
        real || attribute.type == ValueType::Int || attribute.type == ValueType::Long;
    text += "    " + keyOf(attribute.name, renamed) + " ";
    const std::string_view trimmed = trimmedText(value);
    double parsed;
    if (number && isGmlNumber(trimmed))
      text.append(real ? realText(trimmed) : std::string(trimmed));
    else if (real && parseDouble(trimmed, parsed) == NumberStatus::Ok)
      text.append(std::isnan(parsed) ? "NAN" : gmlReal(parsed));  // "inf", "NaN" as GML has them
    else
      appendString(text, value);
    text += '\n';
  };
  for (const auto& [u, v] : graph.edges) {
    if (u >= graph.nodeLabels.size() || v >= graph.nodeLabels.size())
      throw std::invalid_argument("an edge names a node that does not exist");
  }

  std::string text;
  const auto flush = [&](bool always) {
    if (!always && text.size() < (std::size_t{1} << 16)) return;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    text.clear();
  };
  text += "graph [\n  directed ";
  text += graph.directed ? "1\n" : "0\n";
  KeptCursors keptNodes(graph.keptAttributes, KeptAttribute::Of::Node);
  KeptCursors keptEdges(graph.keptAttributes, KeptAttribute::Of::Edge);
  std::string_view kept;
  for (std::size_t node = 0; node < graph.nodeLabels.size(); ++node, keptNodes.next()) {
    text += "  node [\n    id " + std::to_string(node) + "\n    label ";
    appendString(text, graph.nodeLabels[node]);
    text += '\n';
    if (answer.nodeValues != nullptr)
      text +=
          "    " + answer.nodeValueName + " " + std::to_string((*answer.nodeValues)[node]) + "\n";
    for (std::size_t k = 0; k < keptNodes.size(); ++k)
      if (keptNodes.value(k, kept)) appendKept(text, keptNodes.attribute(k), kept);
    text += "  ]\n";
    flush(false);
  }
  AttributeCursors cursors(graph.edgeAttributes);
  for (std::size_t e = 0; e < edgeCount; ++e, cursors.next(), keptEdges.next()) {
    text += "  edge [\n    source " + std::to_string(graph.edges[e].first) + "\n    target " +
            std::to_string(graph.edges[e].second) + "\n";
    for (std::size_t a = 0; a < graph.edgeAttributes.size(); ++a) {
      const double value = cursors.value(a);
      if (std::isnan(value)) continue;
      text += "    " + keyOf(graph.edgeAttributes[a].name, renamed) + " " +
              (integral[a] ? integerText(value) : gmlReal(value)) + "\n";
    }
    for (std::size_t k = 0; k < keptEdges.size(); ++k) {
      // "" is no value to the reader, so it is left out as it would be read.
      if (!keptEdges.value(k, kept)) continue;
      if (kept.empty() && keptEdges.attribute(k).name != "label") continue;
      appendKept(text, keptEdges.attribute(k), kept);
    }
    if (answer.edgeFlags != nullptr)
      text += "    " + answer.edgeFlagName + ((*answer.edgeFlags)[e] ? " 1\n" : " 0\n");
    text += "  ]\n";
    flush(false);
  }
  text += "]\n";
  flush(true);
}

}  // namespace kestrin::io
