#include "FastMinimumCut.h"

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include <kestrin/DataSet.h>
#include <kestrin/DoubleProperty.h>
#include <kestrin/FactoryInterface.h>
#include <kestrin/Graph.h>
#include <kestrin/PluginLister.h>

#include "CutSolver.h"
#include "HostGraphReader.h"
#include "HostProgress.h"
#include "Workers.h"

namespace {

const char* const METRIC_HELP = "An existing edge metric property";
const char* const THREADS_HELP =
    "How many threads the scans and the contractions use: 1 gives the sequential algorithm, whose "
    "answer is the same on every run; 0, or no value, the machine's cores; more than the cores "
    "counts as the cores.";

unsigned machineCores() {
  return std::max(1u, std::thread::hardware_concurrency());
}

// Threads that pay on a graph of `edges` edges. Measured side by side in the benchmarks on a busy
// machine (load 20-25 on 15 cores): at 10^6 edges eight threads took 90-99 ms where one took
// 51-77 ms (random, power-law, planted, a weighted cycle; on an idle machine eight won, 44 ms
// against 78), at 2 * 10^6 (a grid) 96 ms against 81; at 10^7 they won (1.0 s against 1.6 s).
// Below 2^21 edges a team's start and its wake-ups cost more than they save.
unsigned threadsThatPay(unsigned edges) {
  constexpr unsigned PER_THREAD = 1u << 20;
  return edges < 2 * PER_THREAD ? 1u : edges / PER_THREAD;
}

}  // namespace

FastMinimumCut::FastMinimumCut(const ksn::PluginContext* context) : ksn::BooleanAlgorithm(context) {
  addInParameter<ksn::DoubleProperty>("metric", METRIC_HELP, "", false);
  addInParameter<unsigned int>("threads", THREADS_HELP, "", false);
}

FastMinimumCut::~FastMinimumCut() = default;

bool FastMinimumCut::check(std::string& erreurMsg) {
  erreurMsg = "";
  return true;
}

bool FastMinimumCut::run() {
  if (result != nullptr) result->setAllEdgeValue(false);
  if (graph == nullptr || result == nullptr) return false;

  ksn::DoubleProperty* metric = nullptr;
  unsigned threads = 0;
  if (dataSet != nullptr) {
    if (dataSet->exists("metric")) {
      if (!dataSet->get("metric", metric)) return false;
      // A property of another graph is keyed by that graph's edge ids: its values mean nothing
      // here.
      if (metric != nullptr && metric->getGraph() != graph) return false;
    }
    if (dataSet->exists("threads") && !dataSet->get("threads", threads)) return false;
  }
  const unsigned cores = machineCores();
  threads = threads == 0 ? cores : std::min(threads, cores);
  threads = std::min(threads, threadsThatPay(graph->edgeCount()));

  fastcut::Workers workers(threads);
  fastcut::HostEdges read = fastcut::readHostGraph(*graph, metric, workers);
  fastcut::EdgeArrays& edges = read.edges;
  if (!read.validWeights) return false;
  if (edges.nodeCount < 2) return true;

  fastcut::SolverOptions options;
  std::unique_ptr<fastcut::HostProgress> sink;
  if (pluginProgress != nullptr) {
    sink = std::make_unique<fastcut::HostProgress>(*pluginProgress);
    options.progress = sink.get();
  }
  const fastcut::CutSolution cut = fastcut::solveMinimumCut(edges, workers, options);
  // Nothing was written to the result yet: every edge is still false.
  if (cut.stopped) return false;
  if (!cut.connected) return true;
  // The crossing edges are found by the workers; only the setting of the few is sequential.
  std::vector<std::vector<unsigned>> crossing(workers.size());
  workers.run([&](unsigned w) {
    const auto [first, last] = fastcut::Workers::share(edges.edgeCount, w, workers.size());
    for (std::size_t i = first; i < last; ++i) {
      if (cut.side[edges.source[i]] != cut.side[edges.target[i]])
        crossing[w].push_back(read.hostId(i));
    }
  });
  for (const std::vector<unsigned>& ids : crossing)
    for (const unsigned id : ids) result->setEdgeValue(ksn::edge(id), true);
  return true;
}

// The host finds the plugin through this object alone: constructing it, while the library loads,
// registers it.
class FastMinimumCutFactory : public ksn::FactoryInterface {
 public:
  FastMinimumCutFactory() { ksn::PluginLister::registerPlugin(this); }
  // The caller owns the new object; if its constructor throws, new releases the memory.
  ksn::Plugin* createPluginObject(ksn::PluginContext* context) override {
    return new FastMinimumCut(context);
  }
};

// The only name the library exports: everything else is built with hidden visibility.
__attribute__((visibility("default"))) FastMinimumCutFactory FastMinimumCutFactoryInitializer;
