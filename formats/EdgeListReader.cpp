#include <kestrin/io/EdgeListReader.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

#include <kestrin/io/LabelInterner.h>
#include <kestrin/io/LineReader.h>

#include "FieldSplitter.h"
#include "Numbers.h"
#include "PythonDict.h"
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
const char* const KEY = "key";

// An attribute column of the header (or the weight column by its place): its values by edge
// while the file is read, dense because every line has the column.
struct Column {
  std::string name;
  std::size_t field;
  NumericColumn rule;
  std::vector<double> values;
  TextValues texts;  // its values by edge once it is text, for writing the graph back
};

// A key of networkx's attribute dictionaries: any line may have it or not, so its values are
// stored sparsely, by edge.
struct DictKey {
  std::string name;
  NumericColumn rule{KEY};
  AttributeValues values;
  TextValues texts;  // as for Column
};

// Which field of a line is what.
struct Layout {
  std::size_t fieldCount = 0;
  std::size_t source = 0;
  std::size_t target = 1;
  bool dictionaries = false;  // "u v {...}" lines: the third field is an attribute dictionary
  bool decimalComma = false;  // fields separated by ';', so a number may be written "2,5"
  std::uint64_t line = 0;     // the line the layout was taken from
  bool rowIndex = false;      // the first field is pandas' row index: 0, 1, 2, ...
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
    // ("source target" of two fields too: what pandas writes for a frame of two columns.)
    if (fields.size() < 2 || !allWords(fields, 2)) return false;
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

// The value of one field of a numeric-or-text column (NumericColumn has the rule): `values`
// gets it, or MISSING when the field is empty. Text columns keep their values in `texts`, by
// `edge`.
void takeValue(const Field& field, std::string_view name, NumericColumn& rule,
               std::vector<double>& values, TextValues& texts, std::size_t edge,
               const Layout& layout, const LineReader& lines) {
  if (field.text.empty()) {  // an empty cell, or a quoted ""
    if (rule.kind() != NumericColumn::Kind::Text) values.push_back(MISSING);
    return;
  }
  double value;
  NumberStatus status = parseDouble(field.text, value);
  if (status == NumberStatus::Invalid && layout.decimalComma) {
    // "2,5" in a file whose fields are separated by ';' is the decimal comma of its locale.
    const std::size_t comma = field.text.find(',');
    if (comma != std::string_view::npos &&
        field.text.find_first_of(",.", comma + 1) == std::string_view::npos) {
      std::string point(field.text);
      point[comma] = '.';
      status = parseDouble(point, value);
    }
  }
  if (status == NumberStatus::Invalid) {
    if (rule.kind() != NumericColumn::Kind::Text) {
      rule.text(lines.errorAt(field.at, numberProblem(name, field.text, status)),
                lines.lineNumber() == layout.line ? layout.hint : std::string());
      values = {};
    }
    texts.add(edge, field.text);
    return;
  }
  rule.number(lines.lineNumber());
  if (status != NumberStatus::Ok) {
    throw lines.errorAt(field.at, numberProblem(name, field.text, status));
  }
  values.push_back(value);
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

// Gives back spare capacity only where there is much of it: a copy of ten million edges costs
// more than the unused tail of a well-sized vector, whose pages are never touched.
template <typename T>
void shrinkIfSpare(std::vector<T>& values) {
  if (values.capacity() - values.size() > values.capacity() / 8) values.shrink_to_fit();
}

class EdgeListParser {
 public:
  EdgeListParser(std::istream& in, std::string fileName, EdgeListDialect dialect,
                 const ReadOptions& options)
      : lines_(in, fileName, options), dialect_(dialect), options_(options) {
    graph_.fileName = std::move(fileName);
    graph_.format = formatOf(dialect);
    graph_.edges.reserve(RESERVE_CAP);
    graph_.edgeLines.reserve(RESERVE_CAP);
  }

  GraphData read() {
    bool sized = false;
    while (lines_.nextBlock()) {
      try {
        splitBlock();
      } catch (const ParseError&) {
        // The edges before the bad line come first: one of them may cross the node limit.
        internPending();
        throw;
      }
      internPending();
      if (!sized) {
        sized = true;
        reserveForInput();
      }
    }
    if (graph_.edges.empty()) throw lines_.errorAtEnd(sawText_ ? "no edges found" : "empty file");
    finish();
    return std::move(graph_);
  }

 private:
  void splitBlock() {
    std::string_view line;
    while (lines_.nextInBlock(line)) {
      const std::size_t first = firstNonBlank(line);
      if (first == std::string_view::npos) continue;
      sawText_ = true;
      if (line[first] == '#' || line[first] == '%') continue;
      if (!splitter_) {
        const bool plain = dialect_ == EdgeListDialect::Plain;
        splitter_.emplace(dialect_, plain ? ',' : detectSeparator(line, dialect_));
        layout_.decimalComma = splitter_->separator() == ';';
      }
      splitter_->split(line, lines_, fields_);
      if (!haveLayout_) {
        haveLayout_ = true;
        if (looksLikeHeader(fields_, dialect_)) {
          headerLayout();
          continue;
        }
        plainLayout();
      }
      edge();
    }
  }

  void edge() {
    if (layout_.dictionaries ? fields_.size() != 2 && fields_.size() != 3
                             : fields_.size() != layout_.fieldCount) {
      throw lines_.errorAtLine(
          "expected " +
          std::string(layout_.dictionaries ? "2 or 3" : std::to_string(layout_.fieldCount)) +
          " fields as on line " + std::to_string(layout_.line) + ", found " +
          std::to_string(fields_.size()));
    }
    if (layout_.rowIndex) rowIndex(fields_[0]);
    const Field& source = fields_[layout_.source];
    const Field& target = fields_[layout_.target];
    for (const Field* end : {&source, &target}) {
      if (end->text.empty() && !end->quoted) {
        throw lines_.errorAt(end->at, "empty field where a node label is needed");
      }
    }
    pending_.add(source.text, target.text, lines_.lineNumber());
    // A label unescaped into the splitter would not outlive the next line; a batch much longer
    // than the prefetch distance would only push the block's lines out of the cache.
    if (pending_.full() || splitter_->holds(source) || splitter_->holds(target)) internPending();
    for (Column& column : columns_) {
      // The common case, a number in a numeric column, without the call: takeValue has the rule.
      const Field& field = fields_[column.field];
      double value;
      if (column.rule.isNumeric() && parseDouble(field.text, value) == NumberStatus::Ok) {
        column.values.push_back(value);
        continue;
      }
      takeValue(field, column.name, column.rule, column.values, column.texts,
                graph_.edgeLines.size(), layout_, lines_);
    }
    if (layout_.dictionaries && fields_.size() == 3) dictionary(fields_[2]);
    graph_.edgeLines.push_back(LineReader::clampLine(lines_.lineNumber()));
  }

  // pandas' row index of the edge being read: its number among the rows, from 0. Anything else
  // in an unnamed column is refused, since it might be meant as something.
  void rowIndex(const Field& field) {
    const std::size_t row = graph_.edgeLines.size();
    std::uint64_t value;
    if (field.quoted || parseUnsigned(field.text, value) != NumberStatus::Ok || value != row ||
        field.text.front() == '+') {
      throw lines_.errorAt(field.at,
                           "the first column has no name in the header row, like pandas' row "
                           "index, but holds " + quoted(field.text) + " where the index is " +
                               std::to_string(row) +
                               ": name the column, or write the file without the index "
                               "(to_csv(..., index=False))");
    }
  }

  // The attribute dictionary of the edge being read: each key is an attribute of its own.
  void dictionary(const Field& field) {
    if (field.text.empty() || field.text.front() != '{') {
      throw lines_.errorAt(field.at,
                           "expected an attribute dictionary such as {'weight': 1} as on line " +
                               std::to_string(layout_.line));
    }
    splitPythonDict(field.text, lines_, entries_, keyScratch_);
    const std::size_t edge = graph_.edgeLines.size();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const DictEntry& entry = entries_[i];
      DictKey& key = dictKey(entry, i);
      if (key.values.size() > edge) {
        throw lines_.errorAt(entry.keyAt, "key " + quoted(entry.key) + " appears twice");
      }
      if (entry.kind == DictEntry::Kind::None) {
        key.values.extendTo(edge + 1);
        continue;
      }
      double value;
      const NumberStatus status = entry.kind == DictEntry::Kind::Number
                                      ? parseDouble(entry.value, value)
                                      : NumberStatus::Invalid;
      if (status == NumberStatus::Invalid) {
        if (key.rule.kind() != NumericColumn::Kind::Text) {
          // A string is shown without its Python quotes, as the message quotes it again.
          std::string_view shown = entry.value;
          if (shown.front() == '\'' || shown.front() == '"') {
            shown = shown.substr(1, shown.size() - 2);
          }
          key.rule.text(lines_.errorAt(entry.valueAt, numberProblem(key.name, shown, status)));
        }
        key.values.extendTo(edge + 1);
        key.texts.add(edge, pythonText(entry.value));
        continue;
      }
      key.rule.number(lines_.lineNumber());
      if (status != NumberStatus::Ok) {
        throw lines_.errorAt(entry.valueAt, numberProblem(key.name, entry.value, status));
      }
      key.values.set(edge, value);
    }
  }

  // The key of `entry`, the i-th of its line: usually the i-th of the line before too, so that
  // lookup is tried first.
  DictKey& dictKey(const DictEntry& entry, std::size_t i) {
    if (i < lastKeys_.size() && keys_[lastKeys_[i]].name == entry.key) return keys_[lastKeys_[i]];
    std::string name(entry.key);
    const auto [found, added] = keyIndex_.try_emplace(name, keys_.size());
    if (added) {
      keys_.push_back(DictKey{std::move(name), NumericColumn(KEY), AttributeValues(), {}});
    }
    if (lastKeys_.size() <= i) lastKeys_.resize(i + 1);
    lastKeys_[i] = found->second;
    return keys_[found->second];
  }

  void headerLayout() {
    const std::vector<Field>& fields = fields_;
    if (fields.size() < 2) {
      std::string message = "header row needs at least a source and a target column";
      if (dialect_ != EdgeListDialect::Plain) {
        message += " (read with " + separatorName(splitter_->separator()) + " between fields)";
      }
      throw lines_.errorAtLine(message);
    }
    layout_.fieldCount = fields.size();
    layout_.line = lines_.lineNumber();
    std::size_t source = fields.size();
    std::size_t target = fields.size();
    // pandas' to_csv writes its row index first, under an empty name: ",source,target".
    layout_.rowIndex = fields.size() >= 3 && fields[0].text.empty() && !fields[0].quoted;
    const std::size_t firstNamed = layout_.rowIndex ? 1 : 0;
    for (std::size_t i = firstNamed; i < fields.size(); ++i) {
      if (fields[i].text.empty())
        throw lines_.errorAt(fields[i].at, "empty field in the header row");
      if (source == fields.size() && isOneOf(fields[i].text, SOURCE_NAMES)) {
        source = i;
      } else if (target == fields.size() && isOneOf(fields[i].text, TARGET_NAMES)) {
        target = i;
      }
    }
    if ((source == fields.size()) != (target == fields.size())) {
      const bool haveSource = source != fields.size();
      throw lines_.errorAt(fields[haveSource ? source : target].at,
                           haveSource ? "header names a source column but no target column"
                                      : "header names a target column but no source column");
    }
    if (source != fields.size()) {
      layout_.source = source;
      layout_.target = target;
    } else {
      layout_.source = firstNamed;
      layout_.target = firstNamed + 1;
    }
    if (dialect_ == EdgeListDialect::Plain && fields.size() == 2) {
      // "u v" may be an edge between the nodes u and v as well: finish() decides.
      twoNameHeader_.emplace(std::string(fields[0].text), std::string(fields[1].text));
      headerLine_ = lines_.lineNumber();
    }
    for (std::size_t i = firstNamed; i < fields.size(); ++i) {
      if (i == layout_.source || i == layout_.target) continue;
      for (std::size_t earlier = 0; earlier < i; ++earlier) {
        if (fields[earlier].text == fields[i].text) {
          throw lines_.errorAt(fields[i].at, "column " + quoted(fields[i].text) + " appears twice");
        }
      }
      columns_.push_back(Column{std::string(fields[i].text), i, NumericColumn(COLUMN), {}, {}});
    }
  }

  void plainLayout() {
    const std::vector<Field>& fields = fields_;
    layout_.hint = headerHint(fields, dialect_);
    if (fields.size() != 2 && fields.size() != 3) {
      throw lines_.errorAtLine("expected 2 or 3 columns (source, target, weight), found " +
                               std::to_string(fields.size()) + layout_.hint);
    }
    layout_.fieldCount = fields.size();
    layout_.line = lines_.lineNumber();
    if (fields.size() == 3 && dialect_ == EdgeListDialect::Plain && !fields[2].quoted &&
        fields[2].text.front() == '{') {
      layout_.dictionaries = true;
    } else if (fields.size() == 3) {
      // The third column is the weight by its place, so it is numeric whatever it holds.
      columns_.push_back(Column{"weight", 2, NumericColumn::numeric(COLUMN), {}, {}});
    }
  }

  void internPending() { pending_.intern(labels_, lines_, options_.maxNodes, graph_); }

  // A text column or key: named as text, its values kept for writing the graph back.
  void keep(std::string name, TextValues texts) {
    graph_.textAttributes.push_back(name);
    KeptAttribute kept;
    kept.name = std::move(name);
    kept.of = KeptAttribute::Of::Edge;
    kept.values = std::move(texts);
    kept.values.shrink_to_fit();
    graph_.keptAttributes.push_back(std::move(kept));
  }

  // With the input's size known, sizes the per-edge storage for the edges to come from what
  // the lines read so far take per edge, so that ten million edges are stored without the
  // copies of growing vectors (a third of the reading time). A little is added for lines that
  // run shorter later; an estimate that is too small only means one more growth.
  void reserveForInput() {
    const std::uint64_t read = lines_.offset();
    const std::size_t edges = graph_.edgeLines.size();
    if (options_.sizeHint <= read || edges < 64) return;
    const double perByte = static_cast<double>(edges) / static_cast<double>(read);
    const auto expected =
        static_cast<std::uint64_t>(static_cast<double>(options_.sizeHint) * perByte * 1.0625) +
        4096;
    // An edge's line takes at least 4 bytes ("a b\n"), which bounds what any hint can ask for.
    const auto room = static_cast<std::size_t>(std::min(expected, options_.sizeHint / 4 + 1));
    if (room <= graph_.edges.capacity()) return;
    graph_.edges.reserve(room);
    graph_.edgeLines.reserve(room);
    for (Column& column : columns_) {
      if (column.rule.kind() != NumericColumn::Kind::Text) column.values.reserve(room);
    }
  }

  // Numeric columns and keys become the edge attributes, in the order they were met; the others
  // are listed as text.
  void finish() {
    const std::size_t edges = graph_.edges.size();
    for (Column& column : columns_) {
      if (column.rule.isNumeric()) {
        shrinkIfSpare(column.values);
        graph_.edgeAttributes.push_back(
            EdgeAttribute{std::move(column.name), AttributeValues(std::move(column.values))});
      } else {
        keep(std::move(column.name), std::move(column.texts));
      }
    }
    for (DictKey& key : keys_) {
      if (key.rule.isNumeric()) {
        key.values.extendTo(edges);
        key.values.shrink_to_fit();
        graph_.edgeAttributes.push_back(EdgeAttribute{std::move(key.name), std::move(key.values)});
      } else {
        keep(std::move(key.name), std::move(key.texts));
      }
    }
    graph_.nodeLabels = labels_.release();
    if (twoNameHeader_) headerOrEdge();
    shrinkIfSpare(graph_.nodeLabels);
    shrinkIfSpare(graph_.edges);
    shrinkIfSpare(graph_.edgeLines);
  }

  // A plain first row of two column names ("source target", "u v") that the graph also has as
  // nodes is the edge between them, as it was written before such rows were headers: the nodes
  // renumbered so that its ends come first, as if interned from it, and the edge put first.
  void headerOrEdge() {
    std::vector<std::string>& labels = graph_.nodeLabels;
    const auto [first, second] = *twoNameHeader_;
    const auto position = [&labels](const std::string& name) {
      return static_cast<std::size_t>(std::find(labels.begin(), labels.end(), name) -
                                      labels.begin());
    };
    if (position(first) == labels.size() && position(second) == labels.size()) return;
    const std::uint32_t none = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> renumbered(labels.size(), none);
    std::vector<std::string> ordered;
    ordered.reserve(labels.size() + 2);
    std::uint32_t ends[2];
    for (int k = 0; k < 2; ++k) {
      const std::string& name = k == 0 ? first : second;
      const std::size_t at = position(name);
      if (at < labels.size() && renumbered[at] != none) {
        ends[k] = renumbered[at];
        continue;
      }
      if (k == 1 && name == first) {
        ends[1] = ends[0];
        continue;
      }
      ends[k] = static_cast<std::uint32_t>(ordered.size());
      if (at < labels.size()) renumbered[at] = ends[k];
      ordered.push_back(name);
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
      if (renumbered[i] != none) continue;
      renumbered[i] = static_cast<std::uint32_t>(ordered.size());
      ordered.push_back(std::move(labels[i]));
    }
    if (ordered.size() > options_.maxNodes)
      throw lines_.errorAtLine(headerLine_, "more than " + std::to_string(options_.maxNodes) +
                                                " nodes");
    labels = std::move(ordered);
    for (auto& [u, v] : graph_.edges) {
      u = renumbered[u];
      v = renumbered[v];
    }
    graph_.edges.insert(graph_.edges.begin(), {ends[0], ends[1]});
    graph_.edgeLines.insert(graph_.edgeLines.begin(), LineReader::clampLine(headerLine_));
  }

  LineReader lines_;
  EdgeListDialect dialect_;
  const ReadOptions& options_;
  std::optional<FieldSplitter> splitter_;  // once the first line has told the separator
  LabelInterner labels_;
  GraphData graph_;
  std::vector<Field> fields_;
  Layout layout_;
  bool haveLayout_ = false;
  bool sawText_ = false;
  PendingEnds pending_;
  std::vector<Column> columns_;
  std::vector<DictKey> keys_;
  std::unordered_map<std::string, std::size_t> keyIndex_;
  std::vector<std::size_t> lastKeys_;  // the keys of the last dictionary, in its order
  std::vector<DictEntry> entries_;
  std::string keyScratch_;
  std::optional<std::pair<std::string, std::string>> twoNameHeader_;
  std::uint64_t headerLine_ = 0;
};

}  // namespace

GraphData readEdgeList(std::istream& in, std::string fileName, EdgeListDialect dialect,
                       const ReadOptions& options) {
  return EdgeListParser(in, std::move(fileName), dialect, options).read();
}

}  // namespace kestrin::io
