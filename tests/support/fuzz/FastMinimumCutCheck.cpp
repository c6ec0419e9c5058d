// The fast plugin on weights from the whole range of doubles, judged by exact sums: its cut must
// weigh exactly the lightest partition's exact weight. Built with the fuzz preset, under
// AddressSanitizer and UndefinedBehaviorSanitizer, so every conversion of a weight is checked too.
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <kestrin/BooleanAlgorithm.h>
#include <kestrin/BooleanProperty.h>
#include <kestrin/DataSet.h>
#include <kestrin/DoubleProperty.h>
#include <kestrin/Graph.h>
#include <kestrin/PluginContext.h>
#include <kestrin/PluginLister.h>

#include "CutOracle.h"
#include "ExactCutOracle.h"
#include "FuzzChecks.h"
#include "PluginRun.h"

namespace kestrin::fuzz {
namespace {

const char* const PLUGIN_NAME = "Fast Minimum Cut";
constexpr unsigned MAX_NODES = 12;
constexpr std::size_t MAX_EDGES = 40;

// A weight from two bytes: the top three bits pick a kind, the other 13 its value v. Every kind
// is finite and >= 0 except where v says otherwise in kind 7.
double weightOf(unsigned code) {
  const unsigned v = code & 0x1FFF;
  switch (code >> 13) {
    case 0:
      return 0.0;
    case 1:
      return v;  // whole
    case 2:
      return v / 100.0;  // decimals
    case 3: {
      // 1 + k/64 times a power of two from 2^-1074 to 2^1023: the whole range, at random.
      const int exponent = -1074 + static_cast<int>((v >> 6) * 2097 / 127);
      return std::ldexp(1 + (v & 63) / 64.0, exponent);
    }
    case 4:
      return v * std::numeric_limits<double>::denorm_min();  // subnormals
    case 5:
      return 1e308 * (1 + 0.79 * v / 8191.0);  // near the largest double, summing past it
    case 6:
      return 1 + std::ldexp(double(v), -52);  // a few units of the last place apart
    default:
      // Sevenths, and now and then a weight the plugin must refuse.
      if (v % 61 == 0) return v % 3 == 0 ? std::nan("") : v % 3 == 1 ? INFINITY : -1.0;
      return v / 7.0;
  }
}

// The bytes: node count (byte 0 mod 13), threads (byte 1: 1, 2, 3 or 8), then 4 bytes per
// edge: its ends (mod node count) and a weight code (big-endian).
struct Description {
  mincut::CutGraph graph;
  unsigned threads = 1;
};

Description describe(const std::uint8_t* data, std::size_t size) {
  static const unsigned THREADS[] = {1, 2, 3, 8};
  Description d;
  if (size > 0) d.graph.nodeCount = data[0] % (MAX_NODES + 1);
  if (size > 1) d.threads = THREADS[data[1] % 4];
  if (d.graph.nodeCount == 0) return d;
  for (std::size_t at = 2; at + 3 < size && d.graph.edges.size() < MAX_EDGES; at += 4) {
    d.graph.edges.push_back({data[at] % d.graph.nodeCount, data[at + 1] % d.graph.nodeCount,
                             weightOf(unsigned(data[at + 2]) << 8 | data[at + 3])});
  }
  return d;
}

std::string show(const Description& d, const std::vector<bool>& selected) {
  std::ostringstream out;
  out.precision(17);
  out << "graph of " << d.graph.nodeCount << " nodes, threads " << d.threads << ":";
  for (std::size_t i = 0; i < d.graph.edges.size(); ++i) {
    const mincut::WeightedEdge& e = d.graph.edges[i];
    out << "\n  " << i << ": " << e.u << " - " << e.v << " w " << e.w
        << (i < selected.size() && selected[i] ? "  [selected]" : "");
  }
  return out.str();
}

bool everyWeightValid(const mincut::CutGraph& graph) {
  for (const mincut::WeightedEdge& e : graph.edges)
    if (e.u != e.v && !(e.w >= 0 && std::isfinite(e.w))) return false;
  return true;
}

// Runs the plugin once on the graph; answers what run() answered, the selection in selected.
bool runPlugin(const Description& d, std::vector<bool>& selected) {
  std::unique_ptr<ksn::Graph> graph(ksn::newGraph());
  std::vector<ksn::node> nodes;
  std::vector<ksn::edge> edges;
  for (unsigned i = 0; i < d.graph.nodeCount; ++i) nodes.push_back(graph->createNode());
  auto* weight = new ksn::DoubleProperty(graph.get(), "weight");  // owned by graph
  auto* result = new ksn::BooleanProperty(graph.get(), "result");  // owned by graph
  for (const mincut::WeightedEdge& e : d.graph.edges) {
    edges.push_back(graph->createEdge(nodes[e.u], nodes[e.v]));
    weight->setEdgeValue(edges.back(), e.w);
    result->setEdgeValue(edges.back(), true);
  }
  ksn::DataSet parameters;
  parameters.set("result", result);
  parameters.set("metric", weight);
  parameters.set("threads", d.threads);
  ksn::AlgorithmContext context(graph.get(), &parameters);
  const std::unique_ptr<ksn::BooleanAlgorithm> algorithm =
      test::makeSelectionPlugin(PLUGIN_NAME, &context);
  if (algorithm == nullptr) throw std::runtime_error("the registry gave no Fast Minimum Cut");
  const bool ran = algorithm->run();
  selected.clear();
  for (const ksn::edge e : edges) selected.push_back(result->getEdgeValue(e));
  return ran;
}

}  // namespace

std::string checkFastMinimumCut(const std::uint8_t* data, std::size_t size) {
  const Description d = describe(data, size);
  std::vector<bool> selected;
  bool ran = false;
  try {
    ran = runPlugin(d, selected);
  } catch (const std::exception& failure) {
    return std::string("exception: ") + failure.what() + "\n" + show(d, selected);
  }
  const bool anySelected = std::find(selected.begin(), selected.end(), true) != selected.end();
  if (!everyWeightValid(d.graph)) {
    if (ran) return "run() answered true on a weight that is negative, infinite or not a number";
    return anySelected ? "edges selected on a refused run\n" + show(d, selected) : "";
  }
  if (!ran) return "run() answered false\n" + show(d, selected);
  if (d.graph.nodeCount < 2 || !mincut::isConnected(d.graph))
    return anySelected ? "edges selected in a graph that has no cut\n" + show(d, selected) : "";
  if (!mincut::partitionOfSelection(d.graph, selected, nullptr))
    return "the selection is not the set of edges between two non-empty sides\n" +
           show(d, selected);
  const mincut::ExactSum weight = mincut::exactSelectedWeight(d.graph, selected);
  const mincut::ExactSum lightest = mincut::lightestPartitionExactly(d.graph).weight;
  if (weight != lightest)
    return "the selected cut weighs " + weight.text() + " exactly, the lightest partition " +
           lightest.text() + "\n" + show(d, selected);
  return "";
}

}  // namespace kestrin::fuzz
