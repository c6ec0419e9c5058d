#include "FastMinimumCut.h"

#include <algorithm>
#include <thread>

#include <kestrin/DataSet.h>
#include <kestrin/DoubleProperty.h>
#include <kestrin/FactoryInterface.h>
#include <kestrin/ForEach.h>
#include <kestrin/Graph.h>
#include <kestrin/PluginLister.h>

#include "CutSolver.h"
#include "IntegerWeights.h"

using fastcut::Buffer;
using fastcut::NodeId;

namespace {

const char* const METRIC_HELP = "An existing edge metric property";
const char* const THREADS_HELP =
    "How many threads the scans and the contractions use: 1 gives the sequential algorithm, whose "
    "answer is the same on every run; 0, or no value, the machine's cores; more than the cores "
    "counts as the cores.";

unsigned machineCores() {
  return std::max(1u, std::thread::hardware_concurrency());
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

  // Dense node numbers, in the host's node order.
  constexpr NodeId ABSENT = ~NodeId{0};
  Buffer<NodeId> dense(graph->nodeIdBound());
  std::fill(dense.data(), dense.data() + dense.size(), ABSENT);
  NodeId nodeCount = 0;
  ksn::node n;
  ksnForEach(n, graph->nodeIterator()) dense[n.id] = nodeCount++;

  // The edges that can cross a cut, read once: self-loops never do.
  const std::size_t most = graph->edgeCount();
  fastcut::EdgeArrays edges;
  edges.nodeCount = nodeCount;
  edges.source = Buffer<NodeId>(most);
  edges.target = Buffer<NodeId>(most);
  Buffer<unsigned> ids(most);
  Buffer<double> weights(most);
  std::size_t count = 0;
  ksn::edge e;
  ksnForEach(e, graph->edgeIterator()) {
    const NodeId u = dense[graph->edgeSource(e).id];
    const NodeId v = dense[graph->edgeTarget(e).id];
    if (u == v) continue;
    edges.source[count] = u;
    edges.target[count] = v;
    ids[count] = e.id;
    weights[count] = metric == nullptr ? 1.0 : metric->getEdgeValue(e);
    ++count;
  }
  edges.edgeCount = count;
  if (!fastcut::toIntegerWeights(weights.data(), count, edges.weight)) return false;
  weights.release();
  if (nodeCount < 2) return true;

  fastcut::SolverOptions options;
  options.threads = threads;
  const fastcut::CutSolution cut = fastcut::solveMinimumCut(edges, options);
  if (!cut.connected) return true;
  for (std::size_t i = 0; i < count; ++i) {
    if (cut.side[edges.source[i]] != cut.side[edges.target[i]])
      result->setEdgeValue(ksn::edge(ids[i]), true);
  }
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
