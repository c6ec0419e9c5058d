/*
 * Sets up one minimum cut instance for a plugin and reads the answer back. The constructor makes
 * sure the plugin is loaded, copies the instance into a host graph, and fills a data set with
 * pointers to the objects the plugin works on; only then does it create the plugin object. run()
 * triggers the computation, and cutWeight(), selection() and engineReport() read what it left in
 * the shared Host. Host lives on the heap at a fixed address, which keeps those pointers valid.
 */
#include "kestrin/bench/PluginRunner.h"

#include <stdexcept>

#include <kestrin/Algorithm.h>
#include <kestrin/BooleanProperty.h>
#include <kestrin/DataSet.h>
#include <kestrin/DoubleProperty.h>
#include <kestrin/Graph.h>
#include <kestrin/Plugin.h>
#include <kestrin/PluginContext.h>
#include <kestrin/PluginLister.h>

namespace kestrin::bench {
namespace {

const char* const PLUGIN_NAME = "Minimum Cut";

}  // namespace

std::string defaultPluginFolder() {
  return KESTRIN_PLUGIN_DIR;
}

// The flag is set only after success, so a failed load is tried again on the next call. After a
// success, a call naming another folder loads nothing.
void loadMinimumCutPlugin(const std::string& folder) {
  static bool loaded = false;
  if (loaded) return;
  const ksn::PluginLoadReport report = ksn::PluginLister::loadPluginsFromDirectory(folder);
  // The registry decides, not the report: problems with other files do not matter as long as this
  // plugin is there.
  if (!ksn::PluginLister::pluginExists(PLUGIN_NAME)) {
    std::string message = "no \"" + std::string(PLUGIN_NAME) + "\" plugin in " + folder;
    for (const ksn::PluginProblem& problem : report.problems)
      message += "; " + problem.file + ": " + problem.reason;
    throw std::runtime_error(message);
  }
  loaded = true;
}

// Declared in this order so that the plugin object goes first, then the context and data set
// that point into the graph, then the graph (which deletes its properties).
struct PluginMinimumCut::Host {
  std::unique_ptr<ksn::Graph> graph;
  // Host edges in input order, so position j here is edge j of the caller's list.
  std::vector<ksn::edge> edges;
  ksn::DoubleProperty* weight = nullptr;   // owned by graph
  ksn::BooleanProperty* result = nullptr;  // owned by graph
  std::string engineReport;
  ksn::DataSet dataSet;
  std::unique_ptr<ksn::AlgorithmContext> context;
  std::unique_ptr<ksn::Plugin> plugin;
  // The object held by plugin, seen as an Algorithm; not owned separately.
  ksn::Algorithm* algorithm = nullptr;
};

PluginMinimumCut::PluginMinimumCut(uint32_t nodeCount,
                                   const std::vector<std::pair<uint32_t, uint32_t>>& edges,
                                   const std::vector<double>& weights, const PluginChoice& choice)
    : host_(std::make_unique<Host>()) {
  if (edges.size() != weights.size())
    throw std::invalid_argument("PluginMinimumCut: one weight per edge is needed");
  // This asks for the default plugin even when choice names another, which is then looked up
  // separately.
  loadMinimumCutPlugin();
  if (!ksn::PluginLister::pluginExists(choice.plugin))
    throw std::runtime_error("PluginMinimumCut: no \"" + choice.plugin + "\" plugin");

  host_->graph.reset(ksn::newGraph());
  ksn::Graph& graph = *host_->graph;
  graph.reserveNodes(nodeCount);
  graph.reserveEdges(static_cast<unsigned>(edges.size()));
  // Maps the caller's node index to the host's node; needed only while the edges are created.
  std::vector<ksn::node> nodes;
  nodes.reserve(nodeCount);
  for (uint32_t i = 0; i < nodeCount; ++i) nodes.push_back(graph.createNode());
  host_->weight = new ksn::DoubleProperty(&graph, "weight");
  host_->result = new ksn::BooleanProperty(&graph, "cut");
  host_->edges.reserve(edges.size());
  for (std::size_t j = 0; j < edges.size(); ++j) {
    // Checked before nodes is indexed: with nodeCount 3, the valid indexes are 0 to 2.
    if (edges[j].first >= nodeCount || edges[j].second >= nodeCount)
      throw std::invalid_argument("PluginMinimumCut: an edge names a node past nodeCount");
    const ksn::edge e = graph.createEdge(nodes[edges[j].first], nodes[edges[j].second]);
    host_->weight->setEdgeValue(e, weights[j]);
    host_->edges.push_back(e);
  }

  host_->dataSet.set("metric", host_->weight);
  host_->dataSet.set("result", host_->result);
  // Passed by address, so that text the plugin writes there can be read through engineReport().
  host_->dataSet.set("engine report", &host_->engineReport);
  if (choice.threads) host_->dataSet.set("threads", *choice.threads);
  host_->context = std::make_unique<ksn::AlgorithmContext>(&graph, &host_->dataSet);
  // The data set is complete by now, because the plugin object receives the context on creation.
  host_->plugin.reset(ksn::PluginLister::getPluginObject(choice.plugin, host_->context.get()));
  // The cast gives null both for a plugin of another kind and when no object was returned, so one
  // test covers both.
  host_->algorithm = dynamic_cast<ksn::Algorithm*>(host_->plugin.get());
  if (host_->algorithm == nullptr)
    throw std::runtime_error("PluginMinimumCut: \"" + choice.plugin + "\" is not an algorithm");
}

// Defined here because unique_ptr needs the complete Host type to delete it.
PluginMinimumCut::~PluginMinimumCut() = default;

void PluginMinimumCut::run() {
  if (!host_->algorithm->run()) throw std::runtime_error("PluginMinimumCut: run() answered false");
}

double PluginMinimumCut::cutWeight() const {
  // Weights come from the host property, so the caller's vectors may be gone by now. With weights
  // 2, 3 and 5 and the first and last edge selected, the total is 7.
  double total = 0;
  for (const ksn::edge e : host_->edges) {
    if (host_->result->getEdgeValue(e)) total += host_->weight->getEdgeValue(e);
  }
  return total;
}

std::vector<bool> PluginMinimumCut::selection() const {
  std::vector<bool> selected;
  selected.reserve(host_->edges.size());
  for (const ksn::edge e : host_->edges) selected.push_back(host_->result->getEdgeValue(e));
  return selected;
}

const std::string& PluginMinimumCut::engineReport() const {
  return host_->engineReport;
}

double runPluginMinimumCut(uint32_t nodeCount,
                           const std::vector<std::pair<uint32_t, uint32_t>>& edges,
                           const std::vector<double>& weights) {
  PluginMinimumCut cut(nodeCount, edges, weights);
  cut.run();
  return cut.cutWeight();
}

}  // namespace kestrin::bench
