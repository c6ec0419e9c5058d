#include "MinimumCut.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <kestrin/ConnectedTest.h>
#include <kestrin/DataSet.h>
#include <kestrin/DoubleProperty.h>
#include <kestrin/FactoryInterface.h>
#include <kestrin/ForEach.h>
#include <kestrin/Graph.h>
#include <kestrin/PluginLister.h>

#include "Engine.h"
#include "StopRequest.h"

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
    "p\">An existing edge metric property</p><p class=\"help\">Each phase takes next the node "
    "with the largest summed weight to the nodes taken, and sums within 1e-9 of each other count "
    "as equal (the smaller node first). So the answer can be heavier than the lightest cut: by at "
    "most n - 1 times the largest amount by which a node taken fell short of another in one phase "
    "(1e-9 for one comparison the rule decided, more along a chain of sums each within 1e-9 of "
    "the next), and by far more than the lightest cut itself when weights are near or below 1e-9 "
    "(9e-10 answered for 1e-12). A warning is shown when the rule ordered two unequal sums "
    "against their values. Weights that are whole multiples of 2^-29 or more, or of 1/d for d up "
    "to 2^28 (integers, halves, decimals, sevenths), are ordered as their exact sums, or the "
    "warning comes. Fast Minimum Cut compares exactly.</p></body></html>";

// Shown by the host when the rule decided against the values (Engine.h, tieRuleDecided).
const char* const TIE_RULE_WARNING =
    "Minimum Cut ordered sums within 1e-9 of each other as equal where they differ: the cut found "
    "may be heavier than the lightest (Fast Minimum Cut compares exactly)";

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

  StopRequest stop(pluginProgress, nodeCount - 1);
  const EngineAnswer answer = minimumCutOf(nodeCount, std::move(edges), stop);
  if (report != nullptr) *report = answer.report;
  // Asked to stop, run leaves every edge false and says it has no answer.
  if (answer.stopRequested) return false;
  if (answer.tieRuleDecided) stop.warn(TIE_RULE_WARNING);
  if (!answer.found) return true;

  // The kept cut is every input edge with one end in t's group and one outside; each parallel
  // edge is selected on its own, a self-loop never.
  const std::vector<bool>& side = answer.side;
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
