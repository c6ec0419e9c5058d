#include <kestrin/io/GraphFormat.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "Numbers.h"
#include "Tokens.h"

namespace kestrin::io {

namespace {

// The lines of the head one at a time; the last one only when the head is complete, since a
// line cut off by the head's end would count wrong fields.
class HeadLines {
 public:
  HeadLines(std::string_view head, bool complete) : rest_(head), complete_(complete) {}

  bool next(std::string_view& line) {
    const std::size_t newline = rest_.find('\n');
    if (newline == std::string_view::npos) {
      if (!complete_ || rest_.empty()) return false;
      line = rest_;
      rest_ = {};
    } else {
      line = rest_.substr(0, newline);
      rest_.remove_prefix(newline + 1);
    }
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
  }

 private:
  std::string_view rest_;
  bool complete_;
};

std::vector<std::string_view> tokensOf(std::string_view line) {
  std::vector<std::string_view> tokens;
  std::size_t pos = 0;
  for (std::string_view token = nextToken(line, pos); !token.empty();
       token = nextToken(line, pos)) {
    tokens.push_back(token);
  }
  return tokens;
}

bool isUnsigned(std::string_view token, std::uint64_t& value) noexcept {
  return !token.empty() && token[0] != '+' && parseUnsigned(token, value) == NumberStatus::Ok;
}

bool looksLikeGml(std::string_view head) {
  // GML is key-value pairs; the files tools write start with "graph [", some after a Creator
  // and a Version key.
  std::size_t pos = 0;
  for (;;) {
    while (pos < head.size() && (isBlank(head[pos]) || head[pos] == '\n')) ++pos;
    if (pos < head.size() && head[pos] == '#') {  // a comment line
      while (pos < head.size() && head[pos] != '\n') ++pos;
      continue;
    }
    const std::size_t start = pos;
    while (pos < head.size() && !isBlank(head[pos]) && head[pos] != '\n' && head[pos] != '[') ++pos;
    const std::string_view key = head.substr(start, pos - start);
    if (key.empty()) return false;
    while (pos < head.size() && (isBlank(head[pos]) || head[pos] == '\n')) ++pos;
    if (equalsIgnoreCase(key, "graph")) return pos < head.size() && head[pos] == '[';
    if (!equalsIgnoreCase(key, "creator") && !equalsIgnoreCase(key, "version")) return false;
    // Skip the value: a quoted string or a token.
    if (pos < head.size() && head[pos] == '"') {
      const std::size_t close = head.find('"', pos + 1);
      if (close == std::string_view::npos) return false;
      pos = close + 1;
    } else {
      while (pos < head.size() && !isBlank(head[pos]) && head[pos] != '\n') ++pos;
    }
  }
}

bool isDimacsComment(std::string_view line) noexcept {
  const std::size_t first = firstNonBlank(line);
  return first != std::string_view::npos && line[first] == 'c' &&
         (first + 1 == line.size() || isBlank(line[first + 1]));
}

bool looksLikeDimacs(std::string_view head, bool complete) {
  HeadLines lines(head, complete);
  std::string_view line;
  while (lines.next(line)) {
    if (firstNonBlank(line) == std::string_view::npos || isDimacsComment(line)) continue;
    const std::vector<std::string_view> tokens = tokensOf(line);
    std::uint64_t count;
    return tokens.size() == 4 && tokens[0] == "p" && !isNumber(tokens[1]) &&
           isUnsigned(tokens[2], count) && isUnsigned(tokens[3], count);
  }
  return false;
}

bool looksLikeMetis(std::string_view head, bool complete) {
  HeadLines lines(head, complete);
  std::string_view line;
  std::vector<std::string_view> header;
  while (lines.next(line)) {
    const std::size_t first = firstNonBlank(line);
    if (first == std::string_view::npos) continue;
    if (line[first] == '%') continue;
    header = tokensOf(line);
    break;
  }
  if (header.size() < 2 || header.size() > 4) return false;
  std::uint64_t nodes;
  std::uint64_t edges;
  std::uint64_t fmt = 0;
  std::uint64_t constraints = 1;
  if (!isUnsigned(header[0], nodes) || !isUnsigned(header[1], edges)) return false;
  if (header.size() >= 3) {
    if (header[2].size() > 3 || header[2].find_first_not_of("01") != std::string_view::npos) {
      return false;
    }
    isUnsigned(header[2], fmt);
  }
  if (header.size() == 4 && !isUnsigned(header[3], constraints)) return false;
  if (header.size() == 4) return true;  // no edge list has four numeric columns
  const bool edgeWeights = fmt % 10 == 1;
  const bool nodeWeights = fmt / 10 % 10 == 1;
  const bool nodeSizes = fmt / 100 == 1;
  // An edge list would have as many fields on every line as on the first.
  std::size_t lineCount = 0;
  std::size_t fields = header.size();
  bool sameFields = true;
  bool namesWithin = true;
  while (lines.next(line)) {
    const std::size_t first = firstNonBlank(line);
    if (first != std::string_view::npos && line[first] == '%') continue;
    const std::vector<std::string_view> tokens = tokensOf(line);
    ++lineCount;
    if (tokens.size() != header.size()) sameFields = false;
    for (const std::string_view token : tokens) {
      std::uint64_t value;
      if (!isUnsigned(token, value)) return false;
      if (value == 0 || value > nodes) namesWithin = false;
    }
  }
  if (lineCount == 0) return false;
  // Without weights every entry names a node, which the lines of an edge list seldom all do
  // (its first line would have to be a self-loop or name the largest node first).
  if (fmt == 0 && !namesWithin) return false;
  if (!sameFields) return true;
  // Every line as long as the header: METIS only when that length is the degree the counts give
  // (2m = n d), and, without weights, every entry names a node.
  const std::size_t perNode = (nodeSizes ? 1 : 0) + (nodeWeights ? constraints : 0);
  if (fields < perNode || (fields - perNode) % (edgeWeights ? 2 : 1) != 0) return false;
  const std::uint64_t degree = (fields - perNode) / (edgeWeights ? 2 : 1);
  return 2 * edges == nodes * degree;
}

bool looksLikeSemicolonCsv(std::string_view head, bool complete) {
  HeadLines lines(head, complete);
  std::string_view line;
  while (lines.next(line)) {
    const std::size_t first = firstNonBlank(line);
    if (first == std::string_view::npos || line[first] == '#' || line[first] == '%') continue;
    return line.find(';') != std::string_view::npos &&
           line.find_first_of(",\t") == std::string_view::npos;
  }
  return false;
}

}  // namespace

GraphFormat detectFormat(std::string_view head, bool complete) noexcept {
  // The inspection makes a few small vectors; a failure to allocate them says nothing about
  // the format, so it falls back to the edge list, whose reader then meets the same shortage.
  try {
    if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
    std::size_t start = 0;
    while (start < head.size() && (isBlank(head[start]) || head[start] == '\n')) ++start;
    if (start < head.size() && head[start] == '<') return GraphFormat::GraphML;
    if (looksLikeGml(head)) return GraphFormat::Gml;
    if (looksLikeDimacs(head, complete)) return GraphFormat::Dimacs;
    if (looksLikeMetis(head, complete)) return GraphFormat::Metis;
    if (looksLikeSemicolonCsv(head, complete)) return GraphFormat::Csv;
  } catch (...) {
  }
  return GraphFormat::EdgeList;
}

}  // namespace kestrin::io
