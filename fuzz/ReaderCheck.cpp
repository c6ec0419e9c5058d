#include <cmath>
#include <exception>
#include <stdexcept>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <typeinfo>

#include <kestrin/io/Errors.h>
#include <kestrin/io/GraphData.h>
#include <kestrin/io/GraphMLReader.h>
#include <kestrin/io/GraphMLWriter.h>
#include <kestrin/io/GraphReader.h>
#include <kestrin/io/ReadOptions.h>

#include "FuzzChecks.h"

namespace kestrin::fuzz {
namespace {

// Small limits, so that the fuzzer reaches every limit with short inputs, and a chunk size that
// is no power of two, so that lines and markup straddle the reader's refills at odd places.
io::ReadOptions fuzzOptions() {
  io::ReadOptions options;
  options.maxLineLength = 1024;
  options.maxNodes = 1u << 16;
  options.maxNesting = 12;
  options.chunkSize = 37;
  return options;
}

// A view of the bytes as a stream, without copying them.
class ByteStream : private std::streambuf, public std::istream {
 public:
  ByteStream(const std::uint8_t* data, std::size_t size) : std::istream(this) {
    char* begin = const_cast<char*>(reinterpret_cast<const char*>(data));
    setg(begin, begin, begin + size);
  }
};

bool sameValue(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || a == b;
}

// What every reader promises about a graph it returns.
std::string checkWellFormed(const io::GraphData& graph, const std::string& fileName,
                            const io::ReadOptions& options) {
  if (graph.fileName != fileName) return "fileName is '" + graph.fileName + "'";
  if (graph.nodeCount() > options.maxNodes) return "more nodes than maxNodes";
  for (std::size_t i = 0; i < graph.edges.size(); ++i) {
    if (graph.edges[i].first >= graph.nodeCount() || graph.edges[i].second >= graph.nodeCount())
      return "edge " + std::to_string(i) + " names a node that does not exist";
  }
  if (graph.edgeLines.size() != graph.edges.size())
    return "edgeLines has " + std::to_string(graph.edgeLines.size()) + " entries for " +
           std::to_string(graph.edges.size()) + " edges";
  std::set<std::string> names;
  for (const io::EdgeAttribute& attribute : graph.edgeAttributes) {
    if (attribute.values.size() != graph.edges.size())
      return "attribute '" + attribute.name + "' has " + std::to_string(attribute.values.size()) +
             " values for " + std::to_string(graph.edges.size()) + " edges";
    if (!names.insert(attribute.name).second) return "attribute '" + attribute.name + "' twice";
    if (graph.findAttribute(attribute.name) != &attribute)
      return "findAttribute does not find '" + attribute.name + "'";
  }
  return "";
}

// Writing the graph as GraphML and reading it back must give the same graph: the writer is how
// kestrin hands a graph on, so nothing a reader accepts may be lost or changed by it.
std::string checkRoundTrip(const io::GraphData& graph) {
  std::ostringstream written;
  try {
    io::writeGraphML(written, graph);
  } catch (const std::invalid_argument&) {
    return "";  // a label XML cannot hold: refused, as documented
  }
  if (!written) return "writing GraphML into a string failed";

  const std::string text = written.str();
  std::istringstream in(text);
  io::GraphData back;
  try {
    back = io::readGraphML(in, "round-trip");
  } catch (const std::exception& failure) {
    return std::string("the GraphML written does not read back: ") + failure.what() + "\n" + text;
  }
  if (back.nodeCount() != graph.nodeCount()) return "round trip changed the node count\n" + text;
  if (back.edges != graph.edges) return "round trip changed the edges\n" + text;
  if (back.directed != graph.directed) return "round trip changed the direction\n" + text;
  const std::set<std::string> labels(graph.nodeLabels.begin(), graph.nodeLabels.end());
  if (labels.size() == graph.nodeLabels.size() && back.nodeLabels != graph.nodeLabels)
    return "round trip changed the node labels\n" + text;
  for (const io::EdgeAttribute& attribute : graph.edgeAttributes) {
    const io::EdgeAttribute* other = back.findAttribute(attribute.name);
    if (other == nullptr) return "round trip lost attribute '" + attribute.name + "'\n" + text;
    if (other->values.size() != attribute.values.size())
      return "round trip changed the size of attribute '" + attribute.name + "'\n" + text;
    for (std::size_t i = 0; i < attribute.values.size(); ++i) {
      if (!sameValue(attribute.values[i], other->values[i]))
        return "round trip changed '" + attribute.name + "' of edge " + std::to_string(i) + "\n" +
               text;
    }
  }
  return "";
}

}  // namespace

std::string checkReader(Target target, const std::uint8_t* data, std::size_t size) {
  io::GraphFormat format = io::GraphFormat::EdgeList;
  switch (target) {
    case Target::EdgeList:
      if (size == 0) return "";
      format = data[0] % 3 == 0   ? io::GraphFormat::EdgeList
               : data[0] % 3 == 1 ? io::GraphFormat::Csv
                                  : io::GraphFormat::Tsv;
      ++data;
      --size;
      break;
    case Target::Metis:
      format = io::GraphFormat::Metis;
      break;
    case Target::Dimacs:
      format = io::GraphFormat::Dimacs;
      break;
    case Target::GraphML:
      format = io::GraphFormat::GraphML;
      break;
    case Target::Gml:
      format = io::GraphFormat::Gml;
      break;
    case Target::MinimumCut:
      return "checkReader called for the mincut target";
    case Target::Hostile:
      return "checkReader called for the hostile target";
  }

  const io::ReadOptions options = fuzzOptions();
  const std::string fileName = "fuzz-input";
  ByteStream in(data, size);
  io::GraphData graph;
  try {
    graph = io::readGraph(in, fileName, format, options);
  } catch (const io::ParseError& error) {
    if (error.file() != fileName) return "a parse error names file '" + error.file() + "'";
    if (std::string_view(error.what()).substr(0, fileName.size() + 1) != fileName + ":")
      return std::string("a parse error does not start with its file: ") + error.what();
    return "";
  } catch (const io::Error&) {
    return "";
  } catch (const std::exception& failure) {
    return std::string("the reader threw something other than io::Error: ") +
           typeid(failure).name() + ": " + failure.what();
  } catch (...) {
    return "the reader threw something that is not a std::exception";
  }

  std::string problem = checkWellFormed(graph, fileName, options);
  if (problem.empty()) problem = checkRoundTrip(graph);
  return problem;
}

std::string checkInput(Target target, const std::uint8_t* data, std::size_t size) {
  if (target == Target::Hostile) return checkHostile(data, size);
  return target == Target::MinimumCut ? checkMinimumCut(data, size)
                                      : checkReader(target, data, size);
}

const std::vector<Target>& allTargets() {
  static const std::vector<Target> targets{Target::EdgeList, Target::Metis, Target::Dimacs,
                                           Target::GraphML,  Target::Gml,   Target::MinimumCut,
                                           Target::Hostile};
  return targets;
}

const char* targetName(Target target) {
  switch (target) {
    case Target::EdgeList:
      return "edgelist";
    case Target::Metis:
      return "metis";
    case Target::Dimacs:
      return "dimacs";
    case Target::GraphML:
      return "graphml";
    case Target::Gml:
      return "gml";
    case Target::MinimumCut:
      return "mincut";
    case Target::Hostile:
      return "hostile";
  }
  return "?";
}

}  // namespace kestrin::fuzz
