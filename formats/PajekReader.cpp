#include <kestrin/io/PajekReader.h>

#include <algorithm>
#include <vector>

#include <kestrin/io/LineReader.h>

#include "Numbers.h"
#include "ReaderSupport.h"
#include "Tokens.h"

namespace kestrin::io {

namespace {

enum class Section { None, Vertices, Edges, EdgesList };

class PajekParser {
 public:
  PajekParser(std::istream& in, std::string fileName, const ReadOptions& options)
      : lines_(in, fileName, options), options_(options) {
    graph_.fileName = std::move(fileName);
    graph_.format = GraphFormat::Pajek;
  }

  GraphData run() {
    std::string_view line;
    bool sawText = false;
    while (lines_.next(line)) {
      const std::size_t first = firstNonBlank(line);
      if (first == std::string_view::npos) continue;
      sawText = true;
      if (line[first] == '%') continue;
      if (line[first] == '*') {
        sectionLine(line);
      } else if (section_ == Section::Vertices) {
        vertexLine(line);
      } else if (section_ == Section::Edges) {
        edgeLine(line);
      } else if (section_ == Section::EdgesList) {
        edgesListLine(line);
      } else {
        throw lines_.errorAtLine("expected '*Vertices N' before the first line of a network");
      }
    }
    if (!sawText) throw lines_.errorAtEnd("empty file");
    if (!haveVertices_) throw lines_.errorAtEnd("no '*Vertices N' line");
    if (!named_.empty() && nodes_ - namedCount_ > options_.maxIsolatedNodes)
      refuseIsolated(namedCount_);
    takeLabels();
    if (weightLine_ != 0) {
      weights_.resize(graph_.edges.size(), MISSING);
      graph_.edgeAttributes.push_back(EdgeAttribute{"weight", AttributeValues(std::move(weights_))});
    }
    graph_.shrinkToFit();
    return std::move(graph_);
  }

 private:
  // The next field of a line: a token, or a double-quoted text (without its quotes).
  std::string_view field(std::string_view line, std::size_t& pos, bool& quoted) {
    while (pos < line.size() && isBlank(line[pos])) ++pos;
    quoted = pos < line.size() && line[pos] == '"';
    if (quoted) {
      const std::size_t close = line.find('"', pos + 1);
      if (close == std::string_view::npos)
        throw lines_.errorAt(line.data() + pos, "unterminated quoted label");
      const std::string_view text = line.substr(pos + 1, close - pos - 1);
      pos = close + 1;
      return text;
    }
    return nextToken(line, pos);
  }

  void sectionLine(std::string_view line) {
    std::size_t pos = 0;
    const std::string_view name = nextToken(line, pos);
    if (equalsIgnoreCase(name, "*network")) return;
    if (equalsIgnoreCase(name, "*vertices")) {
      if (haveVertices_) throw lines_.errorAtLine("second '*Vertices' line");
      const std::string_view count = nextToken(line, pos);
      if (count.empty()) throw lines_.errorAtLine("'*Vertices' needs the vertex count");
      nodes_ = announcedNodeCount(count, "'*Vertices' line", lines_, options_);
      const std::string_view mode = nextToken(line, pos);
      if (!mode.empty())
        throw lines_.errorAt(mode.data(),
                             "two-mode networks ('*Vertices N N1') are not read: write the "
                             "network as one mode");
      verticesLine_ = lines_.lineNumber();
      countColumn_ = static_cast<std::uint64_t>(count.data() - line.data()) + 1;
      if (nodes_ > options_.maxIsolatedNodes) named_.assign(static_cast<std::size_t>(nodes_), false);
      haveVertices_ = true;
      section_ = Section::Vertices;
      return;
    }
    const bool edges = equalsIgnoreCase(name, "*edges");
    const bool arcs = equalsIgnoreCase(name, "*arcs");
    const bool edgesList = equalsIgnoreCase(name, "*edgeslist");
    const bool arcsList = equalsIgnoreCase(name, "*arcslist");
    if (edges || arcs || edgesList || arcsList) {
      if (!haveVertices_)
        throw lines_.errorAtLine("'" + std::string(name) + "' before the '*Vertices N' line");
      if (arcs || arcsList) graph_.directed = true;
      section_ = edges || arcs ? Section::Edges : Section::EdgesList;
      return;
    }
    if (equalsIgnoreCase(name, "*matrix"))
      throw lines_.errorAt(name.data(),
                           "'*Matrix' sections are not read: write the network with '*Edges'");
    throw lines_.errorAt(name.data(), "unknown section " + quoted(name) +
                                          " (expected *Vertices, *Edges, *Arcs, *Edgeslist or "
                                          "*Arcslist)");
  }

  std::uint32_t node(std::string_view text, const char* lineEnd) {
    if (text.empty()) throw lines_.errorAt(lineEnd, "line needs two vertex numbers");
    std::uint64_t id;
    if (parseUnsigned(text, id) != NumberStatus::Ok)
      throw lines_.errorAt(text.data(), "vertex " + quoted(text) + " is not a vertex number");
    if (id == 0 || id > nodes_)
      throw lines_.errorAt(text.data(), "vertex " + std::to_string(id) + " is out of range 1.." +
                                            std::to_string(nodes_));
    if (!named_.empty() && !named_[id - 1]) {
      named_[id - 1] = true;
      ++namedCount_;
    }
    return static_cast<std::uint32_t>(id - 1);
  }

  void vertexLine(std::string_view line) {
    std::size_t pos = 0;
    const char* lineEnd = line.data() + line.size();
    const std::uint32_t id = node(nextToken(line, pos), lineEnd);
    bool inQuotes = false;
    const std::string_view label = field(line, pos, inQuotes);
    // The second field is the label ("3 5 0.0 0.0 ellipse" of networkx names vertex 3 "5"); a
    // vertex without one keeps its number.
    const bool labelled = inQuotes || !label.empty();
    vertices_.push_back(Vertex{id, labelled ? std::string(label) : std::string(),
                               lines_.lineNumber(), labelled});
  }

  // The labels of the vertex lines, in vertex order; a vertex listed twice is refused.
  void takeLabels() {
    std::sort(vertices_.begin(), vertices_.end(), [](const Vertex& a, const Vertex& b) {
      return a.id != b.id ? a.id < b.id : a.line < b.line;
    });
    for (std::size_t i = 1; i < vertices_.size(); ++i)
      if (vertices_[i].id == vertices_[i - 1].id)
        throw lines_.errorAtLine(vertices_[i].line,
                                 "vertex " + std::to_string(vertices_[i].id + 1) +
                                     " is listed twice, first on line " +
                                     std::to_string(vertices_[i - 1].line));
    std::size_t next = 0;
    graph_.nodeLabels.reserve(static_cast<std::size_t>(nodes_));
    for (std::uint64_t i = 0; i < nodes_; ++i) {
      if (next < vertices_.size() && vertices_[next].id == i && vertices_[next].labelled) {
        graph_.nodeLabels.push_back(std::move(vertices_[next].label));
      } else {
        graph_.nodeLabels.push_back(std::to_string(i + 1));
      }
      if (next < vertices_.size() && vertices_[next].id == i) ++next;
    }
    vertices_ = {};
  }

  void edgeLine(std::string_view line) {
    std::size_t pos = 0;
    const char* lineEnd = line.data() + line.size();
    const std::uint32_t u = node(nextToken(line, pos), lineEnd);
    const std::uint32_t v = node(nextToken(line, pos), lineEnd);
    const std::string_view weight = nextToken(line, pos);
    if (!weight.empty()) {
      double value;
      const NumberStatus status = parseDouble(weight, value);
      if (status == NumberStatus::OutOfRange)
        throw lines_.errorAt(weight.data(), numberProblem("weight", weight, status));
      if (status == NumberStatus::Ok) {
        if (weightLine_ == 0) weightLine_ = lines_.lineNumber();
        weights_.resize(graph_.edges.size(), MISSING);
        weights_.push_back(value);
      }
    }
    add(u, v);
  }

  void edgesListLine(std::string_view line) {
    std::size_t pos = 0;
    const char* lineEnd = line.data() + line.size();
    const std::uint32_t u = node(nextToken(line, pos), lineEnd);
    for (std::string_view other = nextToken(line, pos); !other.empty();
         other = nextToken(line, pos))
      add(u, node(other, lineEnd));
  }

  void add(std::uint32_t u, std::uint32_t v) {
    graph_.edges.emplace_back(u, v);
    graph_.edgeLines.push_back(LineReader::clampLine(lines_.lineNumber()));
  }

  void refuseIsolated(std::uint64_t named) const {
    throw ParseError(graph_.fileName, verticesLine_, countColumn_,
                     "'*Vertices' announces " + std::to_string(nodes_) + " vertices, but the "
                         "file names only " + std::to_string(named) + " of them: more than " +
                         std::to_string(options_.maxIsolatedNodes) +
                         " nodes without an edge are refused (the limit of isolated nodes)");
  }

  LineReader lines_;
  const ReadOptions& options_;
  GraphData graph_;
  Section section_ = Section::None;
  bool haveVertices_ = false;
  std::uint64_t nodes_ = 0;
  std::uint64_t verticesLine_ = 0;
  std::uint64_t countColumn_ = 0;
  // The vertex lines, as they come: a vertex without a line costs nothing until the end.
  struct Vertex {
    std::uint32_t id;
    std::string label;
    std::uint64_t line;
    bool labelled;
  };
  std::vector<Vertex> vertices_;
  std::uint64_t weightLine_ = 0;  // the first line with a weight; 0 while none has one
  std::vector<double> weights_;   // by edge, up to the last edge with a weight
  std::vector<bool> named_;       // as in the DIMACS reader: only for many announced vertices
  std::uint64_t namedCount_ = 0;
};

}  // namespace

GraphData readPajek(std::istream& in, std::string fileName, const ReadOptions& options) {
  return PajekParser(in, std::move(fileName), options).run();
}

}  // namespace kestrin::io
