#include <kestrin/io/LglReader.h>

#include <vector>

#include <kestrin/io/LabelInterner.h>
#include <kestrin/io/LineReader.h>

#include "Numbers.h"
#include "ReaderSupport.h"
#include "Tokens.h"

namespace kestrin::io {

namespace {

class LglParser {
 public:
  LglParser(std::istream& in, std::string fileName, const ReadOptions& options)
      : lines_(in, fileName, options), options_(options) {
    graph_.fileName = std::move(fileName);
    graph_.format = GraphFormat::Lgl;
  }

  GraphData run() {
    std::string_view line;
    bool sawText = false;
    while (lines_.next(line)) {
      std::size_t pos = 0;
      const std::string_view first = nextToken(line, pos);
      if (first.empty()) continue;
      sawText = true;
      if (first.front() == '#') {
        nodeLine(line, first, pos);
      } else {
        neighbourLine(line, first, pos);
      }
    }
    if (!sawText) throw lines_.errorAtEnd("empty file");
    if (graph_.edges.empty() && labels_.size() == 0) throw lines_.errorAtEnd("no nodes found");
    if (weightLine_ != 0) {
      weights_.resize(graph_.edges.size(), MISSING);
      graph_.edgeAttributes.push_back(EdgeAttribute{"weight", AttributeValues(std::move(weights_))});
    }
    graph_.nodeLabels = labels_.release();
    graph_.shrinkToFit();
    return std::move(graph_);
  }

 private:
  std::uint32_t intern(std::string_view label) {
    return internNode(labels_, label, lines_, options_);
  }

  // "# name", or "#name": the node whose neighbours follow.
  void nodeLine(std::string_view line, std::string_view first, std::size_t pos) {
    std::string_view name = first.substr(1);
    if (name.empty()) name = nextToken(line, pos);
    if (name.empty()) throw lines_.errorAtLine("node line '#' without a node name");
    const std::string_view extra = nextToken(line, pos);
    if (!extra.empty())
      throw lines_.errorAt(extra.data(), "node line has more than '# name' (LGL has no comments)");
    node_ = intern(name);
    haveNode_ = true;
  }

  void neighbourLine(std::string_view line, std::string_view neighbour, std::size_t pos) {
    if (!haveNode_)
      throw lines_.errorAt(neighbour.data(),
                           "neighbour line before the first node line '# name'");
    const std::string_view weight = nextToken(line, pos);
    const std::string_view extra = nextToken(line, pos);
    if (!extra.empty())
      throw lines_.errorAt(extra.data(), "neighbour line has more than 'name [weight]'");
    const std::uint32_t other = intern(neighbour);
    if (!weight.empty()) {
      double value;
      const NumberStatus status = parseDouble(weight, value);
      if (status != NumberStatus::Ok)
        throw lines_.errorAt(weight.data(), numberProblem("weight", weight, status));
      if (weightLine_ == 0) weightLine_ = lines_.lineNumber();
      weights_.resize(graph_.edges.size(), MISSING);
      weights_.push_back(value);
    }
    graph_.edges.emplace_back(node_, other);
    graph_.edgeLines.push_back(LineReader::clampLine(lines_.lineNumber()));
  }

  LineReader lines_;
  const ReadOptions& options_;
  GraphData graph_;
  LabelInterner labels_;
  std::uint32_t node_ = 0;
  bool haveNode_ = false;
  std::uint64_t weightLine_ = 0;  // the first line with a weight; 0 while none has one
  std::vector<double> weights_;   // by edge, up to the last edge with a weight
};

}  // namespace

GraphData readLgl(std::istream& in, std::string fileName, const ReadOptions& options) {
  return LglParser(in, std::move(fileName), options).run();
}

}  // namespace kestrin::io
