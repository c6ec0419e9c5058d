// "Scale Probe": a selection plugin that costs next to nothing, so that a run through the host
// measures the host's own work around a plugin. It takes "metric" like the minimum-cut plugins,
// so that the host makes the weight property, and selects the edges between node 0 and the rest,
// a cut of any connected graph, so that the host's answer path has a real answer to read and
// check.
#include <string>

#include <kestrin/BooleanAlgorithm.h>
#include <kestrin/BooleanProperty.h>
#include <kestrin/DoubleProperty.h>
#include <kestrin/FactoryInterface.h>
#include <kestrin/ForEach.h>
#include <kestrin/Graph.h>
#include <kestrin/PluginLister.h>

namespace {

class ScaleProbe : public ksn::BooleanAlgorithm {
 public:
  explicit ScaleProbe(const ksn::PluginContext* context) : ksn::BooleanAlgorithm(context) {
    addInParameter<ksn::DoubleProperty>("metric", "Edge weights (not used).", "", false);
  }
  std::string name() const override { return "Scale Probe"; }
  std::string group() const override { return "Benchmarks"; }
  std::string author() const override { return "The Kestrin developers"; }
  std::string date() const override { return "01/01/2026"; }
  std::string info() const override { return "Selects the edges of node 0."; }
  std::string release() const override { return "1.0"; }
  std::string kestrinRelease() const override { return "5.0.0"; }

  bool run() override {
    if (graph == nullptr || result == nullptr || graph->nodeCount() == 0) return false;
    result->setAllEdgeValue(false);
    const ksn::node first(0);
    ksn::edge e;
    ksnForEach(e, graph->incidentEdgeIterator(first)) {
      if (graph->oppositeEnd(e, first) != first) result->setEdgeValue(e, true);
    }
    return true;
  }
};

class ScaleProbeFactory : public ksn::FactoryInterface {
 public:
  ScaleProbeFactory() { ksn::PluginLister::registerPlugin(this); }
  ksn::Plugin* createPluginObject(ksn::PluginContext* context) override {
    return new ScaleProbe(context);
  }
};

ScaleProbeFactory factory;

}  // namespace
