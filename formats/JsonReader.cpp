#include <kestrin/io/JsonReader.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <streambuf>
#include <unordered_map>
#include <vector>

#include <kestrin/io/LabelInterner.h>

#include "Numbers.h"
#include "ReaderSupport.h"

namespace kestrin::io {

namespace {

using Json = nlohmann::json;

// The input a chunk at a time, keeping count of lines, so that an event can be placed.
class CountingInput final : public std::streambuf {
 public:
  CountingInput(std::istream& in, std::size_t chunk)
      : in_(in), buffer_(std::max<std::size_t>(chunk, 1)) {
    setg(buffer_.data(), buffer_.data(), buffer_.data());
    counted_ = buffer_.data();
  }

  // Line (1-based) and column of the next byte to be read. Counts from where the last call
  // stopped, so that asking at every element costs O(1) amortised.
  std::pair<std::uint64_t, std::uint64_t> where() const {
    for (; counted_ < gptr(); ++counted_) {
      if (*counted_ == '\n') {
        ++lines_;
        column_ = 0;
      } else {
        ++column_;
      }
    }
    return {lines_, column_ + 1};
  }

 protected:
  int_type underflow() override {
    where();  // counts the rest of the buffer
    in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    const auto got = static_cast<std::size_t>(in_.gcount());
    if (in_.bad()) throw std::ios_base::failure("cannot read");
    setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
    counted_ = buffer_.data();
    return got == 0 ? traits_type::eof() : traits_type::to_int_type(buffer_[0]);
  }

 private:
  std::istream& in_;
  std::vector<char> buffer_;
  // The position of counted_: its line, and the bytes of that line before it.
  mutable const char* counted_ = nullptr;
  mutable std::uint64_t lines_ = 1;
  mutable std::uint64_t column_ = 0;
};

// Where the reader is in the document.
enum class Place {
  Top,        // the top object's keys
  NodeList,   // the array "nodes"
  Node,       // a node's keys
  LinkList,   // the array "links" or "edges"
  Link,       // a link's keys
};

// A key of the links: sparse, as any link may have it or not.
struct LinkKey {
  std::string name;
  NumericColumn rule{"key"};
  AttributeValues values;
  TextValues texts;
  bool booleans = true;  // every text value so far is true or false
};

// A scalar as the events give it.
struct Scalar {
  enum class Kind { Null, Boolean, Number, String } kind = Kind::Null;
  std::string text;  // a number or string as written (booleans: true, false)
  double number = 0;
};

class JsonParser final : public nlohmann::json_sax<Json> {
 public:
  JsonParser(std::istream& in, std::string fileName, const ReadOptions& options)
      : input_(in, options.chunkSize), stream_(&input_), options_(options) {
    graph_.fileName = std::move(fileName);
    graph_.format = GraphFormat::Json;
  }

  GraphData run() {
    stream_.exceptions(std::ios::badbit);
    bool parsed = false;
    try {
      parsed = Json::sax_parse(stream_, this);
    } catch (const std::ios_base::failure&) {
      throw IoError(graph_.fileName, "cannot read", 0);
    }
    if (error_) std::rethrow_exception(error_);
    if (!parsed) throw errorHere("not valid JSON");
    finish();
    return std::move(graph_);
  }

  bool null() override { return scalar(Scalar{}); }
  bool boolean(bool value) override {
    return scalar(Scalar{Scalar::Kind::Boolean, value ? "true" : "false", 0});
  }
  bool number_integer(number_integer_t value) override {
    return scalar(Scalar{Scalar::Kind::Number, std::to_string(value), static_cast<double>(value)});
  }
  bool number_unsigned(number_unsigned_t value) override {
    return scalar(Scalar{Scalar::Kind::Number, std::to_string(value), static_cast<double>(value)});
  }
  bool number_float(number_float_t value, const string_t& text) override {
    return scalar(Scalar{Scalar::Kind::Number, text, value});
  }
  bool string(string_t& value) override {
    return scalar(Scalar{Scalar::Kind::String, std::move(value), 0});
  }
  bool binary(binary_t&) override { return fail("binary values are not JSON text"); }

  bool start_object(std::size_t) override {
    return guarded([&] {
      nest();
      if (skipping_ > 0) {
        ++skipping_;
      } else if (depth_ == 1) {
        return;  // the top object
      } else if (place_ == Place::NodeList) {
        startNode();
      } else if (place_ == Place::LinkList) {
        startLink();
      } else {
        ++skipping_;  // a value that is not read: "graph": {...}, a nested one in a node
      }
    });
  }

  bool end_object() override {
    return guarded([&] {
      --depth_;
      if (skipping_ > 0) {
        --skipping_;
      } else if (place_ == Place::Node) {
        place_ = Place::NodeList;
        endNode();
      } else if (place_ == Place::Link) {
        place_ = Place::LinkList;
        endLink();
      }
    });
  }

  bool start_array(std::size_t) override {
    return guarded([&] {
      nest();
      if (depth_ == 1) throw errorHere("expected an object with 'nodes' and 'links', not an array");
      if (skipping_ > 0 || place_ != Place::Top) {
        ++skipping_;
        return;
      }
      if (key_ == "nodes") {
        if (sawNodes_) throw errorHere("a second 'nodes'");
        sawNodes_ = true;
        place_ = Place::NodeList;
      } else if (key_ == "links" || key_ == "edges") {
        if (sawLinks_) throw errorHere("both 'links' and 'edges', or one twice");
        sawLinks_ = true;
        place_ = Place::LinkList;
      } else {
        ++skipping_;
      }
      key_.clear();
    });
  }

  bool end_array() override {
    return guarded([&] {
      --depth_;
      if (skipping_ > 0) {
        --skipping_;
      } else {
        place_ = Place::Top;
      }
    });
  }

  bool key(string_t& name) override {
    return guarded([&] {
      if (skipping_ > 0) return;
      key_ = std::move(name);
    });
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& problem) override {
    std::string message = problem.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 3: syntax error while
    // parsing value - invalid literal; last read: 'x'" becomes what follows "parse error ... :".
    const std::size_t colon = message.find(": ");
    if (colon != std::string::npos) message = message.substr(colon + 2);
    return fail(message);
  }

 private:
  template <typename Body>
  bool guarded(Body&& body) {
    if (error_) return false;
    try {
      body();
      return true;
    } catch (...) {
      error_ = std::current_exception();
      return false;
    }
  }

  bool fail(const std::string& message) {
    return guarded([&] { throw errorHere(message); });
  }

  ParseError errorHere(std::string message) const {
    const auto [line, column] = input_.where();
    return ParseError(graph_.fileName, line, column, std::move(message));
  }

  void nest() {
    if (++depth_ > options_.maxNesting)
      throw errorHere("arrays and objects nested deeper than " +
                      std::to_string(options_.maxNesting));
  }

  bool scalar(Scalar value) {
    return guarded([&] {
      if (skipping_ > 0) return;
      if (value.kind == Scalar::Kind::String && value.text.size() > options_.maxLineLength)
        throw errorHere("a string longer than " + std::to_string(options_.maxLineLength) +
                        " bytes");
      switch (place_) {
        case Place::Top:
          if (key_ == "directed") {
            if (value.kind != Scalar::Kind::Boolean) throw errorHere("'directed' is not true or false");
            graph_.directed = value.text == "true";
          }
          key_.clear();
          return;
        case Place::Node:
          nodeValue(std::move(value));
          return;
        case Place::Link:
          linkValue(std::move(value));
          return;
        case Place::NodeList:
          throw errorHere("a node that is not an object");
        case Place::LinkList:
          throw errorHere("a link that is not an object");
      }
    });
  }

  void startNode() {
    place_ = Place::Node;
    nodeId_.reset();
    nodeName_.reset();
    nodeLabel_.reset();
    nodeValues_.clear();
  }

  void nodeValue(Scalar value) {
    const std::string key = std::move(key_);
    key_.clear();
    if (value.kind == Scalar::Kind::Null) return;
    if (key == "id") {
      if (value.kind != Scalar::Kind::Number && value.kind != Scalar::Kind::String)
        throw errorHere("a node id that is neither a number nor a string");
      nodeId_ = std::move(value.text);
    } else if (key == "name") {
      nodeName_ = std::move(value.text);
    } else if (key == "label") {
      nodeLabel_ = std::move(value.text);
    } else {
      nodeValues_.emplace_back(key, std::move(value));
    }
  }

  void endNode() {
    const std::size_t position = nodeCount_++;
    if (nodeCount_ == 1) byIndex_ = !nodeId_;
    if (byIndex_ == static_cast<bool>(nodeId_))
      throw errorHere(byIndex_ ? "this node has an 'id', the first one has none"
                               : "this node has no 'id', unlike the first one");
    const std::uint32_t node = byIndex_ ? this->node(std::to_string(position)) : this->node(*nodeId_);
    const auto [line, column] = input_.where();
    (void)column;
    if (const std::uint64_t first = defined_.define(node, line); first != 0)
      throw errorHere("node " + io::quoted(byIndex_ ? std::to_string(position) : *nodeId_) +
                      " defined twice (first on line " + std::to_string(first) + ")");
    if (nodeName_) {
      labels_.emplace_back(node, std::move(*nodeName_));
    } else if (nodeLabel_) {
      labels_.emplace_back(node, std::move(*nodeLabel_));
    }
    for (auto& [key, value] : nodeValues_) {
      const auto [found, added] = nodeKeys_.try_emplace(key, graph_.keptAttributes.size());
      if (added) {
        KeptAttribute kept;
        kept.name = key;
        kept.of = KeptAttribute::Of::Node;
        graph_.keptAttributes.push_back(std::move(kept));
        graph_.nodeAttributes.push_back(key);
      }
      graph_.keptAttributes[found->second].values.add(node, value.text);
    }
  }

  std::uint32_t node(const std::string& id) {
    const std::uint32_t index = ids_.intern(id);
    if (index == defined_.size()) {
      if (ids_.size() > options_.maxNodes)
        throw errorHere("more than " + std::to_string(options_.maxNodes) + " nodes");
      defined_.add();
    }
    return index;
  }

  void startLink() {
    place_ = Place::Link;
    source_.reset();
    target_.reset();
    linkLine_ = input_.where();
    graph_.edges.emplace_back(0, 0);
    graph_.edgeLines.push_back(LineReader::clampLine(linkLine_.first));
  }

  void linkValue(Scalar value) {
    const std::string key = std::move(key_);
    key_.clear();
    const std::size_t edge = graph_.edges.size() - 1;
    if (key == "source" || key == "target") {
      if (value.kind != Scalar::Kind::Number && value.kind != Scalar::Kind::String)
        throw errorHere("a link's " + key + " is neither a number nor a string");
      (key == "source" ? source_ : target_) = std::move(value.text);
      return;
    }
    const auto [found, added] = linkKeyIndex_.try_emplace(key, linkKeys_.size());
    if (added) linkKeys_.push_back(LinkKey{key, NumericColumn("key"), {}, {}, true});
    LinkKey& linkKey = linkKeys_[found->second];
    if (linkKey.values.size() > edge) throw errorHere("key " + io::quoted(key) + " appears twice");
    linkKey.values.extendTo(edge + 1);
    switch (value.kind) {
      case Scalar::Kind::Null:
        return;
      case Scalar::Kind::Number:
        linkKey.rule.number(input_.where().first);
        linkKey.values.set(edge, value.number);
        return;
      case Scalar::Kind::Boolean:
      case Scalar::Kind::String:
        if (linkKey.rule.kind() != NumericColumn::Kind::Text)
          linkKey.rule.text(errorHere(numberProblem(key, value.text, NumberStatus::Invalid)));
        linkKey.booleans = linkKey.booleans && value.kind == Scalar::Kind::Boolean;
        linkKey.texts.add(edge, value.text);
        return;
    }
  }

  void endLink() {
    if (!source_ || !target_)
      throw ParseError(graph_.fileName, linkLine_.first, linkLine_.second,
                       "a link without a source and a target");
    const Where at{linkLine_.first, linkLine_.second};
    const std::uint32_t u = node(*source_);
    const std::uint32_t v = node(*target_);
    defined_.reference(u, at);
    defined_.reference(v, at);
    graph_.edges.back() = {u, v};
  }

  void finish() {
    if (!sawNodes_ && !sawLinks_)
      throw errorHere("no 'nodes' and no 'links' (node-link data as networkx and d3 write it)");
    const auto earlier = [](const Where& a, const Where& b) {
      return a.line < b.line || (a.line == b.line && a.column < b.column);
    };
    if (const auto undefined = defined_.firstUndefined(earlier)) {
      const std::string& id = ids_.label(static_cast<std::uint32_t>(undefined->first));
      throw ParseError(graph_.fileName, undefined->second.line, undefined->second.column,
                       "a link names " + std::string(byIndex_ ? "the node at index " : "node ") +
                           io::quoted(id) + ", which " +
                           (byIndex_ ? "is beyond the " + std::to_string(nodeCount_) + " nodes"
                                     : "is never defined"));
    }
    graph_.nodeLabels = ids_.release();
    // Interned in order of appearance: by index, node k must be at index k for the links.
    if (byIndex_) renumberByIndex();
    for (auto& [node, label] : labels_) graph_.nodeLabels[node] = std::move(label);
    for (LinkKey& key : linkKeys_)
      takeKeyedEdgeAttribute(graph_, key.name, key.rule, key.values, key.texts,
                             key.booleans ? ValueType::Boolean : ValueType::String);
    graph_.shrinkToFit();
  }

  // Nodes without ids were interned under their position's text, which links may have named
  // first: node k is put at index k.
  void renumberByIndex() {
    const std::size_t n = graph_.nodeLabels.size();
    std::vector<std::uint32_t> at(n);
    for (std::size_t i = 0; i < n; ++i) {
      std::uint64_t position = 0;
      parseUnsigned(graph_.nodeLabels[i], position);
      at[i] = static_cast<std::uint32_t>(position);
    }
    for (auto& [u, v] : graph_.edges) u = at[u], v = at[v];
    for (auto& entry : labels_) entry.first = at[entry.first];
    for (KeptAttribute& kept : graph_.keptAttributes) {
      TextValues values;
      std::vector<std::pair<std::uint32_t, std::string>> moved;
      for (std::size_t i = 0; i < kept.values.size(); ++i)
        moved.emplace_back(at[kept.values.indexAt(i)], std::string(kept.values.textAt(i)));
      std::sort(moved.begin(), moved.end(),
                [](const auto& a, const auto& b) { return a.first < b.first; });
      for (const auto& [node, text] : moved) values.add(node, text);
      kept.values = std::move(values);
    }
    for (std::size_t i = 0; i < n; ++i) graph_.nodeLabels[i] = std::to_string(i);
  }

  struct Where {
    std::uint64_t line;
    std::uint64_t column;
  };

  CountingInput input_;
  std::istream stream_;
  const ReadOptions& options_;
  GraphData graph_;
  std::exception_ptr error_;
  unsigned depth_ = 0;
  unsigned skipping_ = 0;  // depth inside a value that is skipped
  Place place_ = Place::Top;
  std::string key_;
  bool sawNodes_ = false;
  bool sawLinks_ = false;
  bool byIndex_ = false;  // the nodes have no ids: links name them by position
  std::size_t nodeCount_ = 0;
  LabelInterner ids_;
  NodeDefinitions<Where> defined_;
  std::optional<std::string> nodeId_;
  std::optional<std::string> nodeName_;
  std::optional<std::string> nodeLabel_;
  std::vector<std::pair<std::string, Scalar>> nodeValues_;
  std::unordered_map<std::string, std::size_t> nodeKeys_;
  std::vector<std::pair<std::uint32_t, std::string>> labels_;
  std::optional<std::string> source_;
  std::optional<std::string> target_;
  std::pair<std::uint64_t, std::uint64_t> linkLine_;
  std::vector<LinkKey> linkKeys_;
  std::unordered_map<std::string, std::size_t> linkKeyIndex_;
};

}  // namespace

GraphData readJson(std::istream& in, std::string fileName, const ReadOptions& options) {
  return JsonParser(in, std::move(fileName), options).run();
}

}  // namespace kestrin::io
