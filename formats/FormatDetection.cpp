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

// What the head's first line, read as a METIS header, makes of the head: Metis when its lines
// do not read as edges (their field counts differ, one is empty, one has more than three), Both
// when they do and the METIS reading fits as well (every line as long as the degree that the
// counts give, 2m = n d, and without weights every entry names a node), Neither otherwise.
enum class MetisReading { Neither, Metis, Both };

MetisReading readAsMetis(std::string_view head, bool complete, std::uint64_t& headerLine) {
  HeadLines lines(head, complete);
  std::string_view line;
  std::vector<std::string_view> header;
  headerLine = 0;
  while (lines.next(line)) {
    ++headerLine;
    const std::size_t first = firstNonBlank(line);
    if (first == std::string_view::npos) continue;
    if (line[first] == '%') continue;
    header = tokensOf(line);
    break;
  }
  if (header.size() < 2 || header.size() > 4) return MetisReading::Neither;
  std::uint64_t nodes;
  std::uint64_t edges;
  std::uint64_t fmt = 0;
  std::uint64_t constraints = 1;
  if (!isUnsigned(header[0], nodes) || !isUnsigned(header[1], edges)) return MetisReading::Neither;
  if (header.size() >= 3) {
    if (header[2].size() > 3 || header[2].find_first_not_of("01") != std::string_view::npos) {
      return MetisReading::Neither;
    }
    isUnsigned(header[2], fmt);
  }
  if (header.size() == 4 && !isUnsigned(header[3], constraints)) return MetisReading::Neither;
  if (header.size() == 4) return MetisReading::Metis;  // no edge list has four numeric columns
  const bool edgeWeights = fmt % 10 == 1;
  const bool nodeWeights = fmt / 10 % 10 == 1;
  const bool nodeSizes = fmt / 100 == 1;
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
      if (!isUnsigned(token, value)) return MetisReading::Neither;
      if (value == 0 || value > nodes) namesWithin = false;
    }
  }
  if (lineCount == 0) return MetisReading::Neither;
  // Without weights every entry names a node, which the lines of an edge list seldom all do
  // (its first line would have to be a self-loop or name the largest node first).
  if (fmt == 0 && !namesWithin) return MetisReading::Neither;
  if (!sameFields) return MetisReading::Metis;
  const std::size_t perNode = (nodeSizes ? 1 : 0) + (nodeWeights ? constraints : 0);
  if (fields < perNode || (fields - perNode) % (edgeWeights ? 2 : 1) != 0)
    return MetisReading::Neither;
  const std::uint64_t degree = (fields - perNode) / (edgeWeights ? 2 : 1);
  return 2 * edges == nodes * degree ? MetisReading::Both : MetisReading::Neither;
}

// The first line that is neither blank nor a '#' or '%' comment, and its number.
bool firstDataLine(std::string_view head, bool complete, std::string_view& found,
                   std::uint64_t& number) {
  HeadLines lines(head, complete);
  std::string_view line;
  number = 0;
  while (lines.next(line)) {
    ++number;
    const std::size_t first = firstNonBlank(line);
    if (first == std::string_view::npos || line[first] == '#' || line[first] == '%') continue;
    found = line.substr(first);
    return true;
  }
  return false;
}

// Whether a first line with ';' in it reads as an edge list's line when blanks separate the
// fields: two fields, or three with a number last, and no field that a ';' starts or ends (as
// "a; b; 1" has).
bool readsSplitByBlanks(std::string_view line) {
  const std::vector<std::string_view> tokens = tokensOf(line);
  if (tokens.size() != 2 && tokens.size() != 3) return false;
  for (const std::string_view token : tokens)
    if (token.front() == ';' || token.back() == ';') return false;
  return tokens.size() == 2 || isNumber(tokens[2]);
}

bool looksLikeSemicolonCsv(std::string_view head, bool complete) {
  std::string_view line;
  std::uint64_t number;
  if (!firstDataLine(head, complete, line, number)) return false;
  return line.find(';') != std::string_view::npos &&
         line.find_first_of(",\t") == std::string_view::npos && !readsSplitByBlanks(line);
}

// pandas' to_csv with its index: the header row starts with an empty field (",source,target").
bool looksLikePandasCsv(std::string_view head, bool complete) {
  std::string_view line;
  std::uint64_t number;
  return firstDataLine(head, complete, line, number) && line.size() > 1 && line[0] == ',' &&
         line[1] != ',';
}

// LGL: "# node" lines, each followed by the node's neighbours, "name [weight]". An edge list
// whose comment is one word looks alike, so the head must show more of it: two such lines, or a
// neighbour line of one field, which no edge list has; and no line of three fields or more.
bool looksLikeLgl(std::string_view head, bool complete) {
  HeadLines lines(head, complete);
  std::string_view line;
  std::size_t nodeLines = 0;
  bool single = false;
  bool started = false;
  while (lines.next(line)) {
    const std::vector<std::string_view> tokens = tokensOf(line);
    if (tokens.empty()) continue;
    if (tokens[0].front() == '#') {
      if (tokens[0] != "#" || tokens.size() != 2) return false;
      ++nodeLines;
      started = true;
      continue;
    }
    if (!started || tokens.size() > 2) return false;
    if (tokens.size() == 1) single = true;
  }
  return started && (nodeLines >= 2 || single);
}

// The first tag's name of an XML document, after its declaration, comments and doctype.
std::string_view rootElement(std::string_view head) noexcept {
  std::size_t pos = 0;
  for (;;) {
    pos = head.find('<', pos);
    if (pos == std::string_view::npos || pos + 1 >= head.size()) return {};
    const char next = head[pos + 1];
    if (next == '?' || next == '!') {
      const std::size_t close = head.find('>', pos);
      if (close == std::string_view::npos) return {};
      pos = close + 1;
      continue;
    }
    std::size_t end = pos + 1;
    while (end < head.size() && !isBlank(head[end]) && head[end] != '\n' && head[end] != '>' &&
           head[end] != '/')
      ++end;
    std::string_view name = head.substr(pos + 1, end - pos - 1);
    const std::size_t colon = name.find(':');
    if (colon != std::string_view::npos) name.remove_prefix(colon + 1);
    return name;
  }
}

// DOT: an optional "strict", then "graph" or "digraph", an optional name and '{'; "//", "/*"
// and '#' comments before it.
bool looksLikeDot(std::string_view head) noexcept {
  std::size_t pos = 0;
  const auto skip = [&]() {
    for (;;) {
      while (pos < head.size() && (isBlank(head[pos]) || head[pos] == '\n')) ++pos;
      if (head.substr(pos, 2) == "//" || (pos < head.size() && head[pos] == '#')) {
        while (pos < head.size() && head[pos] != '\n') ++pos;
      } else if (head.substr(pos, 2) == "/*") {
        const std::size_t close = head.find("*/", pos + 2);
        pos = close == std::string_view::npos ? head.size() : close + 2;
      } else {
        return;
      }
    }
  };
  const auto word = [&]() {
    skip();
    const std::size_t start = pos;
    while (pos < head.size() && !isBlank(head[pos]) && head[pos] != '\n' && head[pos] != '{' &&
           head[pos] != '[')
      ++pos;
    return head.substr(start, pos - start);
  };
  std::string_view first = word();
  if (equalsIgnoreCase(first, "strict")) first = word();
  if (!equalsIgnoreCase(first, "graph") && !equalsIgnoreCase(first, "digraph")) return false;
  skip();
  if (pos < head.size() && head[pos] == '{') return true;
  if (pos < head.size() && head[pos] == '[') return false;  // GML's "graph ["
  // The graph's name: a word, or a quoted string.
  if (pos < head.size() && head[pos] == '"') {
    const std::size_t close = head.find('"', pos + 1);
    if (close == std::string_view::npos) return false;
    pos = close + 1;
  } else {
    word();
  }
  skip();
  return pos < head.size() && head[pos] == '{';
}

// Pajek: '%' comments, then a "*Vertices n" or "*Network name" line (or straight "*Edges").
bool looksLikePajek(std::string_view head, bool complete) {
  HeadLines lines(head, complete);
  std::string_view line;
  while (lines.next(line)) {
    const std::size_t first = firstNonBlank(line);
    if (first == std::string_view::npos || line[first] == '%') continue;
    std::size_t pos = first;
    const std::string_view token = nextToken(line, pos);
    for (const std::string_view star : {"*vertices", "*network", "*edges", "*arcs", "*edgeslist",
                                        "*arcslist", "*matrix"})
      if (equalsIgnoreCase(token, star)) return true;
    return false;
  }
  return false;
}

// networkx's adjacency list writers start with comment lines, one of them "# GMT <date>".
bool looksLikeNetworkxAdjacency(std::string_view head, bool complete) {
  HeadLines lines(head, complete);
  std::string_view line;
  while (lines.next(line)) {
    const std::size_t first = firstNonBlank(line);
    if (first == std::string_view::npos) continue;
    if (line[first] != '#') return false;
    if (line.substr(first, 6) == "# GMT ") return true;
  }
  return false;
}

bool startsWithIgnoreCase(std::string_view text, std::string_view lowerCase) noexcept {
  return text.size() >= lowerCase.size() &&
         equalsIgnoreCase(text.substr(0, lowerCase.size()), lowerCase);
}

// Files of formats that are not read, told by their first bytes: what they are and what to do.
const char* unreadFileKind(std::string_view head) noexcept {
  if (head.substr(0, 4) == std::string_view("PK\x03\x04", 4))
    return "a zip archive (an Excel .xlsx workbook is one), which is not read: save the sheet as "
           "CSV, with a header row naming the source, target and weight columns";
  if (head.substr(0, 4) == "\xD0\xCF\x11\xE0")
    return "an Excel .xls workbook, which is not read: save the sheet as CSV, with a header row "
           "naming the source, target and weight columns";
  if (head.size() >= 2 && head[0] == '\x80' && head[1] >= 2 && head[1] <= 5)
    return "a Python pickle (networkx's write_gpickle), which is not read: write the graph with "
           "networkx's write_graphml or write_edgelist";
  if (head.substr(0, 6) == "\x93NUMPY")
    return "a NumPy array file, which is not read: write the graph as an edge list or with "
           "scipy.io.mmwrite";
  if (head.substr(0, 4) == "\x89HDF") return "an HDF5 file, which is not read";
  if (head.substr(0, 4) == "PAR1") return "a Parquet file, which is not read: save it as CSV";
  if (head.substr(0, 10) == ">>graph6<<" || head.substr(0, 11) == ">>sparse6<<" ||
      head.substr(0, 12) == ">>digraph6<<")
    return "a graph6/sparse6 file, which is not read: write the graph as an edge list or GraphML";
  return nullptr;
}

}  // namespace

bool multilineAdjacency(std::string_view head, bool complete) {
  HeadLines lines(head, complete);
  std::string_view line;
  std::uint64_t remaining = 0;
  bool blocks = false;
  while (lines.next(line)) {
    const std::size_t first = firstNonBlank(line);
    if (first == std::string_view::npos || (remaining == 0 && line[first] == '#')) continue;
    std::size_t pos = first;
    const std::string_view name = nextToken(line, pos);
    const std::string_view second = nextToken(line, pos);
    if (remaining > 0) {
      if (!second.empty() && second.front() != '{') return false;
      --remaining;
      continue;
    }
    if (!nextToken(line, pos).empty() || !isUnsigned(second, remaining)) return false;
    blocks = true;
    (void)name;
  }
  return blocks && (remaining == 0 || !complete);
}

ContentFormat formatOfContent(std::string_view head, bool complete) {
  ContentFormat found;
  const auto is = [&found](GraphFormat format) {
    found.kind = ContentFormat::Kind::Format;
    found.format = format;
    return found;
  };
  const auto refused = [&found](std::uint64_t line, std::string reason) {
    found.kind = ContentFormat::Kind::Refused;
    found.line = line;
    found.reason = std::move(reason);
    return found;
  };
  if (const char* kind = unreadFileKind(head)) return refused(0, std::string("this is ") + kind);
  if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
  std::size_t start = 0;
  while (start < head.size() && (isBlank(head[start]) || head[start] == '\n')) ++start;
  if (start < head.size() && head[start] == '<') {
    return is(rootElement(head.substr(start)) == "gexf" ? GraphFormat::Gexf : GraphFormat::GraphML);
  }
  if (start < head.size() && (head[start] == '{' || head[start] == '['))
    return is(GraphFormat::Json);
  if (startsWithIgnoreCase(head.substr(start), "%%matrixmarket")) return is(GraphFormat::MatrixMarket);
  if (looksLikeGml(head)) return is(GraphFormat::Gml);
  if (looksLikeDot(head)) return is(GraphFormat::Dot);
  if (looksLikePajek(head, complete)) return is(GraphFormat::Pajek);
  if (looksLikeNetworkxAdjacency(head, complete))
    return is(multilineAdjacency(head, complete) ? GraphFormat::MultilineAdjList
                                                 : GraphFormat::AdjList);
  if (looksLikeDimacs(head, complete)) return is(GraphFormat::Dimacs);
  if (looksLikeLgl(head, complete)) return is(GraphFormat::Lgl);
  std::uint64_t headerLine = 0;
  switch (readAsMetis(head, complete, headerLine)) {
    case MetisReading::Metis:
      return is(GraphFormat::Metis);
    case MetisReading::Both:
      return refused(headerLine,
                     "this reads both as a METIS graph (this line as its header) and as an edge "
                     "list (this line as an edge): name the format, --format metis or "
                     "--format edgelist");
    case MetisReading::Neither:
      break;
  }
  if (looksLikePandasCsv(head, complete) || looksLikeSemicolonCsv(head, complete))
    return is(GraphFormat::Csv);
  return found;
}

GraphFormat detectFormat(std::string_view head, bool complete) noexcept {
  // The inspection makes a few small vectors; a failure to allocate them says nothing about
  // the format, so it falls back to the edge list, whose reader then meets the same shortage.
  try {
    const ContentFormat found = formatOfContent(head, complete);
    if (found.kind == ContentFormat::Kind::Format) return found.format;
  } catch (...) {
  }
  return GraphFormat::EdgeList;
}

}  // namespace kestrin::io
