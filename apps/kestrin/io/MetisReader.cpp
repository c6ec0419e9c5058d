/*
 * Parses a METIS graph, in which line u lists the neighbours of node u, into a list of edges that
 * holds each undirected edge once. The header fixes the counts and the layout of the lines, then
 * the lines are taken strictly in node order. A neighbour with a higher number creates an edge and
 * leaves it pending for that neighbour's line; one with a lower number must pair with an edge left
 * pending earlier. Any mismatch in counts, pairs or weights throws an error that points at the
 * place in the input.
 */
#include "io/MetisReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "io/LineReader.h"
#include "io/Numbers.h"
#include "io/PendingListings.h"
#include "io/Tokens.h"

namespace kestrin::io {

namespace {

// Never reserve more than this up front, whatever the header claims.
constexpr std::size_t kReserve = std::size_t{1} << 16;
// Stands for "no edge" and "no node". The header limit of 4294967295 edges makes 4294967294 the
// highest edge index, so no edge collides with it.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

struct Header {
  std::uint32_t nodes = 0;
  std::uint64_t edges = 0;
  bool edgeWeights = false;
  bool multigraph = false;
  unsigned nodeWeights = 0;  // how many node weights start each line
};

// Takes up to five tokens, the fifth only to detect a surplus. A missing token comes back empty,
// so checking mText also covers a line with a single number.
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
  std::uint64_t n;
  if (parseUnsigned(nText, n) != NumberStatus::Ok) {
    throw lines.errorAt(nText.data(), "node count " + quoted(nText) + " is not a number");
  }
  // Compared as a 64-bit value, before the cast below could cut it down.
  if (n > options.maxNodes) {
    throw lines.errorAt(nText.data(), "header announces " + std::to_string(n) +
                                          " nodes, more than the limit of " +
                                          std::to_string(options.maxNodes));
  }
  header.nodes = static_cast<std::uint32_t>(n);
  if (parseUnsigned(mText, header.edges) != NumberStatus::Ok) {
    throw lines.errorAt(mText.data(), "edge count " + quoted(mText) + " is not a number");
  }
  if (header.edges > 0xFFFFFFFFull) {
    throw lines.errorAt(mText.data(), "header announces more than 4294967295 edges");
  }
  if (!fmtText.empty()) {
    const bool binary = fmtText.size() <= 3 &&
                        std::all_of(fmtText.begin(), fmtText.end(),
                                    [](char c) { return c == '0' || c == '1'; });
    if (!binary) {
      throw lines.errorAt(fmtText.data(), "fmt " + quoted(fmtText) +
                                              " is not one of 0, 1, 10, 11, 100, 101, 110, 111");
    }
    // The digits count from the right, so a short fmt leaves the leading flags off: "1" means edge
    // weights only, "10" node weights only, and "100" parallel edges and self-loops without
    // weights.
    const std::size_t k = fmtText.size();
    header.edgeWeights = fmtText[k - 1] == '1';
    header.nodeWeights = k >= 2 && fmtText[k - 2] == '1' ? 1 : 0;
    header.multigraph = k >= 3 && fmtText[k - 3] == '1';
  }
  if (!nconText.empty()) {
    std::uint64_t ncon;
    if (parseUnsigned(nconText, ncon) != NumberStatus::Ok || ncon == 0 || ncon > 1024) {
      throw lines.errorAt(nconText.data(), "ncon " + quoted(nconText) + " is not a count from 1 to 1024");
    }
    // A count of node weights makes sense only when fmt turns them on. Without ncon that flag
    // means one weight per line; with it, ncon replaces the one.
    if (header.nodeWeights == 0) {
      throw lines.errorAt(nconText.data(), "ncon is given but fmt has no node weights");
    }
    header.nodeWeights = static_cast<unsigned>(ncon);
  }
  return header;
}

// Two NaN weights count as agreeing, although == would call them different.
bool sameWeight(double a, double b) noexcept {
  return a == b || (std::isnan(a) && std::isnan(b));
}

// A listing of an earlier node on the current line: it must pair with an edge from that node.
struct BackListing {
  std::uint32_t node;
  double weight;
  const char* at;        // the neighbour number
  const char* weightAt;  // its weight (the neighbour when there are no weights)
};

// Holds the state of one parse. pending_ carries edges from line to line, while back_, waiting_
// and neighbours_ are refilled for each line and are members so that their storage is reused.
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
  void checkNoParallelEdges(std::uint32_t u);
  void matchBackListings(std::uint32_t u);

  LineReader lines_;
  // Only a reference is kept, so the options must outlive the parser.
  const ReadOptions& options_;
  GraphData graph_;
  Header header_;
  // Points into the single entry of graph_.edgeAttributes, or is null when the file has no edge
  // weights. Adding another attribute during the parse could move the entry and leave this
  // dangling.
  std::vector<double>* weights_ = nullptr;
  PendingListings pending_;
  std::vector<BackListing> back_;
  std::vector<std::uint32_t> waiting_;
  std::vector<std::pair<std::uint32_t, const char*>> neighbours_;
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
    // Blank lines are skipped only before the header and after the last node; in between, one is a
    // node without neighbours.
    if (first == std::string_view::npos || line[first] == '%') continue;
    haveHeader = true;
    break;
  }
  if (!haveHeader) throw lines_.errorAtEnd("empty file: no 'n m [fmt [ncon]]' header");
  header_ = parseHeader(line, lines_, options_);

  // The header's counts are only a claim, so the reservation is capped and the vectors grow with
  // what is really read.
  graph_.nodeLabels.reserve(std::min<std::size_t>(header_.nodes, kReserve));
  graph_.edges.reserve(std::min<std::size_t>(header_.edges, kReserve));
  graph_.edgeLines.reserve(std::min<std::size_t>(header_.edges, kReserve));
  if (header_.edgeWeights) {
    graph_.edgeAttributes.push_back(EdgeAttribute{"weight", {}});
    weights_ = &graph_.edgeAttributes.back().values;
    weights_->reserve(std::min<std::size_t>(header_.edges, kReserve));
  }

  for (std::uint32_t u = 0; u < header_.nodes; ++u) {
    // u equals the number of adjacency lines read so far, which is why the message can use it as
    // the count.
    if (!nextContentLine(line)) {
      throw lines_.errorAtEnd("unexpected end of file: the header announces " +
                              std::to_string(header_.nodes) + " nodes but only " +
                              std::to_string(u) + " adjacency lines follow");
    }
    graph_.nodeLabels.push_back(std::to_string(u + 1));
    readAdjacency(u, line);
  }
  while (lines_.next(line)) {
    const std::size_t first = firstNonBlank(line);
    if (first == std::string_view::npos || line[first] == '%') continue;
    throw lines_.errorAt(line.data() + first,
                         "more adjacency lines than the " + std::to_string(header_.nodes) +
                             " nodes the header announces");
  }
  // Only too few edges can get here, as addEdge() already refuses one too many. No pending edge is
  // left either: each waits for a node within the header's range, whose line has been matched by
  // now.
  if (graph_.edges.size() != header_.edges) {
    throw lines_.errorAtEnd("the header announces " + std::to_string(header_.edges) +
                            " edges but the adjacency lines hold " +
                            std::to_string(graph_.edges.size()));
  }
  graph_.shrinkToFit();
  // A member is not moved implicitly on return. The graph is gone from the parser afterwards, so
  // run() works once.
  return std::move(graph_);
}

// Appends to the edges, their line numbers and, if present, their weights together, so that one
// index fits all three. The line recorded is the one being read, which later messages cite as the
// place of the first listing.
std::uint32_t MetisParser::addEdge(std::uint32_t u, std::uint32_t v, double weight,
                                   const char* at) {
  if (graph_.edges.size() >= header_.edges) {
    throw lines_.errorAt(at, "more edges than the " + std::to_string(header_.edges) +
                                 " the header announces");
  }
  const auto index = static_cast<std::uint32_t>(graph_.edges.size());
  graph_.edges.emplace_back(u, v);
  graph_.edgeLines.push_back(LineReader::clampLine(lines_.lineNumber()));
  if (weights_ != nullptr) weights_->push_back(weight);
  return index;
}

// Handles the line in stages: node weights, then neighbours, then the checks that need the whole
// line. The pointers kept in back_ and neighbours_ refer to the text of this line and are of use
// only until it is done.
void MetisParser::readAdjacency(std::uint32_t u, std::string_view line) {
  const char* p = line.data();
  const char* const end = p + line.size();
  auto token = [&]() -> std::string_view {
    while (p < end && isBlank(*p)) ++p;
    const char* start = p;
    while (p < end && !isBlank(*p)) ++p;
    return std::string_view(start, static_cast<std::size_t>(p - start));
  };

  // Node weights are checked for form and then dropped; the graph does not keep them.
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

  back_.clear();
  neighbours_.clear();
  std::uint32_t openLoop = kNone;  // a self-loop listed once so far on this line
  const char* openLoopAt = nullptr;
  for (;;) {
    while (p < end && isBlank(*p)) ++p;
    if (p == end) break;
    const char* at = p;
    std::uint64_t id = 0;
    const auto parsed = std::from_chars(p, end, id);
    // The number must end at a blank or at the end of the line, so "3.5" and "12x" are refused and
    // not read as 3 and 12.
    if (parsed.ec != std::errc() || (parsed.ptr != end && !isBlank(*parsed.ptr))) {
      p = at;
      const std::string_view text = token();
      throw lines_.errorAt(at, "neighbour " + quoted(text) + " is not a node number");
    }
    p = parsed.ptr;
    // Must come before the subtraction below, where an id of 0 would wrap around.
    if (id == 0 || id > header_.nodes) {
      throw lines_.errorAt(at, "neighbour " + std::to_string(id) + " is out of range 1.." +
                                   std::to_string(header_.nodes));
    }
    double weight = 1.0;
    // Without edge weights, weight messages point at the neighbour itself.
    const char* weightAt = at;
    if (header_.edgeWeights) {
      const std::string_view text = token();
      weightAt = text.data();
      if (text.empty()) throw lines_.errorAt(p, "neighbour " + std::to_string(id) + " has no edge weight");
      const NumberStatus status = parseDouble(text, weight);
      if (status != NumberStatus::Ok) {
        throw lines_.errorAt(text.data(), "edge weight " + quoted(text) +
                                              (status == NumberStatus::OutOfRange
                                                   ? " is out of range"
                                                   : " is not a number"));
      }
    }
    const auto v = static_cast<std::uint32_t>(id - 1);
    if (!header_.multigraph) neighbours_.emplace_back(v, at);
    if (v > u) {
      pending_.add(v, addEdge(u, v, weight, at));
    } else if (v < u) {
      back_.push_back(BackListing{v, weight, at, weightAt});
    } else if (!header_.multigraph) {
      throw lines_.errorAt(at, "self-loop on node " + std::to_string(id) +
                                   " (allowed only with fmt 100 and up)");
    } else if (openLoop == kNone) {
      // The first listing of a self-loop creates the edge and the second closes it, so four
      // listings on one line make two loops and an odd number leaves one open.
      openLoop = addEdge(u, v, weight, at);
      openLoopAt = at;
    } else {
      if (weights_ != nullptr && !sameWeight((*weights_)[openLoop], weight)) {
        throw lines_.errorAt(weightAt, "the two listings of the self-loop on node " +
                                     std::to_string(id) + " disagree on the weight (" +
                                     formatNumber((*weights_)[openLoop]) + " and " +
                                     formatNumber(weight) + ")");
      }
      openLoop = kNone;
    }
  }
  if (openLoop != kNone) {
    throw lines_.errorAt(openLoopAt, "self-loop on node " + std::to_string(u + 1) +
                                         " is listed once; list it twice, once for each end");
  }
  // Done before the matching, so that a repeated earlier neighbour is reported as a parallel edge
  // and not as a difference in the number of listings.
  if (!header_.multigraph) checkNoParallelEdges(u);
  matchBackListings(u);
}

void MetisParser::checkNoParallelEdges(std::uint32_t u) {
  // Equal nodes are ordered by their position in the line, so the message points at the later of
  // the two listings.
  std::sort(neighbours_.begin(), neighbours_.end());
  for (std::size_t i = 1; i < neighbours_.size(); ++i) {
    if (neighbours_[i].first == neighbours_[i - 1].first) {
      throw lines_.errorAt(neighbours_[i].second,
                           "node " + std::to_string(u + 1) + " lists neighbour " +
                               std::to_string(neighbours_[i].first + 1) +
                               " twice (parallel edges are allowed only with fmt 100 and up)");
    }
  }
}

// The edges that earlier lines listed towards u come in order of their first end, and within
// one end in the order of that line; sorting this line's listings of earlier nodes the same
// way (stably) pairs the k-th listing from each side.
void MetisParser::matchBackListings(std::uint32_t u) {
  // Fetches the edges and clears the node's entry; since they were added line by line, their first
  // ends are already in ascending order.
  pending_.take(u, waiting_);
  std::stable_sort(back_.begin(), back_.end(),
                   [](const BackListing& a, const BackListing& b) { return a.node < b.node; });
  std::size_t i = 0;
  std::size_t j = 0;
  const auto self = [u] { return std::to_string(u + 1); };
  // Walks both sorted lists in step. Everything before i and j has been paired one to one, and the
  // loop ends normally only when both lists run out together.
  while (i < waiting_.size() || j < back_.size()) {
    const std::uint32_t edge = i < waiting_.size() ? waiting_[i] : kNone;
    const std::uint32_t from = edge != kNone ? graph_.edges[edge].first : kNone;
    // The waiting edge has no partner: this line's listings are used up or have moved on to a
    // higher node.
    if (j == back_.size() || (edge != kNone && from < back_[j].node)) {
      const std::string line = std::to_string(graph_.edgeLines[edge]);
      // If the listing just paired came from the same node, the node is listed but too few times.
      // With two waiting edges from node 1 and one listing of it, the second edge ends up here.
      if (j > 0 && back_[j - 1].node == from) {
        throw lines_.errorAtLine("node " + self() + " lists neighbour " +
                                 std::to_string(from + 1) + " fewer times than line " + line +
                                 " lists node " + self());
      }
      throw lines_.errorAtLine("node " + self() + " does not list neighbour " +
                               std::to_string(from + 1) + ", which lists it on line " + line);
    }
    const BackListing& listing = back_[j];
    // The opposite case: the listing comes before the next waiting edge, or no edge waits any
    // more. The test inside again separates too many listings from none on the other side.
    if (edge == kNone || listing.node < from) {
      if (i > 0 && graph_.edges[waiting_[i - 1]].first == listing.node) {
        throw lines_.errorAt(listing.at, "node " + self() + " lists neighbour " +
                                             std::to_string(listing.node + 1) +
                                             " more times than line " +
                                             std::to_string(graph_.edgeLines[waiting_[i - 1]]) +
                                             " lists node " + self());
      }
      throw lines_.errorAt(listing.at, "node " + self() + " lists neighbour " +
                                           std::to_string(listing.node + 1) +
                                           ", which does not list it back");
    }
    if (weights_ != nullptr && !sameWeight((*weights_)[edge], listing.weight)) {
      throw lines_.errorAt(listing.weightAt, "edge " + std::to_string(from + 1) + "-" + self() +
                                           " has weight " + formatNumber(listing.weight) +
                                           " here but " + formatNumber((*weights_)[edge]) +
                                           " on line " + std::to_string(graph_.edgeLines[edge]));
    }
    ++i;
    ++j;
  }
}

}  // namespace

GraphData readMetis(std::istream& in, std::string fileName, const ReadOptions& options) {
  return MetisParser(in, std::move(fileName), options).run();
}

}  // namespace kestrin::io
