#include <kestrin/io/DimacsReader.h>

#include <algorithm>
#include <vector>

#include <kestrin/io/LineReader.h>

#include "Numbers.h"
#include "ReaderSupport.h"
#include "Tokens.h"

namespace kestrin::io {

namespace {

class DimacsParser {
 public:
  DimacsParser(std::istream& in, std::string fileName, const ReadOptions& options)
      : lines_(in, fileName, options), options_(options) {
    graph_.fileName = std::move(fileName);
    graph_.format = GraphFormat::Dimacs;
  }

  GraphData run();

 private:
  void readProblem(std::string_view line, std::size_t pos);
  void refuseIsolated(std::uint64_t named) const;
  void readEdge(std::string_view line, std::size_t pos, bool arc);
  void readTerminal(std::string_view line, std::size_t pos);
  std::uint32_t readNode(std::string_view text, const char* lineEnd);

  LineReader lines_;
  const ReadOptions& options_;
  GraphData graph_;
  bool haveProblem_ = false;
  std::uint64_t nodes_ = 0;
  std::uint64_t edges_ = 0;
  std::uint64_t firstEdgeLine_ = 0;
  bool weighted_ = false;
  std::uint64_t problemLine_ = 0;
  std::uint64_t nodesColumn_ = 0;  // of the node count on the problem line
  // Which nodes an edge names, kept only when the problem line announces more nodes than may
  // be isolated: then the isolated ones are counted at the end.
  std::vector<bool> named_;
  std::uint64_t namedCount_ = 0;
  bool maxFlow_ = false;    // "p max": 'n' lines name the source and the sink
  std::string terminals_;  // those lines, for the note (the first few)
};

GraphData DimacsParser::run() {
  std::string_view line;
  bool sawText = false;
  while (lines_.next(line)) {
    std::size_t pos = 0;
    const std::string_view kind = nextToken(line, pos);
    if (kind.empty()) continue;
    sawText = true;
    if (kind[0] == 'c') continue;
    if (kind == "p") {
      readProblem(line, pos);
    } else if (kind == "a" || kind == "e") {
      readEdge(line, pos, kind == "a");
    } else if (kind == "n" && maxFlow_) {
      readTerminal(line, pos);
    } else {
      throw lines_.errorAt(kind.data(), "unknown line type " + quoted(kind) +
                                            (maxFlow_ ? " (expected 'c', 'p', 'n' or 'a')"
                                                      : " (expected 'c', 'p', 'a' or 'e')"));
    }
  }
  if (!haveProblem_) {
    throw lines_.errorAtEnd(sawText ? "no problem line 'p cut N M'" : "empty file");
  }
  if (graph_.edges.size() != edges_) {
    throw lines_.errorAtEnd("the problem line announces " + std::to_string(edges_) + " edges but " +
                            std::to_string(graph_.edges.size()) + " follow");
  }
  if (!named_.empty() && nodes_ - namedCount_ > options_.maxIsolatedNodes)
    refuseIsolated(namedCount_);
  if (!terminals_.empty())
    graph_.notes.push_back("the max-flow problem's source and sink lines (" + terminals_ +
                           ") are ignored: a minimum cut of the whole graph has neither");
  graph_.nodeLabels.reserve(static_cast<std::size_t>(nodes_));
  for (std::uint64_t i = 1; i <= nodes_; ++i) graph_.nodeLabels.push_back(std::to_string(i));
  graph_.shrinkToFit();
  return std::move(graph_);
}

void DimacsParser::readProblem(std::string_view line, std::size_t pos) {
  if (haveProblem_) throw lines_.errorAtLine("second problem line");
  const std::string_view problem = nextToken(line, pos);
  maxFlow_ = problem == "max";
  // A max-flow problem's arcs are directed, and its capacities are the weights.
  graph_.directed = maxFlow_;
  if (problem != "cut" && problem != "edge" && problem != "col" && !maxFlow_) {
    throw lines_.errorAt(problem.empty() ? line.data() + line.size() : problem.data(),
                         "unsupported problem " + quoted(problem) + " (expected 'p cut N M')");
  }
  const std::string_view nText = nextToken(line, pos);
  const std::string_view mText = nextToken(line, pos);
  const std::string_view extra = nextToken(line, pos);
  if (mText.empty()) throw lines_.errorAtLine("problem line needs 'p cut N M'");
  if (!extra.empty()) throw lines_.errorAt(extra.data(), "problem line has more than 'p cut N M'");
  nodes_ = announcedNodeCount(nText, "problem line", lines_, options_);
  edges_ = announcedEdgeCount(mText, lines_);
  problemLine_ = lines_.lineNumber();
  nodesColumn_ = static_cast<std::uint64_t>(nText.data() - line.data()) + 1;
  // The file must hold exactly edges_ edges, which name at most twice as many nodes: refused
  // now, before a single node is paid for, when that cannot be enough.
  if (nodes_ > options_.maxIsolatedNodes) {
    if (edges_ < (nodes_ - options_.maxIsolatedNodes + 1) / 2) refuseIsolated(2 * edges_);
    named_.assign(static_cast<std::size_t>(nodes_), false);
  }
  haveProblem_ = true;
  graph_.edges.reserve(reserveFor(edges_));
  graph_.edgeLines.reserve(reserveFor(edges_));
}

// "n ID s" or "n ID t": the source or the sink of a max-flow problem, which a minimum cut of
// the whole graph does not use; checked, kept for the note, and otherwise ignored.
void DimacsParser::readTerminal(std::string_view line, std::size_t pos) {
  if (!haveProblem_) throw lines_.errorAtLine("node line before the problem line 'p max N M'");
  const char* lineEnd = line.data() + line.size();
  const std::string_view id = nextToken(line, pos);
  const std::string_view role = nextToken(line, pos);
  const std::string_view extra = nextToken(line, pos);
  if (role.empty()) throw lines_.errorAt(lineEnd, "node line needs 'n ID s' or 'n ID t'");
  if (role != "s" && role != "t")
    throw lines_.errorAt(role.data(), "node line names " + quoted(role) +
                                          ", not the source 's' or the sink 't'");
  if (!extra.empty()) throw lines_.errorAt(extra.data(), "node line has more than 'n ID s|t'");
  readNode(id, lineEnd);
  if (terminals_.size() < 64) {
    terminals_ += terminals_.empty() ? "'" : ", '";
    terminals_ += "n " + std::string(id) + " " + std::string(role) + "'";
  }
}

// Turns a node number of the file, 1 to nodes_, into an index from 0: "3" gives 2. An empty text
// means the line ended early, so the error points at lineEnd.
std::uint32_t DimacsParser::readNode(std::string_view text, const char* lineEnd) {
  if (text.empty()) throw lines_.errorAt(lineEnd, "edge line needs two node numbers");
  std::uint64_t id;
  if (parseUnsigned(text, id) != NumberStatus::Ok) {
    throw lines_.errorAt(text.data(), "node " + quoted(text) + " is not a node number");
  }
  // Zero has to be refused before the id - 1 below, which would wrap.
  if (id == 0 || id > nodes_) {
    throw lines_.errorAt(text.data(), "node " + std::to_string(id) + " is out of range 1.." +
                                          std::to_string(nodes_));
  }
  // A node is counted the first time it is named only, however many edges it has.
  if (!named_.empty() && !named_[id - 1]) {
    named_[id - 1] = true;
    ++namedCount_;
  }
  return static_cast<std::uint32_t>(id - 1);
}

// `named` is how many nodes the edges name, or at most name.
void DimacsParser::refuseIsolated(std::uint64_t named) const {
  // Reports the place of the node count, even when called after the last line. named_ is still
  // empty when readProblem calls this, so the message says "at most" for the bound and "only" for
  // the real count.
  throw ParseError(graph_.fileName, problemLine_, nodesColumn_,
                   "problem line announces " + std::to_string(nodes_) + " nodes, but its " +
                       std::to_string(edges_) + (edges_ == 1 ? " edge names " : " edges name ") +
                       (named_.empty() ? "at most " : "only ") + std::to_string(named) +
                       " of them: more than " + std::to_string(options_.maxIsolatedNodes) +
                       " nodes without an edge are refused (the limit of isolated nodes)");
}

// Arcs and edges are stored alike, as (u, v) in the order written; arc only makes the weight
// compulsory.
void DimacsParser::readEdge(std::string_view line, std::size_t pos, bool arc) {
  if (!haveProblem_) throw lines_.errorAtLine("edge line before the problem line 'p cut N M'");
  const char* lineEnd = line.data() + line.size();
  // Each nextToken moves pos on, so the two ends are read in separate statements to fix their
  // order.
  const std::uint32_t u = readNode(nextToken(line, pos), lineEnd);
  const std::uint32_t v = readNode(nextToken(line, pos), lineEnd);
  const std::string_view weightText = nextToken(line, pos);
  const std::string_view extra = nextToken(line, pos);
  if (!extra.empty()) throw lines_.errorAt(extra.data(), "edge line has more than 'u v w'");
  if (arc && weightText.empty())
    throw lines_.errorAt(lineEnd, "arc line needs a weight: 'a u v w'");

  const bool weighted = !weightText.empty();
  // The first edge decides for the whole file whether there are weights, and only then is the
  // attribute created. Its line number is kept for the message to a later edge that differs.
  if (graph_.edges.empty()) {
    weighted_ = weighted;
    firstEdgeLine_ = lines_.lineNumber();
    if (weighted_) graph_.edgeAttributes.push_back(EdgeAttribute{"weight", {}});
  } else if (weighted != weighted_) {
    throw lines_.errorAtLine(std::string(weighted ? "edge has a weight" : "edge has no weight") +
                             ", unlike the edge on line " + std::to_string(firstEdgeLine_));
  }
  // Checked before anything is appended, so the graph never holds more edges than announced.
  if (graph_.edges.size() >= edges_) {
    throw lines_.errorAtLine("more edges than the " + std::to_string(edges_) +
                             " the problem line announces");
  }
  if (weighted) {
    double weight;
    const NumberStatus status = parseDouble(weightText, weight);
    if (status != NumberStatus::Ok) {
      throw lines_.errorAt(weightText.data(), numberProblem("weight", weightText, status));
    }
    // The attribute exists, since the first edge was weighted as well, and each edge adds one
    // value, so a weight's position is its edge's index.
    graph_.edgeAttributes.front().values.push_back(weight);
  }
  // Appended only after the weight has parsed; until then an empty graph_.edges marks the first
  // edge.
  graph_.edges.emplace_back(u, v);
  graph_.edgeLines.push_back(LineReader::clampLine(lines_.lineNumber()));
}

}  // namespace

// A parser serves one file: run() moves the graph out of it, so it is made anew for each call.
GraphData readDimacs(std::istream& in, std::string fileName, const ReadOptions& options) {
  return DimacsParser(in, std::move(fileName), options).run();
}

}  // namespace kestrin::io
