#ifndef KESTRIN_TESTS_MINCUT_PLUGIN_HARNESS_H
#define KESTRIN_TESTS_MINCUT_PLUGIN_HARNESS_H

// The Minimum Cut plugin driven the way a host drives it: the plugin folder of this build is
// loaded by the registry (once per process, by the environment in main.cpp), objects come from
// PluginLister::getPluginObject with an AlgorithmContext, and the answer is read back from the
// "result" property.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <kestrin/BooleanAlgorithm.h>
#include <kestrin/BooleanProperty.h>
#include <kestrin/DataSet.h>
#include <kestrin/DoubleProperty.h>
#include <kestrin/Edge.h>
#include <kestrin/Graph.h>
#include <kestrin/Node.h>
#include <kestrin/PluginContext.h>
#include <kestrin/PluginLister.h>

#include "CutOracle.h"

namespace mincut {

inline const std::string PLUGIN_NAME = "Minimum Cut";
inline const std::string PLUGIN_FILE_NAME = "libminimumcut-5.0.0.so";

// The plugin folder of this build, given by CMake.
std::string pluginFolder();
// What the environment's load of pluginFolder() reported.
const ksn::PluginLoadReport& environmentLoadReport();
void setEnvironmentLoadReport(ksn::PluginLoadReport report);

// What the "metric" entry of the data set holds.
enum class Metric {
  Absent,            // no entry: every edge weighs 1
  Weights,           // the graph's own weight property
  NullPointer,       // a DoubleProperty* that is null: every edge weighs 1
  WrongTypeInt,      // an int
  WrongTypeBoolean,  // a BooleanProperty* of the graph
  OtherGraph,        // a DoubleProperty* of another graph of the same shape and weights
};
const char* metricName(Metric metric);

// A host's graph built from a CutGraph: node i of the list is nodes[i], edge j is edges[j], and
// weight holds every edge's weight. With idGaps, nodes and edges that are created and removed
// again are interleaved with the real ones, so that ids have holes and the host's iteration
// orders are no longer the creation order.
struct HostGraph {
  HostGraph(const CutGraph& description, bool idGaps = false, unsigned seed = 0);

  CutGraph description;
  std::unique_ptr<ksn::Graph> graph;
  std::vector<ksn::node> nodes;
  std::vector<ksn::edge> edges;
  ksn::DoubleProperty* weight;   // owned by graph
  ksn::BooleanProperty* result;  // owned by graph
  // A graph of the same shape and weights as graph, made on first use for Metric::OtherGraph.
  ksn::DoubleProperty* otherGraphWeight();

 private:
  std::unique_ptr<ksn::Graph> other;
  ksn::DoubleProperty* otherWeight = nullptr;
};

// "result" is host.result; "metric" as metric says.
ksn::DataSet dataSetFor(HostGraph& host, Metric metric);

// A new plugin object made through the registry for context; fails the test when the registry
// does not give a BooleanAlgorithm.
std::unique_ptr<ksn::BooleanAlgorithm> createMinimumCut(ksn::PluginContext* context);

struct RunOutcome {
  bool ran = false;
  std::vector<bool> selected;  // result per edge of host.edges
};

// host.result of every edge, in host.edges order.
std::vector<bool> readSelection(const HostGraph& host);
// Sets result true on every edge (so that a run must clear it), makes an object through the
// registry for AlgorithmContext(host.graph, dataSetFor(host, metric)), runs it once and reads
// the selection.
RunOutcome runMinimumCut(HostGraph& host, Metric metric);

// Edge indexes of a selection, for messages and exact comparisons.
std::vector<unsigned> selectedIndexes(const std::vector<bool>& selected);

}  // namespace mincut

#endif
