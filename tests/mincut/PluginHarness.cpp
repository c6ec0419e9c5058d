/*
 * Builds host graphs from plain descriptions, runs the minimum cut plugin on them and reads back
 * the edges it selected. A HostGraph owns the graph and its properties, dataSetFor hands these to
 * the plugin as parameters, and runMinimumCut goes through the whole sequence. Edges are known by
 * their index in the description, not by their id, so selections stay comparable when ids have
 * gaps. The plugin load report is one object shared by the whole process, empty until it is set.
 */
#include "PluginHarness.h"

#include <random>

#include <gtest/gtest.h>

#include <kestrin/Plugin.h>

#include "PluginRun.h"

namespace mincut {
namespace {

// A function-local static is built on first use, so no other file's static initialisation can
// reach it too early.
ksn::PluginLoadReport& loadReport() {
  static ksn::PluginLoadReport report;
  return report;
}

}  // namespace

std::string pluginFolder() {
  return KESTRIN_PLUGIN_DIR;
}

const ksn::PluginLoadReport& environmentLoadReport() {
  return loadReport();
}
void setEnvironmentLoadReport(ksn::PluginLoadReport report) {
  loadReport() = std::move(report);
}

const char* metricName(Metric metric) {
  switch (metric) {
    case Metric::Absent:
      return "no metric";
    case Metric::Weights:
      return "metric";
    case Metric::NullPointer:
      return "null metric";
    case Metric::WrongTypeInt:
      return "int metric";
    case Metric::WrongTypeBoolean:
      return "BooleanProperty metric";
    case Metric::OtherGraph:
      return "metric of another graph";
  }
  // Reached only by a value that is no enumerator. The switch has no default, which lets compilers
  // warn when a new Metric lacks a name.
  return "?";
}

// With idGaps, decoys are created in between the real elements and removed at the end, leaving
// holes in the ids. Without it, oneIn stops before drawing, so the seed has no effect.
HostGraph::HostGraph(const CutGraph& d, bool idGaps, unsigned seed)
    : description(d), graph(ksn::newGraph()) {
  weight = new ksn::DoubleProperty(graph.get(), "weight");
  result = new ksn::BooleanProperty(graph.get(), "result");
  std::mt19937 random(seed);
  const auto oneIn = [&](unsigned k) { return idGaps && random() % k == 0; };

  std::vector<ksn::node> decoyNodes;
  for (unsigned i = 0; i < d.nodeCount; ++i) {
    if (oneIn(3)) decoyNodes.push_back(graph->createNode());
    nodes.push_back(graph->createNode());
  }
  std::vector<ksn::edge> decoyEdges;
  for (const WeightedEdge& e : d.edges) {
    if (oneIn(3) && !nodes.empty()) {
      const ksn::edge decoy =
          graph->createEdge(nodes[random() % nodes.size()], nodes[random() % nodes.size()]);
      // A decoy counted by mistake would add 1000 to every cut it crosses.
      weight->setEdgeValue(decoy, 1000.0);
      decoyEdges.push_back(decoy);
    }
    if (oneIn(4) && !decoyNodes.empty()) {
      // Goes with its decoy node.
      const ksn::edge decoy = graph->createEdge(decoyNodes[random() % decoyNodes.size()],
                                                nodes[random() % nodes.size()]);
      weight->setEdgeValue(decoy, 1000.0);
    }
    edges.push_back(graph->createEdge(nodes[e.u], nodes[e.v]));
    weight->setEdgeValue(edges.back(), e.w);
  }
  // Removed only after everything is created, so no real element can be given a freed id. These
  // decoys join real nodes, so removing the decoy nodes would not take them along.
  for (const ksn::edge e : decoyEdges) graph->removeEdge(e);
  for (const ksn::node n : decoyNodes) graph->removeNode(n);
}

ksn::DoubleProperty* HostGraph::otherGraphWeight() {
  if (other == nullptr) {
    other.reset(ksn::newGraph());
    otherWeight = new ksn::DoubleProperty(other.get(), "weight");
    // Same ids as graph wherever possible, so reading it by graph's ids would look plausible.
    for (unsigned i = 0; i < graph->nodeIdBound(); ++i) other->createNode();
    // Removed edges are copied too, as loops on node 0, to keep later ids in step: with edge 1
    // gone, edge 2's copy would otherwise be the second one made.
    for (unsigned id = 0; id < graph->edgeIdBound(); ++id) {
      const ksn::edge e(id);
      const bool alive = graph->isElement(e);
      const ksn::edge copy = other->createEdge(alive ? graph->edgeSource(e) : ksn::node(0),
                                               alive ? graph->edgeTarget(e) : ksn::node(0));
      otherWeight->setEdgeValue(copy, weight->getEdgeValue(e));
    }
  }
  return otherWeight;
}

ksn::DataSet dataSetFor(HostGraph& host, Metric metric) {
  ksn::DataSet dataSet;
  dataSet.set("result", host.result);
  switch (metric) {
    case Metric::Absent:
      break;
    case Metric::Weights:
      dataSet.set("metric", host.weight);
      break;
    case Metric::NullPointer:
      // The cast keeps the stored type a DoubleProperty pointer; a bare nullptr would be stored as
      // its own type.
      dataSet.set("metric", static_cast<ksn::DoubleProperty*>(nullptr));
      break;
    case Metric::WrongTypeInt:
      dataSet.set("metric", 3);
      break;
    case Metric::WrongTypeBoolean:
      dataSet.set("metric", host.result);
      break;
    case Metric::OtherGraph:
      dataSet.set("metric", host.otherGraphWeight());
      break;
  }
  return dataSet;
}

std::unique_ptr<ksn::BooleanAlgorithm> createMinimumCut(ksn::PluginContext* context) {
  std::unique_ptr<ksn::BooleanAlgorithm> algorithm =
      kestrin::test::makeSelectionPlugin(PLUGIN_NAME, context);
  // ASSERT_ macros can't be used in a function that returns a value, so a failure is recorded and
  // null returned, which callers must check.
  EXPECT_NE(algorithm, nullptr) << "the registry has no \"" << PLUGIN_NAME
                                << "\" that is a BooleanAlgorithm";
  return algorithm;
}

std::vector<bool> readSelection(const HostGraph& host) {
  std::vector<bool> selected;
  selected.reserve(host.edges.size());
  for (const ksn::edge e : host.edges) selected.push_back(host.result->getEdgeValue(e));
  return selected;
}

RunOutcome runMinimumCut(HostGraph& host, Metric metric) {
  // Everything starts selected, so an edge reads as unselected only if it was cleared after this.
  for (const ksn::edge e : host.edges) host.result->setEdgeValue(e, true);
  ksn::DataSet dataSet = dataSetFor(host, metric);
  ksn::AlgorithmContext context(host.graph.get(), &dataSet);
  RunOutcome outcome;
  const std::unique_ptr<ksn::BooleanAlgorithm> algorithm = createMinimumCut(&context);
  if (algorithm == nullptr) return outcome;
  outcome.ran = algorithm->run();
  outcome.selected = readSelection(host);
  return outcome;
}

std::vector<unsigned> selectedIndexes(const std::vector<bool>& selected) {
  std::vector<unsigned> indexes;
  for (unsigned j = 0; j < selected.size(); ++j) {
    if (selected[j]) indexes.push_back(j);
  }
  return indexes;
}

}  // namespace mincut
