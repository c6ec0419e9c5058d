// "Threads Echo": a selection plugin with the parameters of a parallel minimum-cut plugin
// ("metric" and "threads") that shows in its answer what "threads" it was given: it selects the
// edges between node number "threads" (0 when the parameter is not set) and the rest, which the
// host reports as a cut with that node alone on its side.
#include <string>

#include <kestrin/BooleanAlgorithm.h>
#include <kestrin/BooleanProperty.h>
#include <kestrin/DataSet.h>
#include <kestrin/DoubleProperty.h>
#include <kestrin/FactoryInterface.h>
#include <kestrin/ForEach.h>
#include <kestrin/Graph.h>
#include <kestrin/PluginLister.h>

namespace {

class ThreadsEcho : public ksn::BooleanAlgorithm {
 public:
  explicit ThreadsEcho(const ksn::PluginContext* context) : ksn::BooleanAlgorithm(context) {
    addInParameter<ksn::DoubleProperty>("metric", "Edge weights, for the host's report.", "",
                                        false);
    addInParameter<unsigned int>("threads", "The node whose edges are selected.", "", false);
  }
  std::string name() const override { return "Threads Echo"; }
  std::string group() const override { return "Tests"; }
  std::string author() const override { return "command line tests"; }
  std::string date() const override { return "01/02/2024"; }
  std::string info() const override { return "Selects the edges of node number 'threads'."; }
  std::string release() const override { return "1.0"; }
  std::string kestrinRelease() const override { return "5.0.0"; }

  bool run() override {
    unsigned int threads = 0;
    if (dataSet != nullptr && dataSet->exists("threads") && !dataSet->get("threads", threads))
      return false;
    result->setAllEdgeValue(false);
    const ksn::node alone(threads);
    ksn::edge e;
    ksnForEach(e, graph->incidentEdgeIterator(alone)) {
      if (graph->oppositeEnd(e, alone) != alone) result->setEdgeValue(e, true);
    }
    return true;
  }
};

class ThreadsEchoFactory : public ksn::FactoryInterface {
 public:
  ThreadsEchoFactory() { ksn::PluginLister::registerPlugin(this); }
  ksn::Plugin* createPluginObject(ksn::PluginContext* context) override {
    return new ThreadsEcho(context);
  }
};

ThreadsEchoFactory factory;

}  // namespace
