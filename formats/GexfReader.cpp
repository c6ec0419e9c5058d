#include <kestrin/io/GexfReader.h>

#include <expat.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <exception>
#include <new>
#include <optional>
#include <vector>

#include <kestrin/io/LabelInterner.h>
#include <kestrin/io/LineReader.h>

#include "Numbers.h"
#include "ReaderSupport.h"
#include "XmlInput.h"

namespace kestrin::io {

namespace {

constexpr XML_Char NAMESPACE_SEPARATOR = ' ';

enum class Element { Gexf, Graph, Attributes, Attribute, Default, Nodes, Node, Edges, Edge,
                     AttValues, Ignored };

using xml::findAttribute;
using xml::isIntegerLiteral;
using xml::Position;

// A declared attribute: of nodes (kept as text) or of edges (a numeric attribute or text).
struct Declared {
  bool onNodes = false;
  bool numeric = false;
  std::size_t index = 0;  // numeric: in edgeAttributes; otherwise in keptAttributes
  bool integral = false;
};

// GEXF's namespaces: "http://www.gexf.net/1.2draft", "http://gexf.net/1.3", and none at all.
bool isGexfNamespace(std::string_view space) noexcept {
  for (const std::string_view prefix : {"http://www.gexf.net/", "http://gexf.net/"}) {
    if (space.substr(0, prefix.size()) != prefix) continue;
    const std::string_view version = space.substr(prefix.size());
    // "1.2draft", "1.3": not the viz or other companions ("1.2draft/viz").
    return !version.empty() && version.find('/') == std::string_view::npos;
  }
  return space.empty();
}

class GexfParser {
 public:
  GexfParser(std::istream& in, std::string fileName, const ReadOptions& options)
      : in_(in), options_(options), parser_(XML_ParserCreateNS(nullptr, NAMESPACE_SEPARATOR)) {
    if (parser_ == nullptr) throw std::bad_alloc();
    graph_.fileName = std::move(fileName);
    graph_.format = GraphFormat::Gexf;
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &onStart, &onEnd);
    XML_SetCharacterDataHandler(parser_, &onText);
    XML_SetStartDoctypeDeclHandler(parser_, &onDoctype);
    XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
  }
  ~GexfParser() { XML_ParserFree(parser_); }
  GexfParser(const GexfParser&) = delete;
  GexfParser& operator=(const GexfParser&) = delete;

  GraphData run();

 private:
  static GexfParser& self(void* data) { return *static_cast<GexfParser*>(data); }
  static void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    GexfParser& p = self(data);
    p.guarded([&] { p.start(name, attributes); });
  }
  static void XMLCALL onEnd(void* data, const XML_Char*) {
    GexfParser& p = self(data);
    p.guarded([&] { p.end(); });
  }
  static void XMLCALL onText(void* data, const XML_Char* text, int length) {
    GexfParser& p = self(data);
    p.guarded([&] {
      if (!p.capturing_) return;
      if (p.text_.size() + static_cast<std::size_t>(length) > p.options_.maxLineLength)
        throw p.errorHere("value longer than " + std::to_string(p.options_.maxLineLength) +
                          " bytes");
      p.text_.append(text, static_cast<std::size_t>(length));
    });
  }
  // A GEXF file has no DTD: one would only bring entities, which are never read.
  static void XMLCALL onDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*,
                                int) {
    GexfParser& p = self(data);
    p.guarded([&] { throw p.errorHere("a DOCTYPE in a GEXF file is refused (GEXF has none)"); });
  }

  // As in the GraphML reader: an exception must not unwind through expat.
  template <typename Body>
  void guarded(Body&& body) noexcept {
    if (error_) return;
    try {
      progress_ = XML_GetCurrentByteIndex(parser_);
      body();
    } catch (...) {
      error_ = std::current_exception();
      XML_StopParser(parser_, XML_FALSE);
    }
  }

  Position here() const { return xml::positionOf(parser_); }
  ParseError errorAt(Position at, std::string message) const {
    return ParseError(graph_.fileName, at.line, at.column, std::move(message));
  }
  ParseError errorHere(std::string message) const { return errorAt(here(), std::move(message)); }

  void start(std::string_view name, const XML_Char** attributes);
  Element startIn(Element parent, std::string_view local, const XML_Char** attributes);
  void startGraph(const XML_Char** attributes);
  void startDeclaration(const XML_Char** attributes);
  void startNode(const XML_Char** attributes);
  void startEdge(const XML_Char** attributes);
  void startValue(const XML_Char** attributes);
  void end();
  std::uint32_t nodeIndex(std::string_view id);
  double number(const Declared& declared, std::string_view title, std::string_view text);
  void finish();

  std::istream& in_;
  const ReadOptions& options_;
  XML_Parser parser_;
  GraphData graph_;
  LabelInterner ids_;
  NodeDefinitions<Position> definitions_;
  std::vector<std::pair<std::uint32_t, std::string>> labels_;  // by node, as the file gives them
  LabelInterner declaredIds_[2];  // of edge and of node attributes
  std::vector<Declared> declared_[2];
  LabelInterner edgeAttributeNames_;  // numeric edge attributes, in edgeAttributes' order
  std::vector<Element> stack_;
  bool attributesOfNodes_ = false;  // the <attributes> being read
  std::size_t currentDeclared_ = 0;
  std::uint32_t currentNode_ = 0;
  bool inNode_ = false;  // the <attvalues> being read belongs to a node
  bool sawGraph_ = false;
  bool sawRoot_ = false;
  std::size_t weightIndex_ = 0;  // of "weight" in edgeAttributes, once an edge has one
  bool haveWeight_ = false;
  std::string text_;
  bool capturing_ = false;
  std::exception_ptr error_;
  XML_Index progress_ = 0;
};

void GexfParser::start(std::string_view name, const XML_Char** attributes) {
  if (stack_.size() >= options_.maxNesting)
    throw errorHere("elements nested deeper than " + std::to_string(options_.maxNesting));
  const std::size_t split = name.rfind(NAMESPACE_SEPARATOR);
  const std::string_view space =
      split == std::string_view::npos ? std::string_view() : name.substr(0, split);
  const std::string_view local = split == std::string_view::npos ? name : name.substr(split + 1);
  const bool ours = isGexfNamespace(space);
  Element kind = Element::Ignored;
  if (stack_.empty()) {
    if (local != "gexf") throw errorHere("root element is " + quoted(local) + ", not 'gexf'");
    if (!ours)
      throw errorHere("root element 'gexf' is in the namespace " + quoted(space) +
                      ", which is not GEXF's");
    sawRoot_ = true;
    kind = Element::Gexf;
  } else if (ours) {
    kind = startIn(stack_.back(), local, attributes);
  }
  stack_.push_back(kind);
}

Element GexfParser::startIn(Element parent, std::string_view local, const XML_Char** attributes) {
  switch (parent) {
    case Element::Gexf:
      if (local != "graph") return Element::Ignored;
      startGraph(attributes);
      return Element::Graph;
    case Element::Graph:
      if (local == "attributes") {
        const XML_Char* of = findAttribute(attributes, "class");
        const std::string_view what = of != nullptr ? of : "";
        if (what != "node" && what != "edge")
          throw errorHere("attributes of class " + quoted(what) + ", not 'node' or 'edge'");
        attributesOfNodes_ = what == "node";
        return Element::Attributes;
      }
      if (local == "nodes") return Element::Nodes;
      if (local == "edges") return Element::Edges;
      return Element::Ignored;
    case Element::Attributes:
      if (local != "attribute") return Element::Ignored;
      startDeclaration(attributes);
      return Element::Attribute;
    case Element::Attribute:
      if (local != "default") return Element::Ignored;
      capturing_ = true;
      text_.clear();
      return Element::Default;
    case Element::Nodes:
      if (local != "node") return Element::Ignored;
      startNode(attributes);
      return Element::Node;
    case Element::Node:
      if (local == "nodes" || local == "node")
        throw errorHere("nested nodes (a hierarchical graph) are not read");
      if (local == "edges") throw errorHere("edges inside a node are not read");
      if (local != "attvalues") return Element::Ignored;
      inNode_ = true;
      return Element::AttValues;
    case Element::Edges:
      if (local != "edge") return Element::Ignored;
      startEdge(attributes);
      return Element::Edge;
    case Element::Edge:
      if (local != "attvalues") return Element::Ignored;
      inNode_ = false;
      return Element::AttValues;
    case Element::AttValues:
      if (local == "attvalue") startValue(attributes);
      return Element::Ignored;
    case Element::Default:
    case Element::Ignored:
      break;
  }
  return Element::Ignored;
}

void GexfParser::startGraph(const XML_Char** attributes) {
  if (sawGraph_) throw errorHere("more than one graph; only one is read");
  sawGraph_ = true;
  const XML_Char* type = findAttribute(attributes, "defaultedgetype");
  const std::string_view edgeType = type != nullptr ? type : "undirected";
  if (edgeType != "directed" && edgeType != "undirected" && edgeType != "mutual")
    throw errorHere("defaultedgetype " + quoted(edgeType) +
                    " is not 'directed', 'undirected' or 'mutual'");
  graph_.directed = edgeType == "directed";
}

void GexfParser::startDeclaration(const XML_Char** attributes) {
  const XML_Char* id = findAttribute(attributes, "id");
  const XML_Char* title = findAttribute(attributes, "title");
  const XML_Char* type = findAttribute(attributes, "type");
  if (id == nullptr) throw errorHere("attribute declared without an id");
  const std::string_view name = title != nullptr ? title : id;
  const std::string_view typeName = type != nullptr ? type : "string";
  const int of = attributesOfNodes_ ? 1 : 0;
  const std::uint32_t index = declaredIds_[of].intern(id);
  if (index < declared_[of].size()) throw errorHere("attribute id " + quoted(id) + " declared twice");
  Declared declared;
  declared.onNodes = attributesOfNodes_;
  const bool integral = typeName == "integer" || typeName == "long" || typeName == "short" ||
                        typeName == "byte";
  declared.numeric = !attributesOfNodes_ && (integral || typeName == "float" ||
                                             typeName == "double");
  declared.integral = integral;
  if (declared.numeric) {
    const std::uint32_t named = edgeAttributeNames_.intern(name);
    if (named + 1 != edgeAttributeNames_.size() || name == "weight")
      throw errorHere("edge attribute " + quoted(name) + " declared twice" +
                      (name == "weight" ? " (an edge's weight is its 'weight' attribute)" : ""));
    declared.index = graph_.edgeAttributes.size();
    graph_.edgeAttributes.push_back(
        EdgeAttribute{std::string(name), {}, integral ? ValueType::Long : ValueType::Double});
  } else {
    declared.index = graph_.keptAttributes.size();
    KeptAttribute kept;
    kept.name = std::string(name);
    kept.of = attributesOfNodes_ ? KeptAttribute::Of::Node : KeptAttribute::Of::Edge;
    kept.type = typeName == "boolean" ? ValueType::Boolean : ValueType::String;
    graph_.keptAttributes.push_back(std::move(kept));
    (attributesOfNodes_ ? graph_.nodeAttributes : graph_.textAttributes).emplace_back(name);
  }
  currentDeclared_ = declared_[of].size();
  declared_[of].push_back(std::move(declared));
}

std::uint32_t GexfParser::nodeIndex(std::string_view id) {
  const std::uint32_t index = ids_.intern(id);
  if (index == definitions_.size()) {
    if (ids_.size() > options_.maxNodes)
      throw errorHere("more than " + std::to_string(options_.maxNodes) + " nodes");
    definitions_.add();
  }
  return index;
}

void GexfParser::startNode(const XML_Char** attributes) {
  const XML_Char* id = findAttribute(attributes, "id");
  if (id == nullptr) throw errorHere("node without an id");
  currentNode_ = nodeIndex(id);
  const std::uint64_t line = std::max<std::uint32_t>(1, LineReader::clampLine(here().line));
  if (const std::uint64_t first = definitions_.define(currentNode_, line); first != 0)
    throw errorHere("node " + quoted(id) + " defined twice (first on line " +
                    std::to_string(first) + ")");
  if (const XML_Char* label = findAttribute(attributes, "label"); label != nullptr && *label != 0)
    labels_.emplace_back(currentNode_, label);
}

void GexfParser::startEdge(const XML_Char** attributes) {
  const XML_Char* source = findAttribute(attributes, "source");
  const XML_Char* target = findAttribute(attributes, "target");
  if (source == nullptr || target == nullptr) throw errorHere("edge without a source and a target");
  const Position at = here();
  const std::uint32_t ends[2] = {nodeIndex(source), nodeIndex(target)};
  for (const std::uint32_t end : ends) definitions_.reference(end, at);
  graph_.edges.emplace_back(ends[0], ends[1]);
  graph_.edgeLines.push_back(LineReader::clampLine(at.line));
  if (const XML_Char* type = findAttribute(attributes, "type")) {
    const std::string_view edgeType = type;
    if (edgeType == "directed") {
      graph_.directed = true;
    } else if (edgeType != "undirected" && edgeType != "mutual") {
      throw errorHere("edge type " + quoted(edgeType) +
                      " is not 'directed', 'undirected' or 'mutual'");
    }
  }
  if (const XML_Char* weight = findAttribute(attributes, "weight")) {
    double value;
    const NumberStatus status = parseDouble(weight, value);
    if (status != NumberStatus::Ok) throw errorHere(numberProblem("weight", weight, status));
    if (!haveWeight_) {
      haveWeight_ = true;
      weightIndex_ = graph_.edgeAttributes.size();
      edgeAttributeNames_.intern("weight");
      graph_.edgeAttributes.push_back(EdgeAttribute{"weight", {}, ValueType::Double});
    }
    graph_.edgeAttributes[weightIndex_].values.set(graph_.edges.size() - 1, value);
  }
}

// The value of a numeric attribute: a number, an integer for an integral type.
double GexfParser::number(const Declared& declared, std::string_view title, std::string_view text) {
  double value;
  const NumberStatus status = parseDouble(text, value);
  if (status != NumberStatus::Ok) throw errorHere(numberProblem(title, text, status));
  if (declared.integral && !isIntegerLiteral(text))
    throw errorHere(std::string(title) + " " + quoted(text) + " is not an integer");
  return value;
}

void GexfParser::startValue(const XML_Char** attributes) {
  const XML_Char* id = findAttribute(attributes, "for");
  if (id == nullptr) id = findAttribute(attributes, "id");  // GEXF 1.1
  const XML_Char* value = findAttribute(attributes, "value");
  if (id == nullptr || value == nullptr) throw errorHere("attvalue without 'for' and 'value'");
  const int of = inNode_ ? 1 : 0;
  const std::uint32_t index = declaredIds_[of].intern(id);
  if (index >= declared_[of].size())
    throw errorHere("attvalue for the undeclared " + std::string(inNode_ ? "node" : "edge") +
                    " attribute " + quoted(id));
  Declared& declared = declared_[of][index];
  if (!declared.numeric) {
    graph_.keptAttributes[declared.index].values.add(
        inNode_ ? currentNode_ : graph_.edges.size() - 1, value);
    return;
  }
  EdgeAttribute& attribute = graph_.edgeAttributes[declared.index];
  attribute.values.set(graph_.edges.size() - 1, number(declared, attribute.name, value));
}

void GexfParser::end() {
  const Element kind = stack_.back();
  stack_.pop_back();
  if (kind != Element::Default || !capturing_) return;
  capturing_ = false;
  const int of = attributesOfNodes_ ? 1 : 0;
  Declared& declared = declared_[of][currentDeclared_];
  if (!declared.numeric) {
    KeptAttribute& kept = graph_.keptAttributes[declared.index];
    kept.hasFill = true;
    kept.fill = text_;
    return;
  }
  EdgeAttribute& attribute = graph_.edgeAttributes[declared.index];
  std::string_view text = text_;
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  const double value = number(declared, "default", text);
  if (!graph_.edges.empty())
    throw errorHere("the default of " + quoted(attribute.name) + " comes after the edges");
  attribute.values = AttributeValues(0, value);
}

void GexfParser::finish() {
  if (!sawRoot_ || !sawGraph_) throw ParseError(graph_.fileName, here().line, 0, "no graph element");
  if (const auto undefined = definitions_.firstUndefined(xml::earlier))
    throw errorAt(undefined->second,
                  "edge names node " +
                      quoted(ids_.label(static_cast<std::uint32_t>(undefined->first))) +
                      ", which is never defined");
  graph_.nodeLabels = ids_.release();
  for (auto& [node, label] : labels_) graph_.nodeLabels[node] = std::move(label);
  for (EdgeAttribute& attribute : graph_.edgeAttributes) attribute.values.extendTo(graph_.edges.size());
  graph_.shrinkToFit();
}

GraphData GexfParser::run() {
  xml::feed(parser_, in_, graph_.fileName, options_, error_, progress_,
            [this](const std::string& message) { return errorHere(message); });
  finish();
  return std::move(graph_);
}

}  // namespace

GraphData readGexf(std::istream& in, std::string fileName, const ReadOptions& options) {
  return GexfParser(in, std::move(fileName), options).run();
}

}  // namespace kestrin::io
