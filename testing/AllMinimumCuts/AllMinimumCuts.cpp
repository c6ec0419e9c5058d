#include "AllMinimumCuts.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include <kestrin/DataSet.h>
#include <kestrin/DoubleProperty.h>
#include <kestrin/FactoryInterface.h>
#include <kestrin/Graph.h>
#include <kestrin/MinimumCutCactus.h>
#include <kestrin/PluginLister.h>

#include "CactusSolver.h"
#include "ExactWeights.h"

namespace {

const char* const METRIC_HELP = "An existing edge metric property";
const char* const THREADS_HELP =
    "How many threads the solve may use, as for Fast Minimum Cut: 0, or no value, the machine's "
    "cores. The cactus is found sequentially for now; the answer is the same for every value.";

}  // namespace

AllMinimumCuts::AllMinimumCuts(const ksn::PluginContext* context) : ksn::BooleanAlgorithm(context) {
  addInParameter<ksn::DoubleProperty>("metric", METRIC_HELP, "", false);
  addInParameter<unsigned int>("threads", THREADS_HELP, "", false);
}

AllMinimumCuts::~AllMinimumCuts() = default;

bool AllMinimumCuts::check(std::string& erreurMsg) {
  erreurMsg = "";
  return true;
}

bool AllMinimumCuts::run() {
  if (result != nullptr) result->setAllEdgeValue(false);
  ksn::MinimumCutCactus* cactus = nullptr;
  if (dataSet != nullptr) dataSet->get(ksn::MinimumCutCactus::DATA_SET_NAME, cactus);
  if (cactus != nullptr) *cactus = ksn::MinimumCutCactus();
  if (graph == nullptr || result == nullptr) return false;

  ksn::DoubleProperty* metric = nullptr;
  if (dataSet != nullptr) {
    if (dataSet->exists("metric")) {
      if (!dataSet->get("metric", metric)) return false;
      // A property of another graph is keyed by that graph's edge ids.
      if (metric != nullptr && metric->getGraph() != graph) return false;
    }
    unsigned threads = 0;
    if (dataSet->exists("threads") && !dataSet->get("threads", threads)) return false;
  }

  // Nodes in id order, numbered densely.
  const unsigned nodeIds = graph->nodeIdBound();
  std::vector<std::uint32_t> dense(nodeIds, ksn::MinimumCutCactus::NO_NODE);
  std::uint32_t nodeCount = 0;
  for (unsigned id = 0; id < nodeIds; ++id)
    if (graph->isElement(ksn::node(id))) dense[id] = nodeCount++;
  std::vector<std::uint32_t> source, target, hostId;
  std::vector<double> weights;
  const unsigned edgeIds = graph->edgeIdBound();
  for (unsigned id = 0; id < edgeIds; ++id) {
    const ksn::edge e(id);
    if (!graph->isElement(e)) continue;
    const ksn::node u = graph->edgeSource(e), v = graph->edgeTarget(e);
    if (u == v) continue;
    const double w = metric == nullptr ? 1.0 : metric->getEdgeValue(e);
    if (!(w >= 0) || !std::isfinite(w)) return false;
    source.push_back(dense[u.id]);
    target.push_back(dense[v.id]);
    weights.push_back(w);
    hostId.push_back(id);
  }
  const allcuts::WeightScale scale = allcuts::WeightScale::of(weights);
  std::vector<allcuts::Weight> whole(weights.size());
  for (std::size_t i = 0; i < weights.size(); ++i) whole[i] = scale(weights[i]);
  const allcuts::Cactus found = allcuts::allMinimumCuts(nodeCount, source, target, whole);

  for (std::size_t i = 0; i < source.size(); ++i)
    if (found.nodeOf[source[i]] != found.nodeOf[target[i]])
      result->setEdgeValue(ksn::edge(hostId[i]), true);

  if (cactus != nullptr) {
    cactus->connected = found.connected;
    cactus->exact = scale.exact();
    cactus->weight = scale.unscaled(found.lambda);
    cactus->count = found.count;
    cactus->nodeCount = found.nodeCount;
    cactus->nodeOf.assign(nodeIds, ksn::MinimumCutCactus::NO_NODE);
    for (unsigned id = 0; id < nodeIds; ++id)
      if (dense[id] != ksn::MinimumCutCactus::NO_NODE) cactus->nodeOf[id] = found.nodeOf[dense[id]];
    const double half = scale.unscaled(found.lambda / 2);
    const double oddHalf = scale.unscaled(found.lambda) / 2;
    cactus->edges.reserve(found.edges.size());
    for (const allcuts::Cactus::Edge& e : found.edges) {
      // A cycle's edges weigh lambda / 2, which for an odd whole lambda is no whole number.
      const double w = !e.cycle ? cactus->weight : (found.lambda % 2 == 0 ? half : oddHalf);
      cactus->edges.push_back({e.a, e.b, w, e.cycle});
    }
    cactus->complete = true;
  }
  return true;
}

// The host finds the plugin through this object alone: constructing it, while the library loads,
// registers it.
class AllMinimumCutsFactory : public ksn::FactoryInterface {
 public:
  AllMinimumCutsFactory() { ksn::PluginLister::registerPlugin(this); }
  // The caller owns the new object; if its constructor throws, new releases the memory.
  ksn::Plugin* createPluginObject(ksn::PluginContext* context) override {
    return new AllMinimumCuts(context);
  }
};

// The only name the library exports: everything else is built with hidden visibility.
__attribute__((visibility("default"))) AllMinimumCutsFactory AllMinimumCutsFactoryInitializer;
