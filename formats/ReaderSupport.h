#ifndef KESTRIN_FORMATS_READER_SUPPORT_H
#define KESTRIN_FORMATS_READER_SUPPORT_H

// The rules every reader shares, so that each reader keeps only its grammar: how much to reserve
// from a count a file announces, what an absent value is, when an attribute is numeric, where a
// keyed edge attribute ends up, which nodes were named but never defined, and the node limit.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <kestrin/io/Errors.h>
#include <kestrin/io/GraphData.h>
#include <kestrin/io/LabelInterner.h>
#include <kestrin/io/LineReader.h>
#include <kestrin/io/ReadOptions.h>

#include "Numbers.h"

namespace kestrin::io {

// The most elements reserved up front from a count the file announces: a header may lie, and a
// wrong count must not cost more than the file itself.
inline constexpr std::size_t RESERVE_CAP = std::size_t{1} << 16;

inline std::size_t reserveFor(std::uint64_t announced) noexcept {
  return static_cast<std::size_t>(std::min<std::uint64_t>(announced, RESERVE_CAP));
}

// The value of an edge attribute that an edge does not give (and that has no default).
inline constexpr double MISSING = std::numeric_limits<double>::quiet_NaN();

// Whether an attribute (an edge-list column, a GML key) holds numbers. It does as soon as one of
// its values is a number; from then on a value that is not a number is an error, and a number
// after text is an error at the first text. So the first mismatch is the error, wherever it
// stands, and a typo cannot turn a weight into text. Absent values change nothing.
class NumericColumn {
 public:
  enum class Kind { Open, Numeric, Text };  // Open: only absent values yet

  // noun names the attribute in messages: "column", "key".
  explicit NumericColumn(const char* noun) noexcept : noun_(noun) {}

  // A column that is numeric by its place whatever it holds, e.g. a plain edge list's third one.
  static NumericColumn numeric(const char* noun) noexcept {
    NumericColumn column(noun);
    column.kind_ = Kind::Numeric;
    return column;
  }

  Kind kind() const noexcept { return kind_; }
  bool isNumeric() const noexcept { return kind_ == Kind::Numeric; }

  // A value that is not a number; problem is the error at that value. Throws it, with where the
  // column had its first number and then `hint`, when the column is numeric; otherwise the column
  // is text and keeps the first such error.
  void text(ParseError problem, std::string_view hint = {}) {
    if (kind_ == Kind::Numeric) {
      throw ParseError(problem.file(), problem.line(), problem.column(),
                       problem.message() + numbersOn(numberLine_) + std::string(hint));
    }
    if (kind_ == Kind::Open) {
      kind_ = Kind::Text;
      firstText_.emplace(std::move(problem));
    }
  }

  // A number on `line`. Throws the first text's error when the column is text.
  void number(std::uint64_t line) {
    if (kind_ == Kind::Text) {
      const ParseError& first = *firstText_;
      throw ParseError(first.file(), first.line(), first.column(),
                       first.message() + numbersOn(line));
    }
    if (kind_ == Kind::Open) {
      kind_ = Kind::Numeric;
      numberLine_ = line;
    }
  }

 private:
  std::string numbersOn(std::uint64_t line) const {
    if (line == 0) return {};
    return ", but the " + std::string(noun_) + " has one on line " + std::to_string(line);
  }

  const char* noun_;
  Kind kind_ = Kind::Open;
  std::uint64_t numberLine_ = 0;         // where the first number stood; 0: by its place
  std::optional<ParseError> firstText_;  // set when Text
};

// Hands a keyed edge attribute over to `graph` once the file is read: numeric (its rule says so)
// it becomes an edge attribute, its values extended to every edge; otherwise its name is listed
// among the text attributes and its texts are kept as written, with `type`. Moves from name,
// values and texts.
inline void takeKeyedEdgeAttribute(GraphData& graph, std::string& name, const NumericColumn& rule,
                                   AttributeValues& values, TextValues& texts,
                                   ValueType type = ValueType::String) {
  if (rule.isNumeric()) {
    values.extendTo(graph.edges.size());
    graph.edgeAttributes.push_back(EdgeAttribute{std::move(name), std::move(values)});
    return;
  }
  graph.textAttributes.push_back(name);
  KeptAttribute kept;
  kept.name = std::move(name);
  kept.of = KeptAttribute::Of::Edge;
  kept.type = type;
  kept.values = std::move(texts);
  graph.keptAttributes.push_back(std::move(kept));
}

// The node `label` names in a line-based file, added when new; refuses, at the current line, the
// node past options.maxNodes.
inline std::uint32_t internNode(LabelInterner& labels, std::string_view label,
                                const LineReader& lines, const ReadOptions& options) {
  const std::uint32_t node = labels.intern(label);
  if (labels.size() > options.maxNodes)
    throw lines.errorAtLine("more than " + std::to_string(options.maxNodes) + " nodes");
  return node;
}

// Which nodes a file has defined, and where an edge first named each node that is not (yet).
// Where is the reader's position type. Nodes are indexes 0..size()-1, added as the file names
// them. 8 bytes a node, and a place only for the nodes an edge names before their definition
// (files mostly define their nodes first): a file that is all nodes costs no Where per node.
template <typename Where>
class NodeDefinitions {
 public:
  std::size_t size() const noexcept { return definedOn_.size(); }

  // One more node, neither defined nor named by an edge.
  void add() { definedOn_.push_back(UNSEEN); }

  // Records the definition of `node` on `line` (at least 1). Answers the line of an earlier
  // definition, or 0 when this is the first.
  std::uint64_t define(std::size_t node, std::uint64_t line) {
    const std::uint64_t earlier = definedOn_[node];
    if (earlier == UNSEEN || earlier == NAMED) {
      definedOn_[node] = line;
      return 0;
    }
    return earlier;
  }

  // An edge names `node` at `at`; only the first reference to an undefined node is kept.
  void reference(std::size_t node, const Where& at) {
    if (definedOn_[node] != UNSEEN) return;
    definedOn_[node] = NAMED;
    named_.emplace_back(node, at);
  }

  // The undefined node to blame, with where it was first named: the first in node order among
  // those whose reference no other is `earlier` than. None when every node is defined.
  template <typename Earlier>
  std::optional<std::pair<std::size_t, Where>> firstUndefined(Earlier earlier) const {
    std::vector<std::pair<std::size_t, Where>> undefined;
    for (const auto& reference : named_)
      if (definedOn_[reference.first] == NAMED) undefined.push_back(reference);
    if (undefined.empty()) return std::nullopt;
    std::sort(undefined.begin(), undefined.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t blamed = 0;
    for (std::size_t i = 1; i < undefined.size(); ++i)
      if (earlier(undefined[i].second, undefined[blamed].second)) blamed = i;
    return undefined[blamed];
  }

  // The first undefined node in node order.
  std::optional<std::pair<std::size_t, Where>> firstUndefined() const {
    return firstUndefined([](const Where&, const Where&) { return false; });
  }

 private:
  // Lines are at least 1, and no file has 2^64 - 2 lines.
  static constexpr std::uint64_t UNSEEN = 0;                 // neither defined nor named yet
  static constexpr std::uint64_t NAMED = ~std::uint64_t{0};  // named by an edge, not defined

  std::vector<std::uint64_t> definedOn_;  // by node: line of its definition, or UNSEEN, NAMED
  // Where an edge first named each node it named before the node's definition, in file order.
  std::vector<std::pair<std::size_t, Where>> named_;
};

// The node count a header announces (text, as written); `announcer` names the line in the
// message ("header", "problem line"). Refuses a malformed count and one above options.maxNodes,
// before anything is allocated for it.
inline std::uint64_t announcedNodeCount(std::string_view text, const char* announcer,
                                        const LineReader& lines, const ReadOptions& options) {
  std::uint64_t nodes = 0;
  if (const NumberStatus status = parseUnsigned(text, nodes); status != NumberStatus::Ok) {
    throw lines.errorAt(text.data(), numberProblem("node count", text, status));
  }
  if (nodes > options.maxNodes) {
    throw lines.errorAt(text.data(), std::string(announcer) + " announces " +
                                         std::to_string(nodes) + " nodes, more than the limit of " +
                                         std::to_string(options.maxNodes));
  }
  return nodes;
}

// The edge count a header announces; refuses a malformed one.
inline std::uint64_t announcedEdgeCount(std::string_view text, const LineReader& lines) {
  std::uint64_t edges = 0;
  if (const NumberStatus status = parseUnsigned(text, edges); status != NumberStatus::Ok) {
    throw lines.errorAt(text.data(), numberProblem("edge count", text, status));
  }
  return edges;
}

}  // namespace kestrin::io

#endif
