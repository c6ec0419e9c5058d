#include <kestrin/io/GmlReader.h>

#include <charconv>
#include <cmath>
#include <deque>
#include <limits>
#include <optional>
#include <vector>

#include <kestrin/io/LabelInterner.h>
#include <kestrin/io/LineReader.h>

#include "GmlLexer.h"
#include "Numbers.h"
#include "ReaderSupport.h"

namespace kestrin::io {

namespace {

using Token = GmlLexer::Token;
using Kind = GmlLexer::Kind;

enum class Frame { Top, Graph, Node, Edge, Ignored };

// An edge key and what its values have shown, as NumericColumn's rule has it: numeric from its
// first number on, text from its first text on, and the other kind after that is an error. Small
// and without a message of its own, since a file may give every edge a key: the name is in the
// interner, the values in the attribute that `slot` names.
struct EdgeKey {
  static constexpr std::size_t NONE = std::numeric_limits<std::size_t>::max();
  enum class Kind : std::uint8_t { Open, Numeric, Text };  // Open: no value yet, or only labels
  std::uint64_t line = 0;    // of its first number (Numeric) or first text (Text)
  std::uint64_t column = 0;  // of its first text
  // In numeric_ (Numeric) or GraphData::keptAttributes (else), once it has a value.
  std::size_t slot = NONE;
  Kind kind = Kind::Open;
  bool integers = true;     // every number it holds is written as an integer
  bool onThisEdge = false;  // set while an edge closes, once the key's last number there is applied
};

bool isInfinityOrNan(std::string_view word) noexcept {
  if (word.size() != 3) return false;
  std::string lower(word);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return lower == "inf" || lower == "nan";
}

ValueType typeOf(Kind kind) noexcept {
  return kind == Kind::Integer ? ValueType::Long
         : kind == Kind::Real  ? ValueType::Double
                               : ValueType::String;
}

// Integers and reals under one key are reals; numbers and strings are strings.
ValueType mergedType(ValueType a, ValueType b) noexcept {
  if (a == b) return a;
  if (a == ValueType::String || b == ValueType::String) return ValueType::String;
  return ValueType::Double;
}

struct OpenList {
  Frame frame;
  Token opened;  // the key that opened it (its text is not kept)
};

class GmlParser {
 public:
  GmlParser(std::istream& in, std::string fileName, const ReadOptions& options)
      : lines_(in, fileName, options), lexer_(lines_, options.maxLineLength), options_(options) {
    graph_.fileName = std::move(fileName);
    graph_.format = GraphFormat::Gml;
  }

  GraphData run();

 private:
  void open(const Token& key);
  void close(const Token& bracket);
  void scalar(const Token& key, const Token& value);
  std::int64_t integer(const Token& value, const char* what) const;
  double number(const Token& key, const Token& value) const;
  void edgeValue(const Token& key, const Token& value);
  void nodeValue(const Token& key, const Token& value);
  std::uint32_t edgeKeyIndex(std::string_view name);
  TextValues& textsOf(EdgeKey& key, std::string_view name);
  std::uint32_t nodeIndex(std::int64_t id, const Token& at);
  void finishNode(const Token& opened);
  void finishEdge(const Token& opened);
  void finish(const Token& end);

  LineReader lines_;
  GmlLexer lexer_;
  const ReadOptions& options_;
  GraphData graph_;
  std::vector<OpenList> stack_;
  std::string key_;  // the key being read; copied since the next token may be on another line
  bool sawGraph_ = false;
  bool sawToken_ = false;

  // Node ids by their decimal text, and key names: interned, so that crafted ids or many keys
  // cost no more than a hash lookup each.
  LabelInterner ids_;
  NodeDefinitions<Token> definitions_;

  // The node or edge being read.
  bool hasId_ = false, hasSource_ = false, hasTarget_ = false, hasLabel_ = false;
  bool hasName_ = false;
  std::int64_t id_ = 0, source_ = 0, target_ = 0;
  std::string label_, name_;
  Token sourceAt_, targetAt_;
  // The edge's numbers, applied when its list closes.
  struct EdgeNumber {
    std::uint32_t key;  // edge key index
    bool integer;       // written as an integer
    double value;
  };
  std::vector<EdgeNumber> edgeNumbers_;
  // The node's kept values, applied when its list closes.
  struct NodeValue {
    std::size_t key;  // node key index
    Kind kind;
    std::string text;  // as written
  };
  std::vector<NodeValue> nodeValues_;
  std::uint64_t nodesFinished_ = 0;

  // Deques, not vectors: a file may have a key per node or edge, and a growing vector would
  // hold up to three times what it needs while it moves. Kept attributes go to graph_ as they
  // come (nodes' and edges' in the order of their first value); numeric ones at the end, each
  // freed as it is moved.
  LabelInterner nodeKeyNames_;            // keys of nodes other than id, name and label
  std::deque<std::size_t> nodeKeys_;      // by the index nodeKeyNames_ gives: in keptAttributes
  std::deque<std::uint64_t> lastNodeOf_;  // by node key: the nodesFinished_ it last had a value
  LabelInterner keyNames_;
  std::deque<EdgeKey> edgeKeys_;       // by the index keyNames_ gives: in the order first seen
  std::deque<EdgeAttribute> numeric_;  // of the numeric keys, in the order of their first number
};

GraphData GmlParser::run() {
  stack_.push_back(OpenList{Frame::Top, Token{}});
  for (;;) {
    const Token token = lexer_.next();
    if (token.kind == Kind::End) {
      finish(token);
      return std::move(graph_);
    }
    sawToken_ = true;
    if (token.kind == Kind::Close) {
      close(token);
      continue;
    }
    if (token.kind != Kind::Key) throw lexer_.errorAt(token, "expected a key");
    key_.assign(token.text);
    Token key = token;
    key.text = key_;
    const Token value = lexer_.next();
    switch (value.kind) {
      case Kind::Open:
        open(key);
        break;
      case Kind::Integer:
      case Kind::Real:
      case Kind::String:
        scalar(key, value);
        break;
      case Kind::Key:
        // igraph writes an infinity unsigned ("Inf") and networkx a NaN as "NAN": words where
        // a value goes, which no key can be.
        if (isInfinityOrNan(value.text)) {
          scalar(key, Token{Kind::Real, value.text, value.line, value.column});
          break;
        }
        [[fallthrough]];
      case Kind::End:
      case Kind::Close:
        throw lexer_.errorAt(key, "key " + quoted(key.text) + " has no value");
    }
  }
}

void GmlParser::open(const Token& key) {
  if (stack_.size() > options_.maxNesting) {
    throw lexer_.errorAt(key, "lists nested deeper than " + std::to_string(options_.maxNesting));
  }
  Frame frame = Frame::Ignored;
  const Frame parent = stack_.back().frame;
  if (parent == Frame::Top && key.text == "graph") {
    if (sawGraph_) throw lexer_.errorAt(key, "more than one graph; only one is supported");
    sawGraph_ = true;
    frame = Frame::Graph;
  } else if (parent == Frame::Graph && (key.text == "node" || key.text == "edge")) {
    frame = key.text == "node" ? Frame::Node : Frame::Edge;
    hasId_ = hasSource_ = hasTarget_ = hasLabel_ = hasName_ = false;
    edgeNumbers_.clear();
    nodeValues_.clear();
  }
  Token opened = key;
  opened.text = {};
  stack_.push_back(OpenList{frame, opened});
}

void GmlParser::close(const Token& bracket) {
  if (stack_.size() == 1) throw lexer_.errorAt(bracket, "']' without a matching '['");
  const OpenList list = stack_.back();
  stack_.pop_back();
  if (list.frame == Frame::Node) {
    if (!hasId_) throw lexer_.errorAt(list.opened, "node without an id");
    finishNode(list.opened);
  } else if (list.frame == Frame::Edge) {
    if (!hasSource_ || !hasTarget_)
      throw lexer_.errorAt(list.opened, "edge without a source and a target");
    finishEdge(list.opened);
  }
}

std::int64_t GmlParser::integer(const Token& value, const char* what) const {
  std::int64_t result = 0;
  if (value.kind != Kind::Integer || parseSigned(value.text, result) != NumberStatus::Ok) {
    throw lexer_.errorAt(value, std::string(what) + " must be an integer");
  }
  return result;
}

double GmlParser::number(const Token& key, const Token& value) const {
  double result;
  const NumberStatus status = parseDouble(value.text, result);
  if (status != NumberStatus::Ok)
    throw lexer_.errorAt(value, numberProblem(key.text, value.text, status));
  return result;
}

void GmlParser::scalar(const Token& key, const Token& value) {
  switch (stack_.back().frame) {
    case Frame::Graph:
      if (key.text == "directed") graph_.directed = integer(value, "directed") != 0;
      break;
    case Frame::Node:
      if (key.text == "id") {
        id_ = integer(value, "node id");
        hasId_ = true;
      } else if (key.text == "label") {
        label_.assign(value.text);
        hasLabel_ = true;
      } else if (key.text == "name") {
        name_.assign(value.text);
        hasName_ = true;
      } else {
        nodeValue(key, value);
      }
      break;
    case Frame::Edge:
      if (key.text == "source") {
        source_ = integer(value, "edge source");
        hasSource_ = true;
        sourceAt_ = Token{value.kind, {}, value.line, value.column};
      } else if (key.text == "target") {
        target_ = integer(value, "edge target");
        hasTarget_ = true;
        targetAt_ = Token{value.kind, {}, value.line, value.column};
      } else if (key.text == "label") {
        // Names an edge, even when it reads as a number.
        textsOf(edgeKeys_[edgeKeyIndex(key.text)], key.text).add(graph_.edges.size(), value.text);
      } else {
        edgeValue(key, value);
      }
      break;
    case Frame::Top:
    case Frame::Ignored:
      break;
  }
}

std::uint32_t GmlParser::edgeKeyIndex(std::string_view name) {
  const std::uint32_t index = keyNames_.intern(name);
  if (index == edgeKeys_.size()) edgeKeys_.emplace_back();
  return index;
}

TextValues& GmlParser::textsOf(EdgeKey& key, std::string_view name) {
  if (key.slot == EdgeKey::NONE) {
    key.slot = graph_.keptAttributes.size();
    graph_.keptAttributes.emplace_back();
    graph_.keptAttributes.back().name = std::string(name);
  }
  return graph_.keptAttributes[key.slot].values;
}

// A numeric key becomes an edge attribute.
void GmlParser::edgeValue(const Token& key, const Token& value) {
  const std::uint32_t keyIndex = edgeKeyIndex(key.text);
  EdgeKey& edgeKey = edgeKeys_[keyIndex];
  const bool quoted = value.kind == Kind::String;
  if (quoted && value.text.empty()) return;      // "": no value
  const std::size_t edge = graph_.edges.size();  // the edge being read, appended at its ']'
  // Writers often quote numbers, so a string that reads as one is that number.
  if (quoted && !isNumber(value.text)) {
    if (edgeKey.kind == EdgeKey::Kind::Numeric)
      throw lexer_.errorAt(value, numberProblem(key.text, value.text, NumberStatus::Invalid) +
                                      ", but the key has one on line " +
                                      std::to_string(edgeKey.line));
    TextValues& texts = textsOf(edgeKey, key.text);
    // The first text is where a later number is said to clash; a second value of the key on
    // the same edge replaces it, and so takes its place.
    if (edgeKey.kind == EdgeKey::Kind::Open || (texts.size() == 1 && texts.indexAt(0) == edge)) {
      edgeKey.kind = EdgeKey::Kind::Text;
      edgeKey.line = value.line;
      edgeKey.column = value.column;
    }
    texts.add(edge, value.text);
    return;
  }
  const double parsed = number(key, value);
  // NaN is how an edge without a value is held, and left out when written: no value, as "".
  if (std::isnan(parsed)) return;
  if (edgeKey.kind == EdgeKey::Kind::Text) {
    const Token first{Kind::String, {}, edgeKey.line, edgeKey.column};
    throw lexer_.errorAt(
        first, numberProblem(key.text, graph_.keptAttributes[edgeKey.slot].values.textAt(0),
                             NumberStatus::Invalid) +
                   ", but the key has one on line " + std::to_string(value.line));
  }
  if (edgeKey.kind != EdgeKey::Kind::Numeric) {
    edgeKey.kind = EdgeKey::Kind::Numeric;
    edgeKey.line = value.line;
    // Edges read before this key was first seen lack it: they hold the fill, NaN.
    edgeKey.slot = numeric_.size();
    numeric_.push_back(
        EdgeAttribute{std::string(key.text), AttributeValues(graph_.edges.size(), MISSING)});
  }
  edgeNumbers_.push_back(EdgeNumber{keyIndex, value.kind == Kind::Integer, parsed});
}

// Kept as written, a string as its text (a quoted number stays text on a node, as nothing
// weighs nodes), and applied to the node once its id is known.
void GmlParser::nodeValue(const Token& key, const Token& value) {
  // The lexer takes any run of digits, signs, points and exponents for a number ("-", "1-2"):
  // one that is none is refused as on an edge, not kept with a number's type it does not have.
  if (value.kind != Kind::String) number(key, value);
  const std::uint32_t index = nodeKeyNames_.intern(key.text);
  if (index == nodeKeys_.size()) {
    nodeKeys_.push_back(graph_.keptAttributes.size());
    lastNodeOf_.push_back(0);
    KeptAttribute& attribute = graph_.keptAttributes.emplace_back();
    attribute.name = std::string(key.text);
    attribute.of = KeptAttribute::Of::Node;
  }
  nodeValues_.push_back(NodeValue{index, value.kind, std::string(value.text)});
}

std::uint32_t GmlParser::nodeIndex(std::int64_t id, const Token& at) {
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, id);
  const std::size_t known = ids_.size();
  const std::uint32_t index =
      ids_.intern(std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
  if (ids_.size() != known) {
    if (known >= options_.maxNodes) {
      throw lexer_.errorAt(at, "more than " + std::to_string(options_.maxNodes) + " nodes");
    }
    definitions_.add();
    graph_.nodeLabels.emplace_back();
  }
  return index;
}

void GmlParser::finishNode(const Token& opened) {
  const std::uint32_t index = nodeIndex(id_, opened);
  if (const std::uint64_t first = definitions_.define(index, opened.line); first != 0) {
    throw lexer_.errorAt(opened, "node id " + std::to_string(id_) +
                                     " defined twice (first on line " + std::to_string(first) +
                                     ")");
  }
  // The name where a node has one (igraph writes it), then its label (networkx), then its id.
  graph_.nodeLabels[index] = hasName_ ? name_ : hasLabel_ ? label_ : std::to_string(id_);
  // A key given twice on one node keeps its last value, and only the values kept make its type
  // (else "k 1.5 k 1" would keep 1 typed as a real by the 1.5 it dropped).
  ++nodesFinished_;
  for (auto value = nodeValues_.rbegin(); value != nodeValues_.rend(); ++value) {
    if (lastNodeOf_[value->key] == nodesFinished_) continue;
    lastNodeOf_[value->key] = nodesFinished_;
    KeptAttribute& attribute = graph_.keptAttributes[nodeKeys_[value->key]];
    const ValueType type = typeOf(value->kind);
    attribute.type = attribute.values.empty() ? type : mergedType(attribute.type, type);
    attribute.values.add(index, value->text);
  }
}

void GmlParser::finishEdge(const Token& opened) {
  const std::uint32_t u = nodeIndex(source_, sourceAt_);
  definitions_.reference(u, sourceAt_);
  const std::uint32_t v = nodeIndex(target_, targetAt_);
  definitions_.reference(v, targetAt_);
  const std::size_t edge = graph_.edges.size();
  graph_.edges.emplace_back(u, v);
  graph_.edgeLines.push_back(LineReader::clampLine(opened.line));
  // A key given twice on one edge keeps its last number, and only the numbers kept say whether
  // it holds integers (else "w 1.5 w 2" would keep 2 typed as a real by the 1.5 it dropped).
  for (auto number = edgeNumbers_.rbegin(); number != edgeNumbers_.rend(); ++number) {
    EdgeKey& key = edgeKeys_[number->key];
    if (key.onThisEdge) continue;
    key.onThisEdge = true;
    key.integers = key.integers && number->integer;
    numeric_[key.slot].values.set(edge, number->value);
  }
  for (const EdgeNumber& number : edgeNumbers_) edgeKeys_[number.key].onThisEdge = false;
}

void GmlParser::finish(const Token& end) {
  if (!sawToken_) throw lexer_.errorAt(end, "empty file");
  if (stack_.size() > 1) {
    throw lexer_.errorAt(end, "unexpected end of file: the list opened on line " +
                                  std::to_string(stack_.back().opened.line) + " is not closed");
  }
  if (!sawGraph_) throw lexer_.errorAt(end, "no graph [ ... ] in the file");
  if (const auto undefined = definitions_.firstUndefined()) {
    throw lexer_.errorAt(undefined->second,
                         "edge names node id " +
                             ids_.label(static_cast<std::uint32_t>(undefined->first)) +
                             ", which is never defined");
  }
  for (const EdgeKey& key : edgeKeys_)
    if (key.kind == EdgeKey::Kind::Numeric && key.integers)
      numeric_[key.slot].type = ValueType::Long;
  // Keys that never had a value are kept too (their name is all the file said of them), after
  // those that had one.
  std::vector<std::string> valueless;
  {
    std::vector<std::string> names = keyNames_.release();
    for (std::size_t k = 0; k < edgeKeys_.size(); ++k)
      if (edgeKeys_[k].slot == EdgeKey::NONE) valueless.push_back(std::move(names[k]));
  }
  std::deque<EdgeKey>().swap(edgeKeys_);
  nodeKeyNames_.release();  // the names are in keptAttributes
  // Sized once, and moved one by one, each freed behind: a file may have a key per edge.
  graph_.edgeAttributes.reserve(numeric_.size());
  for (; !numeric_.empty(); numeric_.pop_front()) {
    numeric_.front().values.extendTo(graph_.edges.size());
    graph_.edgeAttributes.push_back(std::move(numeric_.front()));
  }
  for (std::string& name : valueless) {
    KeptAttribute& attribute = graph_.keptAttributes.emplace_back();
    attribute.name = std::move(name);
  }
  std::deque<std::size_t>().swap(nodeKeys_);
  std::deque<std::uint64_t>().swap(lastNodeOf_);
  // The names that messages use, sized once.
  std::size_t onEdges = 0;
  for (const KeptAttribute& attribute : graph_.keptAttributes)
    onEdges += attribute.of == KeptAttribute::Of::Edge;
  graph_.textAttributes.reserve(onEdges);
  graph_.nodeAttributes.reserve(graph_.keptAttributes.size() - onEdges);
  for (const KeptAttribute& attribute : graph_.keptAttributes)
    (attribute.of == KeptAttribute::Of::Edge ? graph_.textAttributes : graph_.nodeAttributes)
        .push_back(attribute.name);
  graph_.shrinkToFit();
}

}  // namespace

GraphData readGml(std::istream& in, std::string fileName, const ReadOptions& options) {
  return GmlParser(in, std::move(fileName), options).run();
}

}  // namespace kestrin::io
