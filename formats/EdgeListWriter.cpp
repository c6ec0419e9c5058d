#include <kestrin/io/EdgeListWriter.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "AttributeCursors.h"
#include "Numbers.h"
#include "TextCheck.h"
#include "WriterSupport.h"

namespace kestrin::io {
namespace {

class FieldWriter {
 public:
  explicit FieldWriter(EdgeListDialect dialect)
      : dialect_(dialect),
        separator_(dialect == EdgeListDialect::Tsv   ? '\t'
                   : dialect == EdgeListDialect::Csv ? ','
                                                     : ' ') {}

  // Appends one field, quoted where the dialect can and must; what describes it for messages.
  void field(std::string& out, std::string_view text, bool first, const char* what) const {
    if (!first) out += separator_;
    if (dialect_ == EdgeListDialect::Plain) {
      if (const char* reason = notBare(text))
        throw std::invalid_argument(std::string(what) + " '" + std::string(text) +
                                    "' cannot be written in a plain edge list (" + reason +
                                    "); write .csv instead");
      out.append(text);
      return;
    }
    // The readers take a line for a row, quotes or not: a value over two lines would not read
    // back.
    if (text.find_first_of("\r\n") != std::string_view::npos)
      throw std::invalid_argument(std::string(what) + " " + quoted(text) +
                                  " holds a line break, which csv and tsv rows cannot hold here; "
                                  "write .graphml or .gml instead");
    if (!needsQuotes(text)) {
      out.append(text);
      return;
    }
    out += '"';
    for (const char c : text) {
      out += c;
      if (c == '"') out += '"';
    }
    out += '"';
  }

 private:
  // Why a plain edge list cannot hold the text bare, or nullptr when it can: it splits at blanks
  // and commas and takes '#' and '%' to start a comment.
  static const char* notBare(std::string_view text) {
    if (text.empty()) return "it is empty";
    if (text[0] == '#') return "it starts with '#', which starts a comment there";
    if (text[0] == '%') return "it starts with '%', which starts a comment there";
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte == ' ' || byte == '\t') return "it holds a blank";
      if (byte < 0x20 || byte == 0x7F) return "it holds a control character";
      if (c == ',') return "it holds a comma";
      if (c == '"') return "it holds a quote";
    }
    return nullptr;
  }

  // Besides separators and quotes, a space at either end needs quoting because FieldSplitter drops
  // blanks around an unquoted field.
  bool needsQuotes(std::string_view text) const {
    if (text.empty() || text[0] == '#' || text[0] == '%') return true;
    for (const char c : text) {
      if (c == separator_ || c == '"') return true;
    }
    return text.front() == ' ' || text.back() == ' ';
  }

  EdgeListDialect dialect_;
  char separator_;
};

}  // namespace

void writeEdgeList(std::ostream& out, const GraphData& graph, const GraphAnswer& answer,
                   EdgeListDialect dialect) {
  const std::size_t edgeCount = graph.edges.size();
  checkEdgeValuesFit(graph, answer);
  // Both ends are checked here because the row loop indexes nodeLabels with them unchecked.
  for (const auto& [u, v] : graph.edges) {
    if (u >= graph.nodeLabels.size() || v >= graph.nodeLabels.size())
      throw std::invalid_argument("an edge names a node that does not exist");
  }
  // Labels are checked once per node, however many edges repeat them in the rows.
  for (std::size_t i = 0; i < graph.nodeLabels.size(); ++i) {
    if (findInvalidText(graph.nodeLabels[i]) != std::string_view::npos)
      throw std::invalid_argument("label of node " + std::to_string(i) + " is not valid utf-8");
  }

  const char* const format = dialect == EdgeListDialect::Plain ? "an edge list"
                             : dialect == EdgeListDialect::Csv ? "csv"
                                                               : "tsv";
  checkKeptFit(graph, answer, false);
  checkEdgeNamesUnique(graph, format);
  // Decided once per column: integerText is used only if the type is Int or Long and holdsIntegers
  // also accepts the column. Otherwise values go through formatNumber.
  std::vector<bool> integral(graph.edgeAttributes.size());
  for (std::size_t a = 0; a < graph.edgeAttributes.size(); ++a) {
    const ValueType type = graph.edgeAttributes[a].type;
    integral[a] = (type == ValueType::Int || type == ValueType::Long) &&
                  holdsIntegers(graph.edgeAttributes[a]);
  }
  KeptCursors kept(graph.keptAttributes, KeptAttribute::Of::Edge);

  const FieldWriter writer(dialect);
  std::string text;
  // Column names obey the same rules as values, so a plain edge list refuses an attribute named
  // "edge weight".
  writer.field(text, "source", true, "column");
  writer.field(text, "target", false, "column");
  for (const EdgeAttribute& attribute : graph.edgeAttributes)
    writer.field(text, attribute.name, false, "column");
  for (std::size_t k = 0; k < kept.size(); ++k)
    writer.field(text, kept.attribute(k).name, false, "column");
  if (answer.edgeFlags != nullptr) writer.field(text, answer.edgeFlagName, false, "column");
  text += '\n';
  AttributeCursors cursors(graph.edgeAttributes);
  // Both cursor sets must advance exactly once per edge, or values would land in the rows of other
  // edges.
  for (std::size_t e = 0; e < edgeCount; ++e, cursors.next(), kept.next()) {
    writer.field(text, graph.nodeLabels[graph.edges[e].first], true, "label");
    writer.field(text, graph.nodeLabels[graph.edges[e].second], false, "label");
    for (std::size_t a = 0; a < graph.edgeAttributes.size(); ++a) {
      const EdgeAttribute& attribute = graph.edgeAttributes[a];
      const double value = cursors.value(a);
      // NaN marks a missing value. It is tested before any number is formatted, so it never
      // reaches integerText or formatNumber.
      if (dialect == EdgeListDialect::Plain && std::isnan(value))
        throw std::invalid_argument("edge " + std::to_string(e) + " has no value for '" +
                                    attribute.name +
                                    "', which a plain edge list cannot leave empty");
      writer.field(text,
                   std::isnan(value) ? std::string()
                   : integral[a]     ? integerText(value)
                                     : formatNumber(value),
                   false, "value");
    }
    for (std::size_t k = 0; k < kept.size(); ++k) {
      std::string_view value;
      const KeptAttribute& attribute = kept.attribute(k);
      // An edge without this attribute is treated like one whose value is empty.
      if (!kept.value(k, value)) value = {};
      if (value.empty() && dialect == EdgeListDialect::Plain)
        throw std::invalid_argument("edge " + std::to_string(e) + " has no value for '" +
                                    attribute.name +
                                    "', which a plain edge list cannot leave empty");
      if (findInvalidText(value) != std::string_view::npos)
        throw std::invalid_argument("edge attribute '" + attribute.name +
                                    "' is not valid utf-8 on edge " + std::to_string(e));
      checkTextReadsAsText(attribute, value, e, format);
      writer.field(text, value, false, "value");
    }
    if (answer.edgeFlags != nullptr)
      writer.field(text, (*answer.edgeFlags)[e] ? "1" : "0", false, "value");
    text += '\n';
    // Flushing at 65536 bytes, only between rows, bounds the memory used to about one chunk plus
    // one row.
    if (text.size() >= (std::size_t{1} << 16)) {
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      text.clear();
    }
  }
  // Writes what is left below the threshold; for a graph without edges that is just the header
  // row.
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace kestrin::io
