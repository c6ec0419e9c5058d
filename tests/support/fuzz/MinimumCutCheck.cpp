#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <optional>
#include <sstream>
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
#include "FuzzChecks.h"
#include "PluginRun.h"
#include "ReferenceMinimumCut.h"

namespace kestrin::fuzz {
namespace {

const char* const PLUGIN_NAME = "Minimum Cut";
constexpr unsigned MAX_NODES = 10;
constexpr std::size_t MAX_EDGES = 40;
// Graphs judged against the reference engine only: big enough for untaken sets several levels
// deep.
constexpr unsigned MAX_HOSTILE_NODES = 40;
constexpr std::size_t MAX_HOSTILE_EDGES = 160;

struct Edge {
  unsigned u;
  unsigned v;
  double w;
};

// The graph the bytes describe:
//   byte 0     node count (mod 11)
//   byte 1     flags: 1 pass the weights as "metric" (else every edge weighs 1),
//              2 interleave nodes and edges that are removed again (ids with holes and
//              iteration orders that differ from creation order), 4 set every result true first,
//              8 hostile weights (hostileWeightOf) on up to MAX_HOSTILE_NODES nodes (byte 0 mod
//              41), judged by the reference engine's selection alone; 16 (without 8)
//              rational weights (rationalWeightOf) on as many nodes, judged the same way
//   then       3 bytes per edge: ends (mod node count) and a weight code
struct Description {
  unsigned nodeCount = 0;
  bool useMetric = false;
  bool idGaps = false;
  bool presetTrue = false;
  bool hostile = false;
  bool rational = false;
  std::vector<Edge> edges;
};

// Zero, small integers, eighths, tenths (which do not add up exactly) and millions, so that both
// ties and rounding get exercised; never negative, never infinite.
double weightOf(std::uint8_t code) {
  const double k = code >> 2;
  switch (code & 3) {
    case 0:
      return 0.0;
    case 1:
      return k;
    case 2:
      return k / 8.0 + k / 10.0;
    default:
      return k * 1e6 + 0.5;
  }
}

// Weights an engine can get wrong without getting the cut's weight wrong: sums that round
// (sevenths), chains of near-ties (1e-9 apart in steps of 0.4e-9), units just below and just above
// the tie tolerance (2^-30, 2^-29), not-a-number, infinite and negative weights.
double hostileWeightOf(std::uint8_t code) {
  const double k = code >> 3;
  switch (code & 7) {
    case 0:
      return 0.0;
    case 1:
      return k;
    case 2:
      return k / 7;
    case 3:
      return 1 + k * 0.4e-9;
    case 4:
      return (code >> 3) % 2 == 0 ? std::nan("") : INFINITY;
    case 5:
      return -k;
    case 6:
      return 1 + std::ldexp(k, -30);
    default:
      return 1 + std::ldexp(k, -29);
  }
}

// Whole multiples of one unit that is no power of two: sevenths, thousandths and thirds, small
// and up to millions, so that the rational path's certificate holds on some phases and fails on
// others (then the phase runs again on the general path).
double rationalWeightOf(std::uint8_t code) {
  const double k = code >> 2;
  switch (code & 3) {
    case 0:
      return k / 7;
    case 1:
      return k / 1000;
    case 2:
      return k / 3;
    default:
      return (k * 100003 + 1) / 7;
  }
}

Description describe(const std::uint8_t* data, std::size_t size) {
  Description d;
  if (size > 1) {
    d.useMetric = (data[1] & 1) != 0;
    d.idGaps = (data[1] & 2) != 0;
    d.presetTrue = (data[1] & 4) != 0;
    d.hostile = (data[1] & 8) != 0;
    d.rational = !d.hostile && (data[1] & 16) != 0;
  }
  const bool large = d.hostile || d.rational;
  if (size > 0) d.nodeCount = data[0] % ((large ? MAX_HOSTILE_NODES : MAX_NODES) + 1);
  if (d.nodeCount == 0) return d;
  const std::size_t maxEdges = large ? MAX_HOSTILE_EDGES : MAX_EDGES;
  for (std::size_t at = 2; at + 2 < size && d.edges.size() < maxEdges; at += 3) {
    const std::uint8_t code = data[at + 2];
    d.edges.push_back(Edge{data[at] % d.nodeCount, data[at + 1] % d.nodeCount,
                           d.hostile    ? hostileWeightOf(code)
                           : d.rational ? rationalWeightOf(code)
                                        : weightOf(code)});
  }
  return d;
}

std::string show(const Description& d, const std::vector<bool>& selected) {
  std::ostringstream out;
  out.precision(17);
  out << "graph of " << d.nodeCount << " nodes" << (d.useMetric ? ", weighted" : ", unit weights")
      << (d.idGaps ? ", id gaps" : "") << (d.presetTrue ? ", result preset true" : "")
      << (d.hostile ? ", hostile weights" : "") << (d.rational ? ", rational weights" : "") << ":";
  for (std::size_t i = 0; i < d.edges.size(); ++i) {
    out << "\n  " << i << ": " << d.edges[i].u << " - " << d.edges[i].v << " w " << d.edges[i].w
        << (i < selected.size() && selected[i] ? "  [selected]" : "");
  }
  return out.str();
}

// The host's graph for a description, with the handles of its real nodes and edges.
struct Host {
  std::unique_ptr<ksn::Graph> graph{ksn::newGraph()};
  std::vector<ksn::node> nodes;
  std::vector<ksn::edge> edges;
  ksn::DoubleProperty* weight = nullptr;   // owned by graph
  ksn::BooleanProperty* result = nullptr;  // owned by graph
};

void build(const Description& d, Host& host) {
  ksn::Graph& g = *host.graph;
  std::vector<ksn::node> extraNodes;
  std::vector<ksn::edge> extraEdges;
  for (unsigned i = 0; i < d.nodeCount; ++i) {
    if (d.idGaps && i % 2 == 0) extraNodes.push_back(g.createNode());
    host.nodes.push_back(g.createNode());
  }
  for (std::size_t i = 0; i < d.edges.size(); ++i) {
    const Edge& e = d.edges[i];
    if (d.idGaps && i % 3 == 1)
      extraEdges.push_back(g.createEdge(host.nodes[e.v], host.nodes[e.u]));
    host.edges.push_back(g.createEdge(host.nodes[e.u], host.nodes[e.v]));
  }
  // Removing the first extras moves later elements into their places.
  for (const ksn::edge e : extraEdges) g.removeEdge(e);
  for (const ksn::node n : extraNodes) g.removeNode(n);

  host.weight = new ksn::DoubleProperty(host.graph.get(), "weight");
  for (std::size_t i = 0; i < d.edges.size(); ++i)
    host.weight->setEdgeValue(host.edges[i], d.edges[i].w);
  host.result = new ksn::BooleanProperty(host.graph.get(), "result");
  if (d.presetTrue) {
    for (const ksn::edge e : host.edges) host.result->setEdgeValue(e, true);
  }
}

std::string checkHostUnchanged(const Description& d, const Host& host) {
  const ksn::Graph& g = *host.graph;
  if (g.nodeCount() != d.nodeCount || g.edgeCount() != d.edges.size())
    return "the plugin changed the size of the input graph";
  for (std::size_t i = 0; i < d.edges.size(); ++i) {
    const ksn::edge e = host.edges[i];
    if (!g.isElement(e) || g.edgeSource(e) != host.nodes[d.edges[i].u] ||
        g.edgeTarget(e) != host.nodes[d.edges[i].v])
      return "the plugin changed edge " + std::to_string(i) + " of the input graph";
    // A weight that is not a number is never equal to itself: it must still be one.
    const double now = host.weight->getEdgeValue(e);
    if (now != d.edges[i].w && !(std::isnan(now) && std::isnan(d.edges[i].w)))
      return "the plugin changed the weight of edge " + std::to_string(i);
  }
  return "";
}

// The graph as the cut oracle takes it, with the weights the plugin is asked to use.
mincut::CutGraph oracleGraph(const Description& d) {
  mincut::CutGraph graph;
  graph.nodeCount = d.nodeCount;
  for (const Edge& e : d.edges) graph.edges.push_back({e.u, e.v, d.useMetric ? e.w : 1.0});
  return graph;
}

// Compares the selection with every partition of the nodes into two non-empty sides.
std::string checkAgainstPartitions(const Description& d, const std::vector<bool>& selected) {
  const mincut::CutGraph graph = oracleGraph(d);
  const bool anySelected = std::find(selected.begin(), selected.end(), true) != selected.end();
  if (d.nodeCount < 2 || !mincut::isConnected(graph)) {
    return anySelected ? "edges selected in a graph that has no cut" : "";
  }
  const std::optional<std::vector<bool>> side =
      mincut::partitionOfSelection(graph, selected, nullptr);
  if (!side) return "the selection is not the set of edges between two non-empty sides";
  double total = 0;
  for (const mincut::WeightedEdge& e : graph.edges) total += e.w;
  const double selectionWeight = mincut::crossingWeight(graph, *side);
  const double lightest = mincut::lightestPartitionByEnumeration(graph).weight;
  if (std::fabs(selectionWeight - lightest) > 1e-9 * std::max(1.0, total)) {
    std::ostringstream out;
    out.precision(17);
    out << "the selected cut weighs " << selectionWeight << ", the lightest " << lightest;
    return out.str();
  }
  return "";
}

// The reference engine's answer on a host graph built the same way: the plugin must select
// exactly these edges, whatever its own mechanics.
std::string checkAgainstReference(const Description& d, const std::vector<bool>& selected) {
  Host host;
  build(d, host);
  ksn::DataSet parameters;
  parameters.set("result", host.result);
  if (d.useMetric) parameters.set("metric", host.weight);
  ksn::AlgorithmContext context(host.graph.get(), &parameters);
  mincut::reference::ReferenceMinimumCut reference(&context);
  if (!reference.run()) return "the reference answered false where the plugin answered true";
  for (std::size_t i = 0; i < host.edges.size(); ++i) {
    if (host.result->getEdgeValue(host.edges[i]) != selected[i])
      return "edge " + std::to_string(i) + " is " + (selected[i] ? "" : "not ") +
             "selected, unlike in the reference's selection";
  }
  return "";
}

}  // namespace

std::string loadPluginFolderOnce(const std::string& folder) {
  return test::loadPluginFolderOnce(folder, {PLUGIN_NAME});
}

std::string checkMinimumCut(const std::uint8_t* data, std::size_t size) {
  const Description d = describe(data, size);
  Host host;
  std::vector<bool> selected;
  try {
    build(d, host);
    ksn::DataSet parameters;
    parameters.set("result", host.result);
    if (d.useMetric) parameters.set("metric", host.weight);
    ksn::AlgorithmContext context(host.graph.get(), &parameters);
    const std::unique_ptr<ksn::BooleanAlgorithm> algorithm =
        test::makeSelectionPlugin(PLUGIN_NAME, &context);
    if (algorithm == nullptr) return "the registry gave no BooleanAlgorithm for \"Minimum Cut\"";
    std::string message = "not cleared";
    if (!algorithm->check(message) || !message.empty()) return "check() refused: " + message;
    if (!algorithm->run()) return "run() answered false\n" + show(d, selected);
  } catch (const std::exception& failure) {
    return std::string("exception: ") + failure.what() + "\n" + show(d, selected);
  }
  for (const ksn::edge e : host.edges) selected.push_back(host.result->getEdgeValue(e));

  std::string problem = checkHostUnchanged(d, host);
  if (problem.empty() && !d.hostile && !d.rational) problem = checkAgainstPartitions(d, selected);
  if (problem.empty()) problem = checkAgainstReference(d, selected);
  return problem.empty() ? problem : problem + "\n" + show(d, selected);
}

}  // namespace kestrin::fuzz
