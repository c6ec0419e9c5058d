#include <kestrin/io/GraphMLReader.h>

#include <expat.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <exception>
#include <limits>
#include <new>
#include <vector>

#include <optional>

#include <kestrin/io/LabelInterner.h>
#include <kestrin/io/LineReader.h>

#include "Numbers.h"
#include "ReaderSupport.h"
#include "Tokens.h"
#include "XmlInput.h"

namespace kestrin::io {

namespace {

constexpr std::string_view NAMESPACE = "http://graphml.graphdrawing.org/xmlns";
constexpr XML_Char NAMESPACE_SEPARATOR = ' ';

using xml::findAttribute;
using xml::isIntegerLiteral;
using xml::Position;

enum class Element { GraphML, Key, Default, Graph, Node, Edge, Data, Ignored };

// What a key's values are on edges: a number (an edge attribute), text, or nothing read.
enum class EdgeUse { None, Number, Text };
// What a key's values are on nodes: the node's name or label, or kept for writing back.
enum class NodeUse { Name, Label, Kept };

constexpr std::size_t NOT_KEPT = static_cast<std::size_t>(-1);

struct Key {
  std::string id;
  EdgeUse edge = EdgeUse::None;
  std::size_t attribute = 0;  // Number: index in GraphData::edgeAttributes
  // attr.type is a number type, so that every value must be one; otherwise the key is text
  // named like a weight, read as numbers while it holds numbers.
  bool typed = false;
  bool integral = false;  // attr.type int or long: values must be written as integers
  bool onNodes = false;   // for="node" or "all"
  NodeUse node = NodeUse::Kept;
  // Indexes in GraphData::keptAttributes of the attributes its edge and node values are kept
  // in as written, or NOT_KEPT. An edge key read as numbers keeps its text too while it may
  // turn out to be text (an untyped weight); finishAttributes() drops what turned numeric.
  std::size_t keptEdge = NOT_KEPT;
  std::size_t keptNode = NOT_KEPT;
};

ValueType valueTypeOf(std::string_view typeName) noexcept {
  if (typeName == "boolean") return ValueType::Boolean;
  if (typeName == "int") return ValueType::Int;
  if (typeName == "long") return ValueType::Long;
  if (typeName == "float") return ValueType::Float;
  if (typeName == "double") return ValueType::Double;
  return ValueType::String;
}

bool isNumberType(ValueType type) noexcept {
  return type == ValueType::Int || type == ValueType::Long || type == ValueType::Float ||
         type == ValueType::Double;
}

// The type of values that keys of one name but of two types give: numbers stay numbers.
ValueType mergedType(ValueType a, ValueType b) noexcept {
  if (a == b) return a;
  if (isNumberType(a) && isNumberType(b)) {
    if (a == ValueType::Float || a == ValueType::Double || b == ValueType::Float ||
        b == ValueType::Double)
      return ValueType::Double;
    return ValueType::Long;
  }
  return ValueType::String;
}

// A numeric edge attribute as the keys that share its name build it.
struct Attribute {
  NumericColumn column{"key"};
  bool typed = false;  // a key of a number type feeds it, so it is numeric even without values
  std::optional<double> defaultValue;
  std::string defaultKey;  // the id of the key whose default it is
};

std::string_view trimmed(std::string_view text) noexcept {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// A namespace quoted whole up to a length that any real one fits in: namespaces often differ
// only at their end ("/xmlns" and "/xmlns/1.1"), which quoted() would cut off.
std::string quotedNamespace(std::string_view space) {
  constexpr std::size_t SHOWN = 200;
  if (space.size() <= SHOWN) return "'" + std::string(space) + "'";
  std::size_t cut = SHOWN;
  while (cut > 0 && (static_cast<unsigned char>(space[cut]) & 0xC0) == 0x80) --cut;
  return "'" + std::string(space.substr(0, cut)) + "...'";
}

class GraphMLParser {
 public:
  GraphMLParser(std::istream& in, std::string fileName, const ReadOptions& options);
  ~GraphMLParser() { XML_ParserFree(parser_); }
  GraphMLParser(const GraphMLParser&) = delete;
  GraphMLParser& operator=(const GraphMLParser&) = delete;

  GraphData run();

 private:
  static GraphMLParser& self(void* data) { return *static_cast<GraphMLParser*>(data); }
  static void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes);
  static void XMLCALL onEnd(void* data, const XML_Char* name);
  static void XMLCALL onText(void* data, const XML_Char* text, int length);
  static void XMLCALL onOther(void* data, const XML_Char* text, int length);
  static void XMLCALL onEntityDeclaration(void* data, const XML_Char* name, int isParameter,
                                          const XML_Char* value, int valueLength,
                                          const XML_Char* base, const XML_Char* systemId,
                                          const XML_Char* publicId, const XML_Char* notation);
  static void XMLCALL onSkippedEntity(void* data, const XML_Char* name, int isParameter);
  static void XMLCALL onAttributeDeclaration(void* data, const XML_Char* element,
                                             const XML_Char* attribute, const XML_Char* type,
                                             const XML_Char* defaultValue, int required);
  static void XMLCALL onDoctype(void* data, const XML_Char* name, const XML_Char* systemId,
                                const XML_Char* publicId, int hasInternalSubset);
  static int XMLCALL onExternalEntity(XML_Parser parser, const XML_Char* context,
                                      const XML_Char* base, const XML_Char* systemId,
                                      const XML_Char* publicId);

  // Runs a handler body; an exception stops the parser and is rethrown once expat returns,
  // since it must not unwind through expat's C frames.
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

  Position here() const;
  ParseError errorAt(Position at, std::string message) const;
  ParseError errorHere(std::string message) const { return errorAt(here(), std::move(message)); }

  void start(std::string_view name, const XML_Char** attributes);
  void refuseUndefinedEntities();
  Element startInGraphML(std::string_view local, const XML_Char** attributes);
  Element startInGraph(std::string_view local, const XML_Char** attributes);
  void startKey(const XML_Char** attributes);
  void startNode(const XML_Char** attributes);
  void startEdge(const XML_Char** attributes);
  Element startData(const XML_Char** attributes, bool onNode);
  void end();
  std::uint32_t nodeIndex(std::string_view label);
  std::optional<double> parseValue(const Key& key, std::string_view what);
  void takeDefault(const Key& key);
  std::size_t keptIndex(std::string_view name, KeptAttribute::Of of, ValueType type,
                        bool fromTextKey);
  void finish();
  void finishAttributes();

  std::istream& in_;
  const ReadOptions& options_;
  XML_Parser parser_;
  GraphData graph_;
  LabelInterner labels_;
  NodeDefinitions<Position> definitions_;
  // Key ids and attribute names are interned, so that neither many keys nor crafted names make
  // looking them up cost more than a hash lookup.
  LabelInterner keyIds_;
  std::vector<Key> keys_;              // by the index keyIds_ gives
  LabelInterner attributeNames_;       // numeric edge attribute names, in edgeAttributes' order
  std::vector<Attribute> attributes_;  // by attribute index
  LabelInterner textNames_;            // names of the text edge keys, in declaration order
  LabelInterner nodeKeyNames_;         // names of the other node keys
  // Kept attributes by name, one interner for nodes and one for edges: the interned index of a
  // name leads to its index in GraphData::keptAttributes.
  LabelInterner keptNames_[2];
  std::vector<std::size_t> keptByName_[2];
  // By kept attribute: a text key (not only an untyped weight key) feeds it.
  std::vector<bool> keptFromTextKey_;
  std::vector<Element> stack_;
  bool sawGraph_ = false;
  bool externalDtd_ = false;       // the document names a DTD file, which is never read
  std::size_t currentKey_ = 0;     // of the <key> or <data> being read
  std::uint32_t currentNode_ = 0;  // of the <node> being read
  std::string text_;               // content of the <default> or <data> being read
  bool capturing_ = false;
  bool capturingNode_ = false;  // the <data> being read names the current node
  // Names and labels that node data gives, by node, in file order; applied once all is read.
  std::vector<std::pair<std::uint32_t, std::string>> names_;
  std::vector<std::pair<std::uint32_t, std::string>> labelTexts_;
  Position textStart_;
  std::exception_ptr error_;
  XML_Index progress_ = 0;
};

GraphMLParser::GraphMLParser(std::istream& in, std::string fileName, const ReadOptions& options)
    : in_(in), options_(options), parser_(XML_ParserCreateNS(nullptr, NAMESPACE_SEPARATOR)) {
  if (parser_ == nullptr) throw std::bad_alloc();
  graph_.fileName = std::move(fileName);
  graph_.format = GraphFormat::GraphML;
  XML_SetUserData(parser_, this);
  XML_SetElementHandler(parser_, &onStart, &onEnd);
  XML_SetCharacterDataHandler(parser_, &onText);
  XML_SetDefaultHandlerExpand(parser_, &onOther);
  XML_SetEntityDeclHandler(parser_, &onEntityDeclaration);
  XML_SetSkippedEntityHandler(parser_, &onSkippedEntity);
  XML_SetAttlistDeclHandler(parser_, &onAttributeDeclaration);
  XML_SetStartDoctypeDeclHandler(parser_, &onDoctype);
  XML_SetExternalEntityRefHandler(parser_, &onExternalEntity);
  XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
}

void XMLCALL GraphMLParser::onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  GraphMLParser& p = self(data);
  p.guarded([&] { p.start(name, attributes); });
}

void XMLCALL GraphMLParser::onEnd(void* data, const XML_Char*) {
  GraphMLParser& p = self(data);
  p.guarded([&] { p.end(); });
}

void XMLCALL GraphMLParser::onText(void* data, const XML_Char* text, int length) {
  GraphMLParser& p = self(data);
  p.guarded([&] {
    if (!p.capturing_) return;
    if (p.text_.size() + static_cast<std::size_t>(length) > p.options_.maxLineLength) {
      throw p.errorAt(p.textStart_,
                      "value longer than " + std::to_string(p.options_.maxLineLength) + " bytes");
    }
    p.text_.append(text, static_cast<std::size_t>(length));
  });
}

void XMLCALL GraphMLParser::onOther(void* data, const XML_Char*, int) {
  GraphMLParser& p = self(data);
  p.guarded([] {});
}

void XMLCALL GraphMLParser::onEntityDeclaration(void* data, const XML_Char* name, int isParameter,
                                                const XML_Char*, int, const XML_Char*,
                                                const XML_Char*, const XML_Char*, const XML_Char*) {
  GraphMLParser& p = self(data);
  p.guarded([&] {
    throw p.errorHere(std::string(isParameter ? "parameter " : "") + "entity " + quoted(name) +
                      " declared; graphml files may not declare entities");
  });
}

// A document with an external DTD may name entities that only the unread DTD defines;
// expat would drop them silently, changing ids and values.
void XMLCALL GraphMLParser::onSkippedEntity(void* data, const XML_Char* name, int isParameter) {
  GraphMLParser& p = self(data);
  p.guarded([&] {
    throw p.errorHere(std::string(isParameter ? "parameter " : "") + "entity " + quoted(name) +
                      " is not defined");
  });
}

// expat applies what a DTD's <!ATTLIST> declares: a default supplies an attribute the element
// does not have (a missing source, a namespace), a type other than CDATA folds the blanks in its
// values. Either would read as the file does not say, so such a declaration is refused.
void XMLCALL GraphMLParser::onAttributeDeclaration(void* data, const XML_Char* element,
                                                   const XML_Char* attribute, const XML_Char* type,
                                                   const XML_Char* defaultValue, int) {
  GraphMLParser& p = self(data);
  p.guarded([&] {
    const std::string what =
        "the DTD declares the attribute " + quoted(attribute) + " of " + quoted(element);
    if (defaultValue != nullptr) {
      throw p.errorHere(what + " with a default (" + quoted(defaultValue) +
                        "); attribute defaults from a DTD are not read");
    }
    if (type != nullptr && std::string_view(type) != "CDATA") {
      throw p.errorHere(what + " of type " + std::string(type) +
                        ", which changes its values; attribute types from a DTD are not read");
    }
  });
}

void XMLCALL GraphMLParser::onDoctype(void* data, const XML_Char*, const XML_Char* systemId,
                                      const XML_Char*, int) {
  GraphMLParser& p = self(data);
  p.guarded([&] { p.externalDtd_ = systemId != nullptr; });
}

int XMLCALL GraphMLParser::onExternalEntity(XML_Parser parser, const XML_Char* context,
                                            const XML_Char*, const XML_Char*, const XML_Char*) {
  // Unreachable while entity declarations are refused; kept so that nothing is ever fetched.
  GraphMLParser& p = self(XML_GetUserData(parser));
  p.guarded([&] {
    throw p.errorHere("external entity " + quoted(context != nullptr ? context : "") + " refused");
  });
  return XML_STATUS_ERROR;
}

Position GraphMLParser::here() const { return xml::positionOf(parser_); }

ParseError GraphMLParser::errorAt(Position at, std::string message) const {
  return ParseError(graph_.fileName, at.line, at.column, std::move(message));
}

void GraphMLParser::start(std::string_view name, const XML_Char** attributes) {
  if (stack_.size() >= options_.maxNesting) {
    throw errorHere("elements nested deeper than " + std::to_string(options_.maxNesting));
  }
  if (externalDtd_) refuseUndefinedEntities();
  const std::size_t split = name.rfind(NAMESPACE_SEPARATOR);
  const std::string_view space =
      split == std::string_view::npos ? std::string_view() : name.substr(0, split);
  const std::string_view local = split == std::string_view::npos ? name : name.substr(split + 1);
  const bool ours = space.empty() || space == NAMESPACE;

  Element kind = Element::Ignored;
  if (stack_.empty()) {
    if (local != "graphml") throw errorHere("root element is " + quoted(local) + ", not 'graphml'");
    if (!ours) {
      throw errorHere("root element 'graphml' is in the namespace " + quotedNamespace(space) +
                      ", not " + quotedNamespace(NAMESPACE));
    }
    kind = Element::GraphML;
  } else if (ours) {
    switch (stack_.back()) {
      case Element::GraphML:
        kind = startInGraphML(local, attributes);
        break;
      case Element::Key:
        kind = local == "default" ? Element::Default : Element::Ignored;
        break;
      case Element::Graph:
        kind = startInGraph(local, attributes);
        break;
      case Element::Node:
        if (local == "data") kind = startData(attributes, true);
        if (local == "graph") throw errorHere("nested graphs are not supported");
        break;
      case Element::Edge:
        if (local == "data") kind = startData(attributes, false);
        if (local == "graph") throw errorHere("nested graphs are not supported");
        break;
      case Element::Default:
      case Element::Data:
      case Element::Ignored:
        break;
    }
  }
  if (kind == Element::Default &&
      (keys_[currentKey_].edge == EdgeUse::Number || keys_[currentKey_].keptEdge != NOT_KEPT ||
       keys_[currentKey_].keptNode != NOT_KEPT)) {
    capturing_ = true;
    text_.clear();
    textStart_ = here();
  }
  stack_.push_back(kind);
}

// With a DTD file named (and never read), expat drops references to entities it cannot see
// from attribute values without telling; they would silently change ids and values.
void GraphMLParser::refuseUndefinedEntities() {
  int offset = 0;
  int size = 0;
  const char* context = XML_GetInputContext(parser_, &offset, &size);
  const int count = XML_GetCurrentByteCount(parser_);
  if (context == nullptr || count < 0 || offset + count > size) {
    throw errorHere("documents that name an external dtd are not supported");
  }
  const std::string_view markup(context + offset, static_cast<std::size_t>(count));
  for (std::size_t amp = markup.find('&'); amp != std::string_view::npos;
       amp = markup.find('&', amp + 1)) {
    const std::size_t semicolon = markup.find(';', amp);
    const std::string_view entity =
        markup.substr(amp + 1, semicolon == std::string_view::npos ? 0 : semicolon - amp - 1);
    if (!entity.empty() && entity[0] == '#') continue;
    if (entity == "amp" || entity == "lt" || entity == "gt" || entity == "quot" || entity == "apos")
      continue;
    throw errorHere("entity " + quoted(entity) + " is not defined");
  }
}

Element GraphMLParser::startInGraphML(std::string_view local, const XML_Char** attributes) {
  if (local == "key") {
    if (sawGraph_) throw errorHere("key declared after the graph");
    startKey(attributes);
    return Element::Key;
  }
  if (local == "graph") {
    if (sawGraph_) throw errorHere("more than one graph; only one is supported");
    sawGraph_ = true;
    const XML_Char* edgeDefault = findAttribute(attributes, "edgedefault");
    const std::string_view direction = edgeDefault != nullptr ? edgeDefault : "undirected";
    if (direction != "directed" && direction != "undirected") {
      throw errorHere("edgedefault " + quoted(direction) +
                      " is neither 'directed' nor 'undirected'");
    }
    graph_.directed = direction == "directed";
    return Element::Graph;
  }
  return Element::Ignored;
}

Element GraphMLParser::startInGraph(std::string_view local, const XML_Char** attributes) {
  // Some writers declare keys in the graph, ahead of its nodes and edges.
  if (local == "key") {
    if (labels_.size() > 0)
      throw errorHere("key declared after nodes or edges; keys come before them");
    startKey(attributes);
    return Element::Key;
  }
  if (local == "node") {
    startNode(attributes);
    return Element::Node;
  }
  if (local == "edge") {
    startEdge(attributes);
    return Element::Edge;
  }
  if (local == "hyperedge") throw errorHere("hyperedges are not supported");
  return Element::Ignored;
}

// A key of a number type is a numeric edge attribute; keys of the same name share one (a
// writer may declare one key per number type, as networkx does for ints and floats). A text key
// named like a weight is read as numbers while it holds them: a writer that stores weights as
// strings still meant numbers. Other text keys are listed as text. On nodes, the keys named
// "name" and "label" give the node's label.
void GraphMLParser::startKey(const XML_Char** attributes) {
  const XML_Char* id = findAttribute(attributes, "id");
  if (id == nullptr) throw errorHere("key without an id");
  const XML_Char* forWhat = findAttribute(attributes, "for");
  const XML_Char* name = findAttribute(attributes, "attr.name");
  const XML_Char* type = findAttribute(attributes, "attr.type");
  const std::string_view domain = forWhat != nullptr ? forWhat : "all";
  const std::string_view typeName = type != nullptr ? type : "string";
  const std::string_view attributeName = name != nullptr ? name : id;
  const std::uint32_t index = keyIds_.intern(id);
  if (index < keys_.size()) throw errorHere("key " + quoted(id) + " declared twice");
  Key key;
  key.id = id;
  key.integral = typeName == "int" || typeName == "long";
  key.typed = key.integral || typeName == "double" || typeName == "float";
  const ValueType valueType = valueTypeOf(typeName);
  if (domain == "edge" || domain == "all") {
    // A type GraphML does not define is text, and so is a weight of one: written back, it is a
    // string key, which must read as it read here.
    if (key.typed ||
        (valueType == ValueType::String && equalsIgnoreCase(attributeName, "weight"))) {
      key.edge = EdgeUse::Number;
      key.attribute = attributeNames_.intern(attributeName);
      // An untyped weight holds doubles when it holds numbers.
      const ValueType numberType = key.typed ? valueType : ValueType::Double;
      if (key.attribute == graph_.edgeAttributes.size()) {
        graph_.edgeAttributes.push_back(EdgeAttribute{std::string(attributeName), {}, numberType});
        attributes_.emplace_back();
      } else {
        EdgeAttribute& attribute = graph_.edgeAttributes[key.attribute];
        attribute.type = mergedType(attribute.type, numberType);
      }
      attributes_[key.attribute].typed = attributes_[key.attribute].typed || key.typed;
      if (!key.typed)
        key.keptEdge = keptIndex(attributeName, KeptAttribute::Of::Edge, valueType, false);
    } else {
      // Text, booleans, and types GraphML does not define: kept as text.
      key.edge = EdgeUse::Text;
      textNames_.intern(attributeName);
      key.keptEdge = keptIndex(attributeName, KeptAttribute::Of::Edge, valueType, true);
    }
  }
  if (domain == "node" || domain == "all") {
    key.onNodes = true;
    if (attributeName == "name") {
      key.node = NodeUse::Name;
    } else if (attributeName == "label") {
      key.node = NodeUse::Label;
    } else {
      nodeKeyNames_.intern(attributeName);
      key.keptNode = keptIndex(attributeName, KeptAttribute::Of::Node, valueType, true);
    }
  }
  keys_.push_back(std::move(key));
  currentKey_ = index;
}

// The kept attribute of this name for nodes or edges, made on its first key.
std::size_t GraphMLParser::keptIndex(std::string_view name, KeptAttribute::Of of, ValueType type,
                                     bool fromTextKey) {
  const auto side = static_cast<std::size_t>(of);
  const std::uint32_t named = keptNames_[side].intern(name);
  if (named == keptByName_[side].size()) {
    keptByName_[side].push_back(graph_.keptAttributes.size());
    KeptAttribute attribute;
    attribute.name = std::string(name);
    attribute.of = of;
    attribute.type = type;
    graph_.keptAttributes.push_back(std::move(attribute));
    keptFromTextKey_.push_back(false);
  }
  const std::size_t index = keptByName_[side][named];
  KeptAttribute& attribute = graph_.keptAttributes[index];
  attribute.type = mergedType(attribute.type, type);
  keptFromTextKey_[index] = keptFromTextKey_[index] || fromTextKey;
  return index;
}

std::uint32_t GraphMLParser::nodeIndex(std::string_view label) {
  const std::uint32_t index = labels_.intern(label);
  if (index == definitions_.size()) {
    if (labels_.size() > options_.maxNodes) {
      throw errorHere("more than " + std::to_string(options_.maxNodes) + " nodes");
    }
    definitions_.add();
  }
  return index;
}

void GraphMLParser::startNode(const XML_Char** attributes) {
  const XML_Char* id = findAttribute(attributes, "id");
  if (id == nullptr) throw errorHere("node without an id");
  const std::uint32_t index = nodeIndex(id);
  currentNode_ = index;
  const std::uint64_t line = std::max<std::uint32_t>(1, LineReader::clampLine(here().line));
  if (const std::uint64_t first = definitions_.define(index, line); first != 0) {
    throw errorHere("node " + quoted(id) + " defined twice (first on line " +
                    std::to_string(first) + ")");
  }
}

void GraphMLParser::startEdge(const XML_Char** attributes) {
  const XML_Char* source = findAttribute(attributes, "source");
  const XML_Char* target = findAttribute(attributes, "target");
  if (source == nullptr || target == nullptr) throw errorHere("edge without a source and a target");
  const Position at = here();
  std::uint32_t ends[2] = {nodeIndex(source), nodeIndex(target)};
  for (std::uint32_t end : ends) definitions_.reference(end, at);
  graph_.edges.emplace_back(ends[0], ends[1]);
  graph_.edgeLines.push_back(LineReader::clampLine(at.line));
}

Element GraphMLParser::startData(const XML_Char** attributes, bool onNode) {
  const XML_Char* id = findAttribute(attributes, "key");
  if (id == nullptr) throw errorHere("data without a key");
  const std::uint32_t index = keyIds_.intern(id);
  if (index >= keys_.size()) throw errorHere("data refers to the undeclared key " + quoted(id));
  const Key& key = keys_[index];
  if (onNode ? key.onNodes : key.edge != EdgeUse::None) {
    currentKey_ = index;
    capturing_ = true;
    capturingNode_ = onNode;
    text_.clear();
    textStart_ = here();
  }
  return Element::Data;
}

// The number that text_ holds for `key`, or none for a text key's value that is empty or
// not a number (which makes its attribute text, or is an error if it holds numbers).
std::optional<double> GraphMLParser::parseValue(const Key& key, std::string_view what) {
  const std::string_view text = trimmed(text_);
  Attribute& attribute = attributes_[key.attribute];
  if (!key.typed && text.empty()) return std::nullopt;
  double value;
  const NumberStatus status = parseDouble(text, value);
  if (status != NumberStatus::Ok) {
    ParseError problem = errorAt(textStart_, numberProblem(what, text, status));
    if (key.typed) throw problem;
    attribute.column.text(std::move(problem));
    return std::nullopt;
  }
  if (key.integral && !isIntegerLiteral(text)) {
    throw errorAt(textStart_, std::string(what) + " " + quoted(text) + " is not an integer");
  }
  attribute.column.number(textStart_.line);
  return value;
}

// Keys of one name may each declare a default only if they agree on it.
void GraphMLParser::takeDefault(const Key& key) {
  const std::optional<double> value = parseValue(key, "default");
  if (!value) return;
  Attribute& attribute = attributes_[key.attribute];
  if (attribute.defaultValue && !AttributeValues::same(*attribute.defaultValue, *value)) {
    throw errorAt(textStart_, "keys " + quoted(attribute.defaultKey) + " and " + quoted(key.id) +
                                  " both name " +
                                  quoted(graph_.edgeAttributes[key.attribute].name) +
                                  " but default to " + formatNumber(*attribute.defaultValue) +
                                  " and " + formatNumber(*value));
  }
  attribute.defaultValue = value;
  attribute.defaultKey = key.id;
  // Keys come before the graph, so no edge holds a value yet.
  graph_.edgeAttributes[key.attribute].values = AttributeValues(0, *value);
}

void GraphMLParser::end() {
  const Element kind = stack_.back();
  stack_.pop_back();
  if (!capturing_ || (kind != Element::Default && kind != Element::Data)) return;
  capturing_ = false;
  const Key& key = keys_[currentKey_];
  if (kind == Element::Default) {
    for (const std::size_t kept : {key.keptEdge, key.keptNode}) {
      if (kept == NOT_KEPT) continue;
      graph_.keptAttributes[kept].hasFill = true;
      graph_.keptAttributes[kept].fill = text_;
    }
    if (key.edge == EdgeUse::Number) takeDefault(key);
  } else if (capturingNode_) {
    if (key.node == NodeUse::Kept) {
      graph_.keptAttributes[key.keptNode].values.add(currentNode_, text_);
      return;
    }
    // Written empty, a name or label is the empty text (networkx writes name "" so).
    auto& texts = key.node == NodeUse::Name ? names_ : labelTexts_;
    texts.emplace_back(currentNode_, std::move(text_));
    text_ = std::string();
  } else {
    const std::size_t edge = graph_.edges.size() - 1;
    if (key.keptEdge != NOT_KEPT) graph_.keptAttributes[key.keptEdge].values.add(edge, text_);
    if (key.edge != EdgeUse::Number) return;
    EdgeAttribute& attribute = graph_.edgeAttributes[key.attribute];
    if (const std::optional<double> value = parseValue(key, attribute.name))
      attribute.values.set(edge, *value);
  }
}

void GraphMLParser::finish() {
  if (!sawGraph_) throw ParseError(graph_.fileName, here().line, 0, "no graph element");
  // The earliest edge that names an undefined node is the one to blame.
  if (const auto undefined = definitions_.firstUndefined(xml::earlier)) {
    throw errorAt(undefined->second,
                  "edge names node " +
                      quoted(labels_.label(static_cast<std::uint32_t>(undefined->first))) +
                      ", which is never defined");
  }
  graph_.nodeLabels = labels_.release();
  // The name where a node has one, then its label, then its id, as the tools that write
  // them show nodes.
  for (auto* texts : {&labelTexts_, &names_}) {
    for (auto& [node, text] : *texts) graph_.nodeLabels[node] = std::move(text);
  }
  for (std::uint32_t i = 0; i < nodeKeyNames_.size(); ++i)
    graph_.nodeAttributes.push_back(nodeKeyNames_.label(i));
  finishAttributes();
  graph_.shrinkToFit();
}

// An attribute that only text keys fed and that never held a number is text after all.
// A text key that shares its name with a numeric attribute is that attribute's business.
void GraphMLParser::finishAttributes() {
  const std::size_t declared = graph_.edgeAttributes.size();
  std::vector<bool> numericByIndex(declared);
  std::vector<EdgeAttribute> numeric;
  for (std::size_t a = 0; a < declared; ++a) {
    EdgeAttribute& attribute = graph_.edgeAttributes[a];
    numericByIndex[a] = attributes_[a].column.isNumeric() || attributes_[a].typed;
    if (numericByIndex[a]) {
      attribute.values.extendTo(graph_.edges.size());
      numeric.push_back(std::move(attribute));
    } else {
      graph_.textAttributes.push_back(attribute.name);
    }
  }
  graph_.edgeAttributes = std::move(numeric);
  for (std::uint32_t i = 0; i < textNames_.size(); ++i) {
    const std::string& name = textNames_.label(i);
    // A lookup by hash: scanning the attributes for each text key would be quadratic.
    const std::uint32_t a = attributeNames_.intern(name);
    if (a >= declared || !numericByIndex[a]) graph_.textAttributes.push_back(name);
  }
  // The text an untyped weight key was kept in is not needed where its values were numbers.
  // A text key that shares its name with a numeric attribute keeps its own values beside it.
  // Each moved, then freed behind.
  KeptAttributes kept;
  for (std::size_t k = 0; !graph_.keptAttributes.empty(); ++k, graph_.keptAttributes.pop_front()) {
    KeptAttribute& attribute = graph_.keptAttributes.front();
    if (!keptFromTextKey_[k]) {
      const std::uint32_t a = attributeNames_.intern(attribute.name);
      if (a < declared && numericByIndex[a]) continue;
    }
    kept.push_back(std::move(attribute));
  }
  graph_.keptAttributes = std::move(kept);
}

GraphData GraphMLParser::run() {
  xml::feed(parser_, in_, graph_.fileName, options_, error_, progress_,
            [this](const std::string& message) { return errorHere(message); });
  finish();
  return std::move(graph_);
}

}  // namespace

GraphData readGraphML(std::istream& in, std::string fileName, const ReadOptions& options) {
  return GraphMLParser(in, std::move(fileName), options).run();
}

}  // namespace kestrin::io
