#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <optional>
#include <set>
#include <stdexcept>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <typeinfo>

#include <kestrin/io/Errors.h>
#include <kestrin/io/GmlReader.h>
#include <kestrin/io/GraphData.h>
#include <kestrin/io/GraphMLReader.h>
#include <kestrin/io/GraphMLWriter.h>
#include <kestrin/io/GraphReader.h>
#include <kestrin/io/GraphWriter.h>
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

// Each element's value of a kept attribute as a reader of the file would give it: its own, else
// the attribute's default; none where there is neither. GML has no defaults, so its writer writes
// the default out, and this is what a round trip keeps.
std::vector<std::optional<std::string>> effectiveValues(const io::KeptAttribute& attribute,
                                                        std::size_t count) {
  std::vector<std::optional<std::string>> values(count);
  if (attribute.hasFill)
    for (auto& value : values) value = attribute.fill;
  for (std::size_t i = 0; i < attribute.values.size(); ++i)
    if (attribute.values.indexAt(i) < count)
      values[attribute.values.indexAt(i)] = std::string(attribute.values.textAt(i));
  return values;
}

// `text` as a real, as a writer reads it: blanks around it and a leading '+' allowed.
std::optional<double> realOf(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The same value of a kept attribute: the same text, or for a real the same number, since GML
// writes a real as one ("2" as "2.0", "inf" as "+INF") so that it reads back as a real.
bool sameKeptValue(io::ValueType type, const std::optional<std::string>& a,
                   const std::optional<std::string>& b) {
  if (a == b) return true;
  if (!a || !b || (type != io::ValueType::Double && type != io::ValueType::Float)) return false;
  const std::optional<double> x = realOf(*a), y = realOf(*b);
  return x && y && (*x == *y || (std::isnan(*x) && std::isnan(*y)));
}

// The kept attributes of `back` are those of `graph`: each matched by its name and whether it is
// of nodes or edges (the n-th of a name with the n-th: GraphML may have two), with the same type
// and the same value on every element; node values only when `sameNodes` (the nodes read back
// are the same nodes). One that holds no value may be missing (GML writes nothing of it), and
// nothing may be added.
std::string compareKept(const io::GraphData& graph, const io::GraphData& back, bool sameNodes,
                        const std::string& through) {
  std::vector<bool> matched(back.keptAttributes.size(), false);
  for (const io::KeptAttribute& attribute : graph.keptAttributes) {
    const bool node = attribute.of == io::KeptAttribute::Of::Node;
    const std::string what =
        std::string(node ? "node" : "edge") + " attribute '" + attribute.name + "'";
    const std::size_t count = node ? graph.nodeCount() : graph.edgeCount();
    const std::vector<std::optional<std::string>> values = effectiveValues(attribute, count);
    std::size_t k = 0;
    while (k < back.keptAttributes.size() &&
           (matched[k] || back.keptAttributes[k].name != attribute.name ||
            back.keptAttributes[k].of != attribute.of))
      ++k;
    if (k == back.keptAttributes.size()) {
      const bool holdsNothing =
          std::all_of(values.begin(), values.end(), [](const auto& v) { return !v; });
      if (holdsNothing) continue;
      return "round trip through " + through + " lost the kept " + what;
    }
    matched[k] = true;
    const io::KeptAttribute& other = back.keptAttributes[k];
    if (other.type != attribute.type)
      return "round trip through " + through + " changed the type of the kept " + what;
    if (node && !sameNodes) continue;
    const std::vector<std::optional<std::string>> again = effectiveValues(other, count);
    for (std::size_t e = 0; e < count; ++e) {
      if (!sameKeptValue(attribute.type, values[e], again[e]))
        return "round trip through " + through + " changed the kept " + what + " of " +
               (node ? "node " : "edge ") + std::to_string(e) + ": '" +
               values[e].value_or("(none)") + "' became '" + again[e].value_or("(none)") + "'";
    }
  }
  for (std::size_t k = 0; k < matched.size(); ++k)
    if (!matched[k])
      return "round trip through " + through + " added the kept attribute '" +
             back.keptAttributes[k].name + "'";
  return "";
}

// Writing the graph and reading it back must give the same graph: the writers are how kestrin
// hands a graph on, so nothing a reader accepts may be lost or changed by them. GraphML holds
// every graph a reader gives; GML holds what came from GML (from other formats it writes some
// values otherwise, as documented: defaults written out, numbers of a number type trimmed).
std::string checkRoundTrip(const io::GraphData& graph, io::WrittenFormat format) {
  const bool gml = format == io::WrittenFormat::Gml;
  const std::string through = gml ? "GML" : "GraphML";
  std::ostringstream written;
  try {
    io::writeGraph(written, graph, io::GraphAnswer{}, format);
  } catch (const std::invalid_argument&) {
    return "";  // what the format cannot hold (a label XML cannot hold, ...): refused, as documented
  }
  if (!written) return "writing " + through + " into a string failed";

  const std::string text = written.str();
  std::istringstream in(text);
  io::GraphData back;
  try {
    back = gml ? io::readGml(in, "round-trip") : io::readGraphML(in, "round-trip");
  } catch (const std::exception& failure) {
    return "the " + through + " written does not read back: " + failure.what() + "\n" + text;
  }
  const std::string changed = "round trip through " + through + " changed the ";
  if (back.nodeCount() != graph.nodeCount()) return changed + "node count\n" + text;
  if (back.edges != graph.edges) return changed + "edges\n" + text;
  if (back.directed != graph.directed) return changed + "direction\n" + text;
  // GML's nodes are their ids, GraphML's their labels: those must be told apart.
  const std::set<std::string> labels(graph.nodeLabels.begin(), graph.nodeLabels.end());
  const bool sameNodes = gml || labels.size() == graph.nodeLabels.size();
  if (sameNodes && back.nodeLabels != graph.nodeLabels) return changed + "node labels\n" + text;
  for (const io::EdgeAttribute& attribute : graph.edgeAttributes) {
    const io::EdgeAttribute* other = back.findAttribute(attribute.name);
    if (other == nullptr)
      return "round trip through " + through + " lost attribute '" + attribute.name + "'\n" + text;
    if (other->values.size() != attribute.values.size())
      return changed + "size of attribute '" + attribute.name + "'\n" + text;
    for (std::size_t i = 0; i < attribute.values.size(); ++i) {
      if (!sameValue(attribute.values[i], other->values[i]))
        return changed + "'" + attribute.name + "' of edge " + std::to_string(i) + "\n" + text;
    }
  }
  const std::string kept = compareKept(graph, back, sameNodes, through);
  if (!kept.empty()) return kept + "\n" + text;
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
    case Target::MatrixMarket:
      format = io::GraphFormat::MatrixMarket;
      break;
    case Target::Lgl:
      format = io::GraphFormat::Lgl;
      break;
    case Target::Pajek:
      format = io::GraphFormat::Pajek;
      break;
    case Target::Gexf:
      format = io::GraphFormat::Gexf;
      break;
    case Target::Json:
      format = io::GraphFormat::Json;
      break;
    case Target::Dot:
      format = io::GraphFormat::Dot;
      break;
    case Target::AdjList:
      // Both of networkx's adjacency lists, told apart by the first byte.
      if (size == 0) return "";
      format = data[0] % 2 == 0 ? io::GraphFormat::AdjList : io::GraphFormat::MultilineAdjList;
      ++data;
      --size;
      break;
    case Target::MinimumCut:
    case Target::FastMinimumCut:
      return "checkReader called for a minimum-cut target";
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
  if (problem.empty()) problem = checkRoundTrip(graph, io::WrittenFormat::GraphML);
  if (problem.empty() && format == io::GraphFormat::Gml)
    problem = checkRoundTrip(graph, io::WrittenFormat::Gml);
  return problem;
}

std::string checkInput(Target target, const std::uint8_t* data, std::size_t size) {
  if (target == Target::Hostile) return checkHostile(data, size);
  if (target == Target::FastMinimumCut) return checkFastMinimumCut(data, size);
  return target == Target::MinimumCut ? checkMinimumCut(data, size)
                                      : checkReader(target, data, size);
}

const std::vector<Target>& allTargets() {
  static const std::vector<Target> targets{Target::EdgeList, Target::Metis, Target::Dimacs,
                                           Target::GraphML,  Target::Gml,   Target::MinimumCut, Target::FastMinimumCut,
                                           Target::Hostile,  Target::MatrixMarket, Target::Lgl,
                                           Target::Pajek,    Target::AdjList, Target::Gexf,
                                           Target::Json,     Target::Dot};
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
    case Target::FastMinimumCut:
      return "fastmincut";
    case Target::Hostile:
      return "hostile";
    case Target::MatrixMarket:
      return "mtx";
    case Target::Lgl:
      return "lgl";
    case Target::Pajek:
      return "pajek";
    case Target::AdjList:
      return "adjlist";
    case Target::Gexf:
      return "gexf";
    case Target::Json:
      return "json";
    case Target::Dot:
      return "dot";
  }
  return "?";
}

}  // namespace kestrin::fuzz
