#include <kestrin/io/EdgeListReader.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <kestrin/io/LabelInterner.h>
#include <kestrin/io/LineReader.h>

#include "FieldSplitter.h"
#include "Numbers.h"
#include "ReaderSupport.h"
#include "Tokens.h"

namespace kestrin::io {

namespace {

bool isOneOf(std::string_view name, const std::array<std::string_view, 4>& names) noexcept {
  return std::any_of(names.begin(), names.end(),
                     [&](std::string_view n) { return equalsIgnoreCase(name, n); });
}

constexpr std::array<std::string_view, 4> SOURCE_NAMES{"source", "src", "from", "u"};
constexpr std::array<std::string_view, 4> TARGET_NAMES{"target", "dst", "to", "v"};

const char* const COLUMN = "column";

// Which field of a line is what.
struct Layout {
  std::size_t fieldCount = 0;
  std::size_t source = 0;
  std::size_t target = 1;
  std::vector<std::size_t> attributeFields;  // field of each edge attribute, in attribute order
  std::vector<NumericColumn> columns;        // by attribute
  std::uint64_t line = 0;                    // the line the layout was taken from
  std::string hint;  // added to the messages about that line when it may be a failed header
};

// Written as a column name is: not a number, and starting with a letter or '_' (any byte of a
// multi-byte character counts as a letter), so that "3x" or "-" reads as a broken value.
bool isWord(std::string_view text) noexcept {
  if (text.empty() || isNumber(text)) return false;
  const auto c = static_cast<unsigned char>(text[0]);
  return c >= 0x80 || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool allWords(const std::vector<Field>& fields, std::size_t from) {
  return std::all_of(fields.begin() + static_cast<std::ptrdiff_t>(std::min(from, fields.size())),
                     fields.end(), [](const Field& f) { return isWord(f.text); });
}

bool looksLikeHeader(const std::vector<Field>& fields, EdgeListDialect dialect) {
  if (dialect == EdgeListDialect::Plain) {
    // Headers are rare in plain edge lists, and a first edge with a typo in its weight
    // ("a b 3x") must not pass for one and vanish: the row has to name the ends' columns.
    if (fields.size() < 3 || !allWords(fields, 2)) return false;
    return (isOneOf(fields[0].text, SOURCE_NAMES) && isOneOf(fields[1].text, TARGET_NAMES)) ||
           (isOneOf(fields[0].text, TARGET_NAMES) && isOneOf(fields[1].text, SOURCE_NAMES));
  }
  for (std::size_t i = 2; i < fields.size(); ++i) {
    if (!isNumber(fields[i].text)) return true;
  }
  return std::none_of(fields.begin(), fields.end(),
                      [](const Field& f) { return isNumber(f.text); });
}

// For a plain first row that is all words but not a header, what a header would need.
std::string headerHint(const std::vector<Field>& fields, EdgeListDialect dialect) {
  if (dialect != EdgeListDialect::Plain || fields.size() < 3 || !allWords(fields, 0)) return {};
  return " (a header row names its first two columns source and target, or src/dst, from/to, u/v)";
}

Layout headerLayout(const std::vector<Field>& fields, const LineReader& lines, GraphData& graph) {
  if (fields.size() < 2) {
    throw lines.errorAtLine("header row needs at least a source and a target column");
  }
  Layout layout;
  layout.fieldCount = fields.size();
  layout.line = lines.lineNumber();
  std::size_t source = fields.size();
  std::size_t target = fields.size();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (source == fields.size() && isOneOf(fields[i].text, SOURCE_NAMES)) {
      source = i;
    } else if (target == fields.size() && isOneOf(fields[i].text, TARGET_NAMES)) {
      target = i;
    }
  }
  if ((source == fields.size()) != (target == fields.size())) {
    const bool haveSource = source != fields.size();
    throw lines.errorAt(fields[haveSource ? source : target].at,
                        haveSource ? "header names a source column but no target column"
                                   : "header names a target column but no source column");
  }
  if (source != fields.size()) {
    layout.source = source;
    layout.target = target;
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i == layout.source || i == layout.target) continue;
    for (std::size_t earlier = 0; earlier < i; ++earlier) {
      if (fields[earlier].text == fields[i].text) {
        throw lines.errorAt(fields[i].at, "column " + quoted(fields[i].text) + " appears twice");
      }
    }
    graph.edgeAttributes.push_back(EdgeAttribute{std::string(fields[i].text), {}});
    layout.attributeFields.push_back(i);
    layout.columns.emplace_back(COLUMN);
  }
  return layout;
}

Layout plainLayout(const std::vector<Field>& fields, EdgeListDialect dialect,
                   const LineReader& lines, GraphData& graph) {
  Layout layout;
  layout.hint = headerHint(fields, dialect);
  if (fields.size() != 2 && fields.size() != 3) {
    throw lines.errorAtLine("expected 2 or 3 columns (source, target, weight), found " +
                            std::to_string(fields.size()) + layout.hint);
  }
  layout.fieldCount = fields.size();
  layout.line = lines.lineNumber();
  if (fields.size() == 3) {
    graph.edgeAttributes.push_back(EdgeAttribute{"weight", {}});
    layout.attributeFields.push_back(2);
    // The third column is the weight by its place, so it is numeric whatever it holds.
    layout.columns.push_back(NumericColumn::numeric(COLUMN));
  }
  return layout;
}

// Takes one value of attribute `a` (NumericColumn has the rule). Text columns are dropped when
// the file is read.
void takeValue(const Field& field, std::size_t a, Layout& layout, const LineReader& lines,
               GraphData& graph) {
  NumericColumn& column = layout.columns[a];
  EdgeAttribute& attribute = graph.edgeAttributes[a];
  if (field.text.empty()) {  // a quoted "": no value
    if (column.kind() != NumericColumn::Kind::Text) attribute.values.push_back(MISSING);
    return;
  }
  double value;
  const NumberStatus status = parseDouble(field.text, value);
  if (status == NumberStatus::Invalid) {
    if (column.kind() == NumericColumn::Kind::Text) return;
    column.text(lines.errorAt(field.at, numberProblem(attribute.name, field.text, status)),
                lines.lineNumber() == layout.line ? layout.hint : std::string());
    attribute.values = {};
    return;
  }
  column.number(lines.lineNumber());
  if (status != NumberStatus::Ok) {
    throw lines.errorAt(field.at, numberProblem(attribute.name, field.text, status));
  }
  attribute.values.push_back(value);
}

// Moves the columns that never held a number out of the edge attributes.
void dropTextColumns(const Layout& layout, GraphData& graph) {
  std::vector<EdgeAttribute> numeric;
  for (std::size_t a = 0; a < layout.columns.size(); ++a) {
    if (layout.columns[a].isNumeric()) {
      numeric.push_back(std::move(graph.edgeAttributes[a]));
    } else {
      graph.textAttributes.push_back(std::move(graph.edgeAttributes[a].name));
    }
  }
  graph.edgeAttributes = std::move(numeric);
}

GraphFormat formatOf(EdgeListDialect dialect) noexcept {
  switch (dialect) {
    case EdgeListDialect::Csv:
      return GraphFormat::Csv;
    case EdgeListDialect::Tsv:
      return GraphFormat::Tsv;
    case EdgeListDialect::Plain:
      break;
  }
  return GraphFormat::EdgeList;
}

// The ends of the edges of one block of lines, interned after the block is split so that the
// table lookups can be prefetched a few edges ahead: with a million nodes the tables are larger
// than the cache, and a lookup waited for costs more than the rest of the line.
class PendingEnds {
 public:
  struct Ends {
    std::string_view source;
    std::string_view target;
    std::uint64_t line;
  };

  void clear() noexcept { ends_.clear(); }
  bool full() const noexcept { return ends_.size() >= 1024; }
  void add(std::string_view source, std::string_view target, std::uint64_t line) {
    ends_.push_back(Ends{source, target, line});
  }

  // Interns the ends in order and appends the edges; the node limit is checked after each edge,
  // so that it is reported at the line that crossed it.
  void intern(LabelInterner& labels, const LineReader& lines, std::uint32_t maxNodes,
              GraphData& graph) {
    constexpr std::size_t AHEAD = 8;  // edges between a prefetch and its lookup
    constexpr std::size_t RING = 16;  // a power of two above AHEAD
    LabelInterner::Key keys[RING][2];
    const std::size_t n = ends_.size();
    const auto prepare = [&](std::size_t i) {
      LabelInterner::Key* key = keys[i % RING];
      labels.keyOf(ends_[i].source, key[0]);
      labels.keyOf(ends_[i].target, key[1]);
      __builtin_prefetch(labels.probeAddress(key[0]));
      __builtin_prefetch(labels.probeAddress(key[1]));
    };
    for (std::size_t i = 0; i < std::min(AHEAD, n); ++i) prepare(i);
    for (std::size_t i = 0; i < n; ++i) {
      if (i + AHEAD < n) prepare(i + AHEAD);
      const LabelInterner::Key* key = keys[i % RING];
      const std::uint32_t u = labels.intern(ends_[i].source, key[0]);
      const std::uint32_t v = labels.intern(ends_[i].target, key[1]);
      if (labels.size() > maxNodes) {
        const std::uint64_t line = ends_[i].line;
        ends_.clear();
        throw lines.errorAtLine(line, "more than " + std::to_string(maxNodes) + " nodes");
      }
      graph.edges.emplace_back(u, v);
    }
    ends_.clear();
  }

 private:
  std::vector<Ends> ends_;
};

// With the input's size known, sizes the per-edge storage for the edges to come from what the
// lines read so far take per edge, so that ten million edges are stored without the copies of
// growing vectors (a third of the reading time). A little is added for lines that run shorter
// later; an estimate that is too small only means one more growth.
void reserveForInput(const LineReader& lines, const ReadOptions& options, GraphData& graph) {
  const std::uint64_t read = lines.offset();
  const std::size_t edges = graph.edgeLines.size();
  if (options.sizeHint <= read || edges < 64) return;
  const double perByte = static_cast<double>(edges) / static_cast<double>(read);
  const auto expected =
      static_cast<std::uint64_t>(static_cast<double>(options.sizeHint) * perByte * 1.0625) + 4096;
  // A line of an edge takes at least 4 bytes ("a b\n"), which bounds what any hint can ask for.
  const auto room = static_cast<std::size_t>(std::min(expected, options.sizeHint / 4 + 1));
  if (room <= graph.edges.capacity()) return;
  graph.edges.reserve(room);
  graph.edgeLines.reserve(room);
}

// Gives back spare capacity only where there is much of it: a copy of ten million edges costs
// more than the unused tail of a well-sized vector, whose pages are never touched.
template <typename T>
void shrinkIfSpare(std::vector<T>& values) {
  if (values.capacity() - values.size() > values.capacity() / 8) values.shrink_to_fit();
}

void shrinkStorage(GraphData& graph) {
  shrinkIfSpare(graph.nodeLabels);
  shrinkIfSpare(graph.edges);
  shrinkIfSpare(graph.edgeLines);
  for (EdgeAttribute& attribute : graph.edgeAttributes) attribute.values.shrink_to_fit();
}

}  // namespace

GraphData readEdgeList(std::istream& in, std::string fileName, EdgeListDialect dialect,
                       const ReadOptions& options) {
  LineReader lines(in, fileName, options);
  FieldSplitter splitter(dialect);
  LabelInterner labels;
  GraphData graph;
  graph.fileName = std::move(fileName);
  graph.format = formatOf(dialect);
  graph.edges.reserve(RESERVE_CAP);
  graph.edgeLines.reserve(RESERVE_CAP);

  std::vector<Field> fields;
  Layout layout;
  bool haveLayout = false;
  bool sawText = false;
  PendingEnds pending;
  const auto splitLines = [&] {
    std::string_view line;
    while (lines.nextInBlock(line)) {
      const std::size_t first = firstNonBlank(line);
      if (first == std::string_view::npos) continue;
      sawText = true;
      if (line[first] == '#' || line[first] == '%') continue;
      splitter.split(line, lines, fields);

      if (!haveLayout) {
        haveLayout = true;
        if (looksLikeHeader(fields, dialect)) {
          layout = headerLayout(fields, lines, graph);
          continue;
        }
        layout = plainLayout(fields, dialect, lines, graph);
      }
      if (fields.size() != layout.fieldCount) {
        throw lines.errorAtLine("expected " + std::to_string(layout.fieldCount) +
                                " fields as on line " + std::to_string(layout.line) + ", found " +
                                std::to_string(fields.size()));
      }
      const Field& source = fields[layout.source];
      const Field& target = fields[layout.target];
      pending.add(source.text, target.text, lines.lineNumber());
      // A label unescaped into the splitter would not outlive the next line; a batch much
      // longer than the prefetch distance would only push the block's lines out of the cache.
      if (pending.full() || splitter.holds(source) || splitter.holds(target)) {
        pending.intern(labels, lines, options.maxNodes, graph);
      }
      for (std::size_t a = 0; a < layout.attributeFields.size(); ++a) {
        takeValue(fields[layout.attributeFields[a]], a, layout, lines, graph);
      }
      graph.edgeLines.push_back(LineReader::clampLine(lines.lineNumber()));
    }
  };
  bool sized = false;
  while (lines.nextBlock()) {
    try {
      splitLines();
    } catch (const ParseError&) {
      // The edges before the bad line come first: one of them may cross the node limit.
      pending.intern(labels, lines, options.maxNodes, graph);
      throw;
    }
    pending.intern(labels, lines, options.maxNodes, graph);
    if (!sized) {
      sized = true;
      reserveForInput(lines, options, graph);
    }
  }
  if (graph.edges.empty()) throw lines.errorAtEnd(sawText ? "no edges found" : "empty file");
  dropTextColumns(layout, graph);
  graph.nodeLabels = labels.release();
  shrinkStorage(graph);
  return graph;
}

}  // namespace kestrin::io
