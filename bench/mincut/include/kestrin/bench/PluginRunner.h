#ifndef KESTRIN_BENCH_PLUGIN_RUNNER_H
#define KESTRIN_BENCH_PLUGIN_RUNNER_H
// Our minimum cut as a host runs it, for any benchmark that wants it on an instance of its own:
// the Minimum Cut plugin is loaded from this build's plugin folder by the registry, the instance
// becomes a host graph with a DoubleProperty of weights and a BooleanProperty for the answer, and
// the plugin object comes from PluginLister::getPluginObject with an AlgorithmContext over a data
// set holding both ("metric", "result").
//
// To put ours beside the peers of bench/peers (their PreparedCut times solve() alone):
//
//   struct OursCut : kestrin::bench::PreparedCut {
//     explicit OursCut(const Instance& i) : cut(i.nodeCount, i.edges, i.weights) {}
//     double solve() override { cut.run(); return cut.cutWeight(); }
//     kestrin::bench::PluginMinimumCut cut;
//   };
//
// and link kestrin::bench-mincut-runner.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestrin::bench {

// Where this build writes the plugin.
std::string defaultPluginFolder();

// Loads folder into the process-wide registry, once per process: later calls do nothing. Throws
// std::runtime_error when the registry then has no "Minimum Cut" (the problems of the load are
// in the message). Every other function here calls it with the default folder first.
void loadMinimumCutPlugin(const std::string& folder = defaultPluginFolder());

// Which plugin of the folder runs, and the "threads" value handed to it (none: no entry).
struct PluginChoice {
  std::string plugin = "Minimum Cut";
  std::optional<unsigned> threads;
};

// One instance set up for the plugin. Building it (the host graph, the properties, the data set,
// the context and the plugin object) is done by the constructor; run() is only the plugin's
// run(), the part a host waits for, and may be called again on the unchanged graph.
class PluginMinimumCut {
 public:
  // Edges are undirected pairs of node indexes below nodeCount (self-loops and parallel edges
  // allowed); weights has one value per edge. Throws std::invalid_argument when they disagree,
  // std::runtime_error when the registry has no such plugin.
  PluginMinimumCut(uint32_t nodeCount, const std::vector<std::pair<uint32_t, uint32_t>>& edges,
                   const std::vector<double>& weights, const PluginChoice& choice = {});
  ~PluginMinimumCut();
  PluginMinimumCut(const PluginMinimumCut&) = delete;
  PluginMinimumCut& operator=(const PluginMinimumCut&) = delete;

  // The plugin's run(). Throws std::runtime_error when it answers false.
  void run();
  // Summed weight of the edges the last run selected: O(edges).
  double cutWeight() const;
  // Whether each edge, in input order, was selected by the last run.
  std::vector<bool> selection() const;
  // What the plugin said about its last run under "engine report" (which engine, how many
  // phases); empty before the first run.
  const std::string& engineReport() const;

 private:
  struct Host;
  std::unique_ptr<Host> host_;
};

// Builds, runs once and answers the weight of the selected cut (0 for a disconnected graph).
double runPluginMinimumCut(uint32_t nodeCount,
                           const std::vector<std::pair<uint32_t, uint32_t>>& edges,
                           const std::vector<double>& weights);

}  // namespace kestrin::bench

#endif
