#include "MinimumCut.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <kestrin/ConnectedTest.h>
#include <kestrin/DataSet.h>
#include <kestrin/DoubleProperty.h>
#include <kestrin/FactoryInterface.h>
#include <kestrin/ForEach.h>
#include <kestrin/Graph.h>
#include <kestrin/PluginLister.h>

#include "EdgeConnectivity.h"
#include "MergedGraph.h"
#include "StopRequest.h"
#include "WorkingGraph.h"

using ksn::edge;
using ksn::node;

namespace {

const char* const METRIC_HELP =
    "<!DOCTYPE html><html><head><style type=\"text/css\">.body { font-family: \"Segoe UI\","
    " Candara, \"Bitstream Vera Sans\", \"DejaVu Sans\", \"Bitstream Vera Sans\", \"Trebuch"
    "et MS\", Verdana, \"Verdana Ref\", sans-serif; }    .paramtable { width: 100%; border:"
    " 0px; border-bottom: 1px solid #C9C9C9; padding: 5px; }    .help { font-style: italic;"
    " font-size: 90%; }    .b { padding-left: 5px; }</style></head><body><table border=\"0\""
    " class=\"paramtable\"><tr><td><b>type</b><td class=\"b\">DoubleProperty</td></tr><tr><"
    "td><b>value</b><td class=\"b\">An existing edge metric</td></tr></table><p class=\"hel"
    "p\">An existing edge metric property</p></body></html>";

// An input edge between two working nodes (never a self-loop), with its weight.
struct InputEdge {
  uint32_t a;
  uint32_t b;
  double weight;
};

// The power of two 2^-k that makes every weight an integer, when there is one with k <= 29 and
// the scaled weights total at most 2^53: then every sum the phases form is exact, and sums that
// differ do so by more than the 1e-9 tie tolerance (2^-29 > 1e-9 > 2^-30). Negative, infinite
// and not-a-number weights never qualify.
std::optional<int> exactScale(const std::vector<InputEdge>& edges) {
  int scale = 0;
  for (const InputEdge& e : edges) {
    const double w = e.weight;
    if (!(w >= 0) || !std::isfinite(w)) return std::nullopt;
    if (w == 0) continue;
    int exponent = 0;
    const double fraction = std::frexp(w, &exponent);  // w = fraction * 2^exponent, 53 bits
    const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
    const int lowestBit = exponent - 53 + __builtin_ctzll(mantissa);  // w = odd * 2^lowestBit
    if (-lowestBit > scale) scale = -lowestBit;
    if (scale > 29) return std::nullopt;
  }
  const uint64_t limit = uint64_t(1) << 53;
  uint64_t total = 0;
  for (const InputEdge& e : edges) {
    const double scaled = std::ldexp(e.weight, scale);
    if (scaled > static_cast<double>(limit)) return std::nullopt;
    total += static_cast<uint64_t>(scaled);
    if (total > limit) return std::nullopt;
  }
  return scale;
}

// What the phases leave for the selection: the kept phase (the first strictly lightest), and
// every merge up to there.
struct PhaseChoice {
  bool found = false;
  uint32_t kept = 0;  // index of the kept phase
  uint32_t t = 0;     // its last node: the kept cut is the edges around t's group then
  uint32_t ran = 0;   // phases run
  bool stoppedEarly = false;
  bool stopRequested = false;        // the host asked to stop: nothing of it is an answer
  std::vector<uint32_t> mergedInto;  // by phase: s, which t joined
  std::vector<uint32_t> mergedNode;  // by phase: t
};

PhaseChoice generalPhases(WorkingGraph& contractG, StopRequest& stop) {
  PhaseChoice choice;
  const uint32_t phases = contractG.nodeCount() - 1;
  choice.mergedInto.reserve(phases);
  choice.mergedNode.reserve(phases);
  double mincutSize = 0;
  while (contractG.nodeCount() > 1) {
    const WorkingGraph::Phase phase = contractG.minCutPhase(stop);
    if (phase.stopped) {
      choice.stopRequested = true;
      break;
    }
    // Only a strictly lighter cut replaces the best, so among equally light cuts the first found
    // wins; a weight that is not a number never becomes the best.
    if ((!choice.found && !std::isnan(phase.weight)) || phase.weight < mincutSize) {
      choice.found = true;
      choice.kept = choice.ran;
      choice.t = phase.t;
      mincutSize = phase.weight;
    }
    choice.mergedInto.push_back(phase.s);
    choice.mergedNode.push_back(phase.t);
    ++choice.ran;
    if (stop.phaseDone(choice.ran, mincutSize)) {
      choice.stopRequested = true;
      break;
    }
  }
  return choice;
}

// The first phase that weighs lightest (every phase weighs at least that) is the one kept, and
// none after it can be strictly lighter: the phases stop there.
PhaseChoice exactPhases(MergedGraph& contractG, std::optional<uint64_t> lightest, int scale,
                        StopRequest& stop) {
  PhaseChoice choice;
  uint64_t mincutSize = 0;
  while (contractG.nodeCount() > 1) {
    const MergedGraph::Phase phase = contractG.minCutPhase(stop);
    if (phase.stopped) {
      choice.stopRequested = true;
      break;
    }
    if (!choice.found || phase.weight < mincutSize) {
      choice.found = true;
      choice.kept = choice.ran;
      choice.t = phase.t;
      mincutSize = phase.weight;
    }
    choice.mergedInto.push_back(phase.s);
    choice.mergedNode.push_back(phase.t);
    ++choice.ran;
    if (stop.phaseDone(choice.ran, std::ldexp(static_cast<double>(mincutSize), -scale))) {
      choice.stopRequested = true;
      break;
    }
    if (lightest && phase.weight == *lightest) {
      choice.stoppedEarly = contractG.nodeCount() > 1;
      break;
    }
  }
  return choice;
}

// Whether each working node lay in t's group when the kept phase ran: the merges before it,
// replayed.
std::vector<bool> keptSide(uint32_t nodeCount, const PhaseChoice& choice) {
  std::vector<uint32_t> leader(nodeCount);
  for (uint32_t v = 0; v < nodeCount; ++v) leader[v] = v;
  for (uint32_t p = 0; p < choice.kept; ++p) leader[choice.mergedNode[p]] = choice.mergedInto[p];
  std::vector<bool> side(nodeCount);
  for (uint32_t v = 0; v < nodeCount; ++v) {
    uint32_t x = v;
    while (leader[x] != x) x = leader[x];
    side[v] = x == choice.t;
  }
  return side;
}

}  // namespace

MinimumCut::MinimumCut(const ksn::PluginContext* context) : ksn::BooleanAlgorithm(context) {
  addInParameter<ksn::DoubleProperty>("metric", METRIC_HELP, "", false);
}

MinimumCut::~MinimumCut() = default;

bool MinimumCut::check(std::string& erreurMsg) {
  erreurMsg = "";
  return true;
}

bool MinimumCut::run() {
  // A result handed over without a graph is cleared all the same: no stale selection survives.
  if (result != nullptr) result->setAllEdgeValue(false);
  if (graph == nullptr || result == nullptr) return false;

  // Checked before the shortcut for disconnected graphs, so that an unreadable weight is refused
  // whatever the graph looks like.
  ksn::DoubleProperty* originalMetric = nullptr;
  if (dataSet != nullptr && dataSet->exists("metric")) {
    if (!dataSet->get("metric", originalMetric)) return false;
    // A property of another graph is keyed by that graph's edge ids: its values mean nothing here.
    if (originalMetric != nullptr && originalMetric->getGraph() != graph) return false;
  }
  std::string* report = nullptr;
  if (dataSet != nullptr) dataSet->get("engine report", report);
  if (!ksn::ConnectedTest::isConnected(graph)) {
    if (report != nullptr) *report = "not connected";
    return true;
  }

  // Working nodes are numbered in the order the host iterates the input's nodes, and working
  // edges follow its edge order: the numbers decide ties, the orders the lists.
  std::vector<uint32_t> workingId(graph->nodeIdBound());
  uint32_t nodeCount = 0;
  node n;
  ksnForEach(n, graph->nodeIterator()) workingId[n.id] = nodeCount++;
  std::vector<InputEdge> edges;
  edges.reserve(graph->edgeCount());
  edge e;
  ksnForEach(e, graph->edgeIterator()) {
    const node source = graph->edgeSource(e);
    const node target = graph->edgeTarget(e);
    // Self-loops never cross a cut, so the working copy leaves them out.
    if (source == target) continue;
    edges.push_back(InputEdge{workingId[source.id], workingId[target.id],
                              originalMetric == nullptr ? 1.0 : originalMetric->getEdgeValue(e)});
  }
  if (nodeCount < 2) {
    if (report != nullptr) *report = "fewer than two nodes";
    return true;
  }

  PhaseChoice choice;
  StopRequest stop(pluginProgress, nodeCount - 1);
  const std::optional<int> scale = exactScale(edges);
  if (scale) {
    std::vector<MergedGraph::Edge> scaled;
    scaled.reserve(edges.size());
    for (const InputEdge& input : edges) {
      scaled.push_back(MergedGraph::Edge{input.a, input.b,
                                         static_cast<uint64_t>(std::ldexp(input.weight, *scale))});
    }
    std::vector<InputEdge>().swap(edges);
    MergedGraph contractG(nodeCount, scaled);
    std::vector<MergedGraph::Edge>().swap(scaled);
    // The certificate is worth its cost only while it is a small share of the phases it saves.
    const std::optional<uint64_t> lightest =
        edgeConnectivity(nodeCount, contractG.edges(), std::max(16u, nodeCount / 32), &stop);
    if (stop.requested())
      choice.stopRequested = true;
    else
      choice = exactPhases(contractG, lightest, *scale, stop);
  } else {
    std::vector<uint32_t> degree(nodeCount, 0);
    for (const InputEdge& input : edges) {
      ++degree[input.a];
      ++degree[input.b];
    }
    WorkingGraph contractG(nodeCount, degree);
    for (const InputEdge& input : edges) contractG.addEdge(input.a, input.b, input.weight);
    std::vector<InputEdge>().swap(edges);
    choice = generalPhases(contractG, stop);
  }
  // Asked to stop, run leaves every edge false and says it has no answer.
  if (choice.stopRequested) {
    if (report != nullptr)
      *report = std::string(scale ? "exact" : "general") + " path, stopped on request";
    return false;
  }
  if (report != nullptr) {
    *report = std::string(scale ? "exact" : "general") + " path, " +
              (choice.stoppedEarly ? "stopped after phase " + std::to_string(choice.ran) + " of " +
                                         std::to_string(nodeCount - 1)
                                   : "all " + std::to_string(choice.ran) + " phases");
  }
  if (!choice.found) return true;

  // The kept cut is every input edge with one end in t's group and one outside; each parallel
  // edge is selected on its own, a self-loop never.
  const std::vector<bool> side = keptSide(nodeCount, choice);
  ksnForEach(e, graph->edgeIterator()) {
    if (side[workingId[graph->edgeSource(e).id]] != side[workingId[graph->edgeTarget(e).id]])
      result->setEdgeValue(e, true);
  }
  return true;
}

// The host finds the plugin through this object alone: constructing it, while the library loads,
// registers it.
class MinimumCutFactory : public ksn::FactoryInterface {
 public:
  MinimumCutFactory() { ksn::PluginLister::registerPlugin(this); }
  // The caller owns the new object; if its constructor throws, new releases the memory.
  ksn::Plugin* createPluginObject(ksn::PluginContext* context) override {
    return new MinimumCut(context);
  }
};

// The only name the library exports: everything else is built with hidden visibility, so that the
// host templates compiled into it are called directly and inlined.
__attribute__((visibility("default"))) MinimumCutFactory MinimumCutFactoryInitializer;
