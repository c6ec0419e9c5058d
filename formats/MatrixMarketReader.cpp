#include <kestrin/io/MatrixMarketReader.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include <kestrin/io/LineReader.h>

#include "Numbers.h"
#include "ReaderSupport.h"
#include "Tokens.h"

namespace kestrin::io {

namespace {

enum class Symmetry { General, Symmetric };

class MatrixMarketParser {
 public:
  MatrixMarketParser(std::istream& in, std::string fileName, const ReadOptions& options)
      : lines_(in, fileName, options), options_(options) {
    graph_.fileName = std::move(fileName);
    graph_.format = GraphFormat::MatrixMarket;
  }

  GraphData run() {
    std::string_view line;
    if (!lines_.next(line)) throw lines_.errorAtEnd("empty file");
    banner(line);
    while (lines_.next(line)) {
      const std::size_t first = firstNonBlank(line);
      if (first == std::string_view::npos || line[first] == '%') continue;
      if (!haveSize_) {
        size(line);
      } else {
        entry(line);
      }
    }
    if (!haveSize_) throw lines_.errorAtEnd("no size line 'N N NNZ' after the banner");
    if (graph_.edges.size() != entries_) {
      throw lines_.errorAtEnd("the size line announces " + std::to_string(entries_) +
                              " entries but " + std::to_string(graph_.edges.size()) + " follow");
    }
    if (!named_.empty() && nodes_ - namedCount_ > options_.maxIsolatedNodes)
      refuseIsolated(namedCount_);
    if (symmetry_ == Symmetry::General) undirectedWhenSymmetric();
    graph_.nodeLabels.reserve(static_cast<std::size_t>(nodes_));
    for (std::uint64_t i = 1; i <= nodes_; ++i) graph_.nodeLabels.push_back(std::to_string(i));
    if (weighted_)
      graph_.edgeAttributes.push_back(EdgeAttribute{"weight", AttributeValues(std::move(weights_)),
                                                    integer_ ? ValueType::Long : ValueType::Double});
    graph_.shrinkToFit();
    return std::move(graph_);
  }

 private:
  void banner(std::string_view line) {
    std::size_t pos = 0;
    const std::string_view mark = nextToken(line, pos);
    if (!equalsIgnoreCase(mark, "%%matrixmarket"))
      throw lines_.errorAtLine("expected the banner '%%MatrixMarket matrix coordinate ...'");
    const std::string_view object = nextToken(line, pos);
    const std::string_view layout = nextToken(line, pos);
    const std::string_view field = nextToken(line, pos);
    const std::string_view symmetry = nextToken(line, pos);
    if (!equalsIgnoreCase(object, "matrix"))
      throw lines_.errorAt(object.data(), "the banner's object " + quoted(object) +
                                              " is not read (expected 'matrix')");
    if (equalsIgnoreCase(layout, "array"))
      throw lines_.errorAt(layout.data(),
                           "dense 'array' files are not read: write the matrix as a sparse one "
                           "(scipy.io.mmwrite of a scipy.sparse matrix gives 'coordinate')");
    if (!equalsIgnoreCase(layout, "coordinate"))
      throw lines_.errorAt(layout.data(),
                           "unknown layout " + quoted(layout) + " (expected 'coordinate')");
    if (equalsIgnoreCase(field, "pattern")) {
      weighted_ = false;
    } else if (equalsIgnoreCase(field, "integer")) {
      integer_ = true;
    } else if (!equalsIgnoreCase(field, "real") && !equalsIgnoreCase(field, "double")) {
      throw lines_.errorAt(field.data(),
                           "a matrix of " + quoted(field) +
                               " values is not read (expected real, integer or pattern)");
    }
    if (equalsIgnoreCase(symmetry, "symmetric")) {
      symmetry_ = Symmetry::Symmetric;
    } else if (!equalsIgnoreCase(symmetry, "general")) {
      throw lines_.errorAt(symmetry.empty() ? line.data() + line.size() : symmetry.data(),
                           "a " + std::string(symmetry.empty() ? "matrix without symmetry"
                                                               : quoted(symmetry) + " matrix") +
                               " is not read as a graph (expected general or symmetric)");
    }
  }

  void size(std::string_view line) {
    std::size_t pos = 0;
    const std::string_view rows = nextToken(line, pos);
    const std::string_view columns = nextToken(line, pos);
    const std::string_view count = nextToken(line, pos);
    const std::string_view extra = nextToken(line, pos);
    if (count.empty()) throw lines_.errorAtLine("size line needs 'rows columns entries'");
    if (!extra.empty()) throw lines_.errorAt(extra.data(), "size line has more than 'N N NNZ'");
    nodes_ = announcedNodeCount(rows, "size line", lines_, options_);
    const std::uint64_t width = announcedNodeCount(columns, "size line", lines_, options_);
    if (width != nodes_) {
      throw lines_.errorAtLine("the matrix is " + std::to_string(nodes_) + " x " +
                               std::to_string(width) +
                               ": an adjacency matrix is square, with a row and a column per node");
    }
    entries_ = announcedEdgeCount(count, lines_);
    sizeLine_ = lines_.lineNumber();
    nodesColumn_ = static_cast<std::uint64_t>(rows.data() - line.data()) + 1;
    if (nodes_ > options_.maxIsolatedNodes) {
      if (entries_ < (nodes_ - options_.maxIsolatedNodes + 1) / 2) refuseIsolated(2 * entries_);
      named_.assign(static_cast<std::size_t>(nodes_), false);
    }
    haveSize_ = true;
    graph_.edges.reserve(reserveFor(entries_));
    graph_.edgeLines.reserve(reserveFor(entries_));
    if (weighted_) weights_.reserve(reserveFor(entries_));
  }

  std::uint32_t index(std::string_view text, const char* lineEnd, const char* what) {
    if (text.empty())
      throw lines_.errorAt(lineEnd, "entry needs a row and a column: 'i j" +
                                        std::string(weighted_ ? " value'" : "'"));
    std::uint64_t id;
    if (parseUnsigned(text, id) != NumberStatus::Ok)
      throw lines_.errorAt(text.data(), std::string(what) + " " + quoted(text) + " is not an index");
    if (id == 0 || id > nodes_)
      throw lines_.errorAt(text.data(), std::string(what) + " " + std::to_string(id) +
                                            " is out of range 1.." + std::to_string(nodes_));
    if (!named_.empty() && !named_[id - 1]) {
      named_[id - 1] = true;
      ++namedCount_;
    }
    return static_cast<std::uint32_t>(id - 1);
  }

  void entry(std::string_view line) {
    const char* lineEnd = line.data() + line.size();
    std::size_t pos = 0;
    const std::uint32_t row = index(nextToken(line, pos), lineEnd, "row");
    const std::uint32_t column = index(nextToken(line, pos), lineEnd, "column");
    const std::string_view value = nextToken(line, pos);
    const std::string_view extra = nextToken(line, pos);
    if (weighted_ && value.empty())
      throw lines_.errorAt(lineEnd, "entry needs a value: 'i j value' (the banner says so)");
    if (!extra.empty() || (!weighted_ && !value.empty()))
      throw lines_.errorAt((weighted_ ? extra : value).data(),
                           std::string("entry has more than 'i j") + (weighted_ ? " value'" : "'") +
                               (weighted_ ? "" : " (a pattern matrix has no values)"));
    if (symmetry_ == Symmetry::Symmetric && column > row)
      throw lines_.errorAt(line.data(),
                           "entry above the diagonal of a symmetric matrix, which stores only "
                           "its lower triangle (i >= j)");
    if (graph_.edges.size() >= entries_)
      throw lines_.errorAtLine("more entries than the " + std::to_string(entries_) +
                               " the size line announces");
    if (weighted_) {
      double weight;
      const NumberStatus status = parseDouble(value, weight);
      if (status != NumberStatus::Ok)
        throw lines_.errorAt(value.data(), numberProblem("value", value, status));
      weights_.push_back(weight);
    }
    graph_.edges.emplace_back(row, column);
    graph_.edgeLines.push_back(LineReader::clampLine(lines_.lineNumber()));
  }

  // A general matrix equal to its transpose is an undirected graph with each edge written in
  // both directions: one edge per pair is kept, the entry with i <= j. Otherwise each entry is an
  // arc. O(E log E), once.
  void undirectedWhenSymmetric() {
    using Entry = std::tuple<std::uint32_t, std::uint32_t, double>;
    const std::size_t n = graph_.edges.size();
    std::vector<Entry> entries;
    std::vector<Entry> mirrored;
    entries.reserve(n);
    mirrored.reserve(n);
    for (std::size_t e = 0; e < n; ++e) {
      const auto [i, j] = graph_.edges[e];
      const double v = weighted_ ? weights_[e] : 0;
      entries.emplace_back(i, j, v);
      mirrored.emplace_back(j, i, v);
    }
    std::sort(entries.begin(), entries.end());
    std::sort(mirrored.begin(), mirrored.end());
    // NaN is never equal to itself: such a matrix is taken as directed, which loses nothing.
    if (entries != mirrored) {
      graph_.directed = true;
      return;
    }
    entries = {};
    mirrored = {};
    std::size_t kept = 0;
    bool offDiagonal = false;
    for (std::size_t e = 0; e < n; ++e) {
      const auto [i, j] = graph_.edges[e];
      if (i > j) continue;
      offDiagonal = offDiagonal || i != j;
      graph_.edges[kept] = graph_.edges[e];
      graph_.edgeLines[kept] = graph_.edgeLines[e];
      if (weighted_) weights_[kept] = weights_[e];
      ++kept;
    }
    graph_.edges.resize(kept);
    graph_.edgeLines.resize(kept);
    if (weighted_) weights_.resize(kept);
    if (offDiagonal)
      graph_.notes.push_back(
          "the matrix is symmetric although written 'general': each pair of entries i j and "
          "j i is one edge, read from the entry with i <= j");
  }

  // `named` is how many nodes the entries name, or at most name.
  void refuseIsolated(std::uint64_t named) const {
    throw ParseError(graph_.fileName, sizeLine_, nodesColumn_,
                     "size line announces " + std::to_string(nodes_) + " nodes, but its " +
                         std::to_string(entries_) +
                         (entries_ == 1 ? " entry names " : " entries name ") +
                         (named_.empty() ? "at most " : "only ") + std::to_string(named) +
                         " of them: more than " + std::to_string(options_.maxIsolatedNodes) +
                         " nodes without an edge are refused (the limit of isolated nodes)");
  }

  LineReader lines_;
  const ReadOptions& options_;
  GraphData graph_;
  Symmetry symmetry_ = Symmetry::General;
  bool weighted_ = true;
  bool integer_ = false;
  bool haveSize_ = false;
  std::uint64_t nodes_ = 0;
  std::uint64_t entries_ = 0;
  std::uint64_t sizeLine_ = 0;
  std::uint64_t nodesColumn_ = 0;
  std::vector<double> weights_;
  std::vector<bool> named_;  // as in the DIMACS reader: only for many announced nodes
  std::uint64_t namedCount_ = 0;
};

}  // namespace

GraphData readMatrixMarket(std::istream& in, std::string fileName, const ReadOptions& options) {
  return MatrixMarketParser(in, std::move(fileName), options).run();
}

}  // namespace kestrin::io
