#include <kestrin/io/MetisReader.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include <kestrin/io/LineReader.h>

#include "Numbers.h"
#include "ReaderSupport.h"
#include "Tokens.h"

namespace kestrin::io {

namespace {

constexpr std::uint32_t NONE = 0xFFFFFFFFu;

struct Header {
  std::uint32_t nodes = 0;
  std::uint64_t edges = 0;
  bool edgeWeights = false;
  bool multigraph = false;
  unsigned nodeWeights = 0;  // how many node weights start each line
};

Header parseHeader(std::string_view line, const LineReader& lines, const ReadOptions& options) {
  std::size_t pos = 0;
  const std::string_view nText = nextToken(line, pos);
  const std::string_view mText = nextToken(line, pos);
  const std::string_view fmtText = nextToken(line, pos);
  const std::string_view nconText = nextToken(line, pos);
  const std::string_view extra = nextToken(line, pos);
  if (!extra.empty()) throw lines.errorAt(extra.data(), "header has more than 'n m fmt ncon'");
  if (mText.empty()) throw lines.errorAtLine("header needs at least 'n m'");

  Header header;
  header.nodes = static_cast<std::uint32_t>(announcedNodeCount(nText, "header", lines, options));
  header.edges = announcedEdgeCount(mText, lines);
  if (header.edges > 0xFFFFFFFFull) {
    throw lines.errorAt(mText.data(), "header announces more than 4294967295 edges");
  }
  if (!fmtText.empty()) {
    const bool binary =
        fmtText.size() <= 3 &&
        std::all_of(fmtText.begin(), fmtText.end(), [](char c) { return c == '0' || c == '1'; });
    if (!binary) {
      throw lines.errorAt(fmtText.data(), "fmt " + quoted(fmtText) +
                                              " is not one of 0, 1, 10, 11, 100, 101, 110, 111");
    }
    const std::size_t k = fmtText.size();
    header.edgeWeights = fmtText[k - 1] == '1';
    header.nodeWeights = k >= 2 && fmtText[k - 2] == '1' ? 1 : 0;
    header.multigraph = k >= 3 && fmtText[k - 3] == '1';
  }
  if (!nconText.empty()) {
    std::uint64_t ncon;
    if (parseUnsigned(nconText, ncon) != NumberStatus::Ok || ncon == 0 || ncon > 1024) {
      throw lines.errorAt(nconText.data(),
                          "ncon " + quoted(nconText) + " is not a count from 1 to 1024");
    }
    if (header.nodeWeights == 0) {
      throw lines.errorAt(nconText.data(), "ncon is given but fmt has no node weights");
    }
    header.nodeWeights = static_cast<unsigned>(ncon);
  }
  return header;
}

bool sameWeight(double a, double b) noexcept {
  return a == b || (std::isnan(a) && std::isnan(b));
}

// A listing, on the line of node `to`, of the earlier node `from`: it must pair with an edge
// that `from`'s line listed.
struct BackListing {
  std::uint32_t from;
  std::uint32_t to;
  std::uint32_t column;        // of the neighbour number
  std::uint32_t weightColumn;  // of its weight (the neighbour's when there are no weights)
};

// An edge first listed on the line being read.
struct LineEdge {
  std::uint32_t to;
  std::uint32_t edge;
  const char* at;
};

// The disagreement that comes first in the file, whatever order they are found in.
class FirstDisagreement {
 public:
  template <typename Message>
  void offer(std::uint64_t line, std::uint64_t column, Message&& message) {
    if (found_ && (line > line_ || (line == line_ && column >= column_))) return;
    found_ = true;
    line_ = line;
    column_ = column;
    message_ = message();
  }

  void throwIfAny(const std::string& fileName) const {
    if (found_) throw ParseError(fileName, line_, column_, message_);
  }

 private:
  bool found_ = false;
  std::uint64_t line_ = 0;
  std::uint64_t column_ = 0;
  std::string message_;
};

class MetisParser {
 public:
  MetisParser(std::istream& in, std::string fileName, const ReadOptions& options)
      : lines_(in, fileName, options), options_(options) {
    graph_.fileName = std::move(fileName);
    graph_.format = GraphFormat::Metis;
  }

  GraphData run();

 private:
  bool nextContentLine(std::string_view& line);
  void readAdjacency(std::uint32_t u, std::string_view line);
  std::uint32_t addEdge(std::uint32_t u, std::uint32_t v, double weight, const char* at);
  std::uint32_t columnOf(const char* at) const noexcept {
    return static_cast<std::uint32_t>(at - lineStart_) + 1;
  }
  void orderLineEdges(std::uint32_t u);
  void checkListingsAgree();

  LineReader lines_;
  const ReadOptions& options_;
  GraphData graph_;
  Header header_;
  // The edge weights while the file is read (fmt 1 and the like); they become the attribute
  // "weight" at the end.
  std::vector<double> edgeWeights_;
  std::vector<double>* weights_ = nullptr;
  const char* lineStart_ = nullptr;
  std::vector<std::uint32_t> nodeLines_;  // line of each node's adjacency list
  // Edge indexes ordered by (first end, second end, order of listing): each line's edges,
  // sorted by their second end. The order the back listings are brought into, too.
  std::vector<std::uint32_t> forwardOrder_;
  std::vector<BackListing> back_;
  std::vector<double> backWeights_;
  std::vector<LineEdge> lineEdges_;  // the edges this line lists first
};

// Lines that are not comments; after the header even a blank line counts (an isolated node).
bool MetisParser::nextContentLine(std::string_view& line) {
  while (lines_.next(line)) {
    const std::size_t first = firstNonBlank(line);
    if (first != std::string_view::npos && line[first] == '%') continue;
    return true;
  }
  return false;
}

GraphData MetisParser::run() {
  std::string_view line;
  bool haveHeader = false;
  while (lines_.next(line)) {
    const std::size_t first = firstNonBlank(line);
    if (first == std::string_view::npos || line[first] == '%') continue;
    haveHeader = true;
    break;
  }
  if (!haveHeader) throw lines_.errorAtEnd("empty file: no 'n m [fmt [ncon]]' header");
  header_ = parseHeader(line, lines_, options_);

  const std::size_t nodes = reserveFor(header_.nodes);
  const std::size_t edges = reserveFor(header_.edges);
  graph_.nodeLabels.reserve(nodes);
  nodeLines_.reserve(nodes);
  graph_.edges.reserve(edges);
  graph_.edgeLines.reserve(edges);
  forwardOrder_.reserve(edges);
  back_.reserve(edges);
  if (header_.edgeWeights) {
    weights_ = &edgeWeights_;
    weights_->reserve(edges);
    backWeights_.reserve(edges);
  }

  for (std::uint32_t u = 0; u < header_.nodes; ++u) {
    if (!nextContentLine(line)) {
      throw lines_.errorAtEnd("unexpected end of file: the header announces " +
                              std::to_string(header_.nodes) + " nodes but only " +
                              std::to_string(u) + " adjacency lines follow");
    }
    graph_.nodeLabels.push_back(std::to_string(u + 1));
    nodeLines_.push_back(LineReader::clampLine(lines_.lineNumber()));
    readAdjacency(u, line);
  }
  while (lines_.next(line)) {
    const std::size_t first = firstNonBlank(line);
    if (first == std::string_view::npos || line[first] == '%') continue;
    throw lines_.errorAt(line.data() + first, "more adjacency lines than the " +
                                                  std::to_string(header_.nodes) +
                                                  " nodes the header announces");
  }
  checkListingsAgree();
  if (graph_.edges.size() != header_.edges) {
    throw lines_.errorAtEnd("the header announces " + std::to_string(header_.edges) +
                            " edges but the adjacency lines hold " +
                            std::to_string(graph_.edges.size()));
  }
  if (weights_ != nullptr)
    graph_.edgeAttributes.push_back(
        EdgeAttribute{"weight", AttributeValues(std::move(edgeWeights_))});
  graph_.shrinkToFit();
  return std::move(graph_);
}

std::uint32_t MetisParser::addEdge(std::uint32_t u, std::uint32_t v, double weight,
                                   const char* at) {
  if (graph_.edges.size() >= header_.edges) {
    throw lines_.errorAt(
        at, "more edges than the " + std::to_string(header_.edges) + " the header announces");
  }
  const auto index = static_cast<std::uint32_t>(graph_.edges.size());
  graph_.edges.emplace_back(u, v);
  graph_.edgeLines.push_back(LineReader::clampLine(lines_.lineNumber()));
  if (weights_ != nullptr) weights_->push_back(weight);
  return index;
}

void MetisParser::readAdjacency(std::uint32_t u, std::string_view line) {
  const char* p = line.data();
  const char* const end = p + line.size();
  lineStart_ = p;
  auto token = [&]() -> std::string_view {
    while (p < end && isBlank(*p)) ++p;
    const char* start = p;
    while (p < end && !isBlank(*p)) ++p;
    return std::string_view(start, static_cast<std::size_t>(p - start));
  };

  for (unsigned k = 0; k < header_.nodeWeights; ++k) {
    const std::string_view text = token();
    double ignored;
    if (text.empty()) {
      throw lines_.errorAt(p, "expected " + std::to_string(header_.nodeWeights) +
                                  " node weight(s) at the start of the line");
    }
    if (parseDouble(text, ignored) != NumberStatus::Ok) {
      throw lines_.errorAt(text.data(), "node weight " + quoted(text) + " is not a number");
    }
  }

  lineEdges_.clear();
  std::uint32_t openLoop = NONE;  // a self-loop listed once so far on this line
  const char* openLoopAt = nullptr;
  for (;;) {
    while (p < end && isBlank(*p)) ++p;
    if (p == end) break;
    const char* at = p;
    std::uint64_t id = 0;
    const auto parsed = std::from_chars(p, end, id);
    if (parsed.ec != std::errc() || (parsed.ptr != end && !isBlank(*parsed.ptr))) {
      p = at;
      const std::string_view text = token();
      throw lines_.errorAt(at, "neighbour " + quoted(text) + " is not a node number");
    }
    p = parsed.ptr;
    if (id == 0 || id > header_.nodes) {
      throw lines_.errorAt(at, "neighbour " + std::to_string(id) + " is out of range 1.." +
                                   std::to_string(header_.nodes));
    }
    double weight = 1.0;
    const char* weightAt = at;
    if (header_.edgeWeights) {
      const std::string_view text = token();
      weightAt = text.data();
      if (text.empty())
        throw lines_.errorAt(p, "neighbour " + std::to_string(id) + " has no edge weight");
      const NumberStatus status = parseDouble(text, weight);
      if (status != NumberStatus::Ok) {
        throw lines_.errorAt(text.data(), numberProblem("edge weight", text, status));
      }
    }
    const auto v = static_cast<std::uint32_t>(id - 1);
    if (v > u) {
      lineEdges_.push_back(LineEdge{v, addEdge(u, v, weight, at), at});
    } else if (v < u) {
      // Only the counting sort's 32-bit counters need a bound; a surplus of listings is
      // reported as the disagreement it is once the file is read.
      if (back_.size() == 0xFFFFFFFFu) throw lines_.errorAt(at, "more than 4294967295 edges");
      back_.push_back(BackListing{v, u, columnOf(at), columnOf(weightAt)});
      if (weights_ != nullptr) backWeights_.push_back(weight);
    } else if (!header_.multigraph) {
      throw lines_.errorAt(
          at, "self-loop on node " + std::to_string(id) + " (allowed only with fmt 100 and up)");
    } else if (openLoop == NONE) {
      openLoop = addEdge(u, v, weight, at);
      openLoopAt = at;
    } else {
      if (weights_ != nullptr && !sameWeight((*weights_)[openLoop], weight)) {
        throw lines_.errorAt(weightAt, "the two listings of the self-loop on node " +
                                           std::to_string(id) + " disagree on the weight (" +
                                           formatNumber((*weights_)[openLoop]) + " and " +
                                           formatNumber(weight) + ")");
      }
      openLoop = NONE;
    }
  }
  if (openLoop != NONE) {
    throw lines_.errorAt(openLoopAt, "self-loop on node " + std::to_string(u + 1) +
                                         " is listed once; list it twice, once for each end");
  }
  orderLineEdges(u);
}

// Appends this line's edges to forwardOrder_ sorted by second end, and refuses parallel edges
// where they are not allowed. A neighbour listed twice on a later line than its own shows up
// as a disagreement between the listings instead.
void MetisParser::orderLineEdges(std::uint32_t u) {
  const auto bySecondEnd = [](const LineEdge& a, const LineEdge& b) {
    return a.to < b.to || (a.to == b.to && a.edge < b.edge);
  };
  // Files usually list neighbours in ascending order; sort only the lines that do not.
  if (!std::is_sorted(lineEdges_.begin(), lineEdges_.end(), bySecondEnd)) {
    std::sort(lineEdges_.begin(), lineEdges_.end(), bySecondEnd);
  }
  for (std::size_t i = 0; i < lineEdges_.size(); ++i) {
    if (!header_.multigraph && i > 0 && lineEdges_[i].to == lineEdges_[i - 1].to) {
      throw lines_.errorAt(lineEdges_[i].at,
                           "node " + std::to_string(u + 1) + " lists neighbour " +
                               std::to_string(lineEdges_[i].to + 1) +
                               " twice (parallel edges are allowed only with fmt 100 and up)");
    }
    forwardOrder_.push_back(lineEdges_[i].edge);
  }
}

// Pairs the k-th listing of v on u's line with the k-th listing of u on v's line. Done once
// the whole file is read, as two sequential passes: checking each back listing against its
// edge as it is read would cost a cache miss per listing, several times the parsing itself.
// Whatever the order disagreements are found in, the one earliest in the file is reported.
void MetisParser::checkListingsAgree() {
  // Stable counting sort of the back listings by their first end: they arrive ordered by
  // second end and line position, so the result is ordered like forwardOrder_.
  std::vector<std::uint32_t> start(static_cast<std::size_t>(header_.nodes) + 1, 0);
  for (const BackListing& b : back_) ++start[b.from + 1];
  for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
  std::vector<BackListing> back(back_.size());
  std::vector<double> backWeights(backWeights_.size());
  for (std::size_t k = 0; k < back_.size(); ++k) {
    const std::uint32_t to = start[back_[k].from]++;
    back[to] = back_[k];
    if (weights_ != nullptr) backWeights[to] = backWeights_[k];
  }
  std::vector<BackListing>().swap(back_);
  std::vector<double>().swap(backWeights_);
  std::vector<std::uint32_t>().swap(start);

  const auto& edges = graph_.edges;
  const auto edgeKey = [&](std::size_t i) {
    const auto [from, to] = edges[forwardOrder_[i]];
    return (std::uint64_t{from} << 32) | to;
  };
  const auto backKey = [&](std::size_t j) {
    return (std::uint64_t{back[j].from} << 32) | back[j].to;
  };
  constexpr std::uint64_t END = ~std::uint64_t{0};
  const auto number = [](std::uint32_t node) { return std::to_string(node + 1); };

  FirstDisagreement first;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < forwardOrder_.size() || j < back.size()) {
    const std::uint64_t forward = i < forwardOrder_.size() ? edgeKey(i) : END;
    const std::uint64_t backward = j < back.size() ? backKey(j) : END;
    if (forward == backward) {
      const std::uint32_t edge = forwardOrder_[i];
      if (weights_ != nullptr && !sameWeight((*weights_)[edge], backWeights[j])) {
        const BackListing& b = back[j];
        first.offer(nodeLines_[b.to], b.weightColumn, [&] {
          return "edge " + number(b.from) + "-" + number(b.to) + " has weight " +
                 formatNumber(backWeights[j]) + " here but " + formatNumber((*weights_)[edge]) +
                 " on line " + std::to_string(graph_.edgeLines[edge]);
        });
      }
      ++i;
      ++j;
    } else if (forward < backward) {
      const std::uint32_t edge = forwardOrder_[i];
      // Named copies: a lambda may not capture a structured binding before C++20 (clang refuses).
      const std::uint32_t from = edges[edge].first;
      const std::uint32_t to = edges[edge].second;
      const bool someListed = j > 0 && backKey(j - 1) == forward;
      first.offer(nodeLines_[to], 0, [&] {
        const std::string line = std::to_string(graph_.edgeLines[edge]);
        return someListed ? "node " + number(to) + " lists neighbour " + number(from) +
                                " fewer times than line " + line + " lists node " + number(to)
                          : "node " + number(to) + " does not list neighbour " + number(from) +
                                ", which lists it on line " + line;
      });
      ++i;
    } else {
      const BackListing& b = back[j];
      const bool someListed = i > 0 && edgeKey(i - 1) == backward;
      first.offer(nodeLines_[b.to], b.column, [&] {
        return someListed ? "node " + number(b.to) + " lists neighbour " + number(b.from) +
                                " more times than line " + std::to_string(nodeLines_[b.from]) +
                                " lists node " + number(b.to)
                          : "node " + number(b.to) + " lists neighbour " + number(b.from) +
                                ", which does not list it back";
      });
      ++j;
    }
  }
  first.throwIfAny(graph_.fileName);
}

}  // namespace

GraphData readMetis(std::istream& in, std::string fileName, const ReadOptions& options) {
  return MetisParser(in, std::move(fileName), options).run();
}

}  // namespace kestrin::io
