#include <kestrin/io/AdjListReader.h>

#include <unordered_map>
#include <vector>

#include <kestrin/io/LabelInterner.h>
#include <kestrin/io/LineReader.h>

#include "Numbers.h"
#include "PythonDict.h"
#include "ReaderSupport.h"
#include "Tokens.h"

namespace kestrin::io {

namespace {

// A key of the edges' dictionaries: sparse, since any edge may have it or not.
struct DictKey {
  std::string name;
  NumericColumn rule{"key"};
  AttributeValues values;
  TextValues texts;
};

class AdjListParser {
 public:
  AdjListParser(std::istream& in, std::string fileName, bool multiline, const ReadOptions& options)
      : lines_(in, fileName, options), multiline_(multiline), options_(options) {
    graph_.fileName = std::move(fileName);
    graph_.format = multiline ? GraphFormat::MultilineAdjList : GraphFormat::AdjList;
  }

  GraphData run() {
    std::string_view line;
    bool sawText = false;
    while (lines_.next(line)) {
      const std::size_t first = firstNonBlank(line);
      if (first == std::string_view::npos) continue;
      sawText = true;
      if (line[first] == '#') continue;
      if (!multiline_) {
        adjacencyLine(line);
      } else if (remaining_ == 0) {
        nodeLine(line);
      } else {
        neighbourLine(line);
      }
    }
    if (!sawText) throw lines_.errorAtEnd("empty file");
    if (remaining_ != 0)
      throw lines_.errorAtEnd("the node on line " + std::to_string(nodeLine_) + " announces " +
                              std::to_string(announced_) + " neighbour lines, but " +
                              std::to_string(announced_ - remaining_) + " follow");
    if (labels_.size() == 0) throw lines_.errorAtEnd("no nodes found");
    finish();
    return std::move(graph_);
  }

 private:
  std::uint32_t intern(std::string_view label) {
    return internNode(labels_, label, lines_, options_);
  }

  void add(std::uint32_t u, std::uint32_t v) {
    graph_.edges.emplace_back(u, v);
    graph_.edgeLines.push_back(LineReader::clampLine(lines_.lineNumber()));
  }

  void adjacencyLine(std::string_view line) {
    std::size_t pos = 0;
    const std::uint32_t u = intern(nextToken(line, pos));
    for (std::string_view v = nextToken(line, pos); !v.empty(); v = nextToken(line, pos)) {
      if (v.front() == '{')
        throw lines_.errorAt(v.data(),
                             "an attribute dictionary in a one-line adjacency list: this looks "
                             "like networkx's write_multiline_adjlist (--format "
                             "multiline-adjlist)");
      add(u, intern(v));
    }
  }

  void nodeLine(std::string_view line) {
    std::size_t pos = 0;
    const std::string_view name = nextToken(line, pos);
    const std::string_view count = nextToken(line, pos);
    const std::string_view extra = nextToken(line, pos);
    if (count.empty())
      throw lines_.errorAt(line.data() + line.size(),
                           "node line needs 'name count' (the number of neighbour lines after "
                           "it)");
    if (!extra.empty()) throw lines_.errorAt(extra.data(), "node line has more than 'name count'");
    std::uint64_t k;
    if (parseUnsigned(count, k) != NumberStatus::Ok)
      throw lines_.errorAt(count.data(), "neighbour count " + quoted(count) + " is not a count");
    node_ = intern(name);
    announced_ = remaining_ = k;
    nodeLine_ = lines_.lineNumber();
  }

  void neighbourLine(std::string_view line) {
    const std::size_t first = firstNonBlank(line);
    std::size_t pos = first;
    while (pos < line.size() && !isBlank(line[pos])) ++pos;
    const std::string_view name = line.substr(first, pos - first);
    while (pos < line.size() && isBlank(line[pos])) ++pos;
    const std::string_view rest = line.substr(pos);
    --remaining_;
    add(node_, intern(name));
    if (rest.empty()) return;
    if (rest.front() != '{')
      throw lines_.errorAt(rest.data(), "expected an attribute dictionary such as {'weight': 1} "
                                        "after the neighbour");
    const char* end = endOfPythonGroup(rest.data(), rest.data() + rest.size());
    if (end == nullptr) throw lines_.errorAt(rest.data(), "unterminated attribute dictionary");
    const std::size_t after = firstNonBlank(rest.substr(static_cast<std::size_t>(end - rest.data())));
    if (after != std::string_view::npos)
      throw lines_.errorAt(end + after, "text after the attribute dictionary");
    dictionary(rest.substr(0, static_cast<std::size_t>(end - rest.data())));
  }

  void dictionary(std::string_view text) {
    splitPythonDict(text, lines_, entries_, scratch_);
    const std::size_t edge = graph_.edges.size() - 1;
    for (const DictEntry& entry : entries_) {
      const auto [found, added] = keyIndex_.try_emplace(std::string(entry.key), keys_.size());
      if (added) keys_.push_back(DictKey{std::string(entry.key), NumericColumn("key"), {}, {}});
      DictKey& key = keys_[found->second];
      if (key.values.size() > edge)
        throw lines_.errorAt(entry.keyAt, "key " + quoted(entry.key) + " appears twice");
      key.values.extendTo(edge + 1);
      if (entry.kind == DictEntry::Kind::None) continue;
      double value;
      const NumberStatus status = entry.kind == DictEntry::Kind::Number
                                      ? parseDouble(entry.value, value)
                                      : NumberStatus::Invalid;
      if (status == NumberStatus::Invalid) {
        if (key.rule.kind() != NumericColumn::Kind::Text)
          key.rule.text(
              lines_.errorAt(entry.valueAt, numberProblem(key.name, pythonText(entry.value), status)));
        key.texts.add(edge, pythonText(entry.value));
        continue;
      }
      key.rule.number(lines_.lineNumber());
      if (status != NumberStatus::Ok)
        throw lines_.errorAt(entry.valueAt, numberProblem(key.name, entry.value, status));
      key.values.set(edge, value);
    }
  }

  void finish() {
    for (DictKey& key : keys_)
      takeKeyedEdgeAttribute(graph_, key.name, key.rule, key.values, key.texts);
    graph_.nodeLabels = labels_.release();
    graph_.shrinkToFit();
  }

  LineReader lines_;
  bool multiline_;
  const ReadOptions& options_;
  GraphData graph_;
  LabelInterner labels_;
  std::uint32_t node_ = 0;
  std::uint64_t announced_ = 0;
  std::uint64_t remaining_ = 0;  // neighbour lines still to come for node_
  std::uint64_t nodeLine_ = 0;
  std::vector<DictKey> keys_;
  std::unordered_map<std::string, std::size_t> keyIndex_;
  std::vector<DictEntry> entries_;
  std::string scratch_;
};

}  // namespace

GraphData readAdjList(std::istream& in, std::string fileName, bool multiline,
                      const ReadOptions& options) {
  return AdjListParser(in, std::move(fileName), multiline, options).run();
}

}  // namespace kestrin::io
