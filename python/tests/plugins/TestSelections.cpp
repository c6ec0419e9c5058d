// Selection plugins made for the Python package's tests, one library holding them all: plugins
// that fail in each way the host knows, that wait until the host asks them to stop, and that
// show which value of `threads` they were given. None of them computes a minimum cut.
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include <kestrin/Algorithm.h>
#include <kestrin/BooleanAlgorithm.h>
#include <kestrin/DataSet.h>
#include <kestrin/DoubleProperty.h>
#include <kestrin/FactoryInterface.h>
#include <kestrin/ForEach.h>
#include <kestrin/Graph.h>
#include <kestrin/PluginLister.h>
#include <kestrin/PluginProgress.h>

namespace {

enum class Behaviour {
  WAITS_FOR_STOP,      // polls the progress until it answers false, then fails
  SLOW_STAR,           // waits 0.4 s (stopping when asked), then selects the edges at node 0
  THREADS_STAR,        // selects the edges at node `threads` - 1
  SELECTS_EVERYTHING,  // an answer that is no cut
  FAILS,               // run() answers false
  THROWS,              // run() throws
  REFUSES,             // check() refuses every graph
  NEEDS_PARAMETER,     // a mandatory parameter
};

class TestSelection : public ksn::BooleanAlgorithm {
 public:
  TestSelection(const ksn::PluginContext* context, Behaviour behaviour, std::string pluginName)
      : ksn::BooleanAlgorithm(context), behaviour(behaviour), pluginName(std::move(pluginName)) {
    if (behaviour == Behaviour::THREADS_STAR) {
      addInParameter<unsigned int>("threads", "Which node's edges are selected, plus one.", "1",
                                   false);
      addInParameter<ksn::DoubleProperty>("metric", "Edge weights, not used.", "", false);
    }
    if (behaviour == Behaviour::NEEDS_PARAMETER)
      addInParameter<std::string>("needed", "A parameter no caller gives.", "", true);
  }
  std::string name() const override { return pluginName; }
  std::string group() const override { return "Tests"; }
  std::string author() const override { return "Python package tests"; }
  std::string date() const override { return "24/12/2026"; }
  std::string info() const override { return "A selection plugin for tests."; }
  std::string release() const override { return "1.0"; }
  std::string kestrinRelease() const override { return "5.0.0"; }

  bool check(std::string& message) override {
    if (behaviour != Behaviour::REFUSES) return true;
    message = "this test plugin refuses every graph";
    return false;
  }

  bool run() override {
    if (graph == nullptr || result == nullptr) return false;
    result->setAllEdgeValue(false);
    switch (behaviour) {
      case Behaviour::WAITS_FOR_STOP:
        waitWhileAllowed(std::chrono::seconds(60));
        return false;
      case Behaviour::SLOW_STAR:
        if (!waitWhileAllowed(std::chrono::milliseconds(400))) return false;
        selectEdgesAt(0);
        return true;
      case Behaviour::THREADS_STAR: {
        unsigned int threads = 1;
        if (dataSet != nullptr) dataSet->get("threads", threads);
        selectEdgesAt(threads - 1);
        return true;
      }
      case Behaviour::SELECTS_EVERYTHING:
        result->setAllEdgeValue(true);
        return true;
      case Behaviour::FAILS:
        return false;
      case Behaviour::THROWS:
        throw std::runtime_error("the test plugin throws");
      case Behaviour::REFUSES:
      case Behaviour::NEEDS_PARAMETER:
        return true;
    }
    return false;
  }

 private:
  // Waits for `duration` while the host's progress lets it go on; false when it was stopped
  // (or has no progress to ask).
  bool waitWhileAllowed(std::chrono::steady_clock::duration duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
      if (pluginProgress == nullptr || !pluginProgress->progress(0, 1)) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  void selectEdgesAt(unsigned int nodeId) {
    ksn::edge e;
    ksnForEach(e, graph->edgeIterator()) {
      const unsigned int source = graph->edgeSource(e).id;
      const unsigned int target = graph->edgeTarget(e).id;
      if (source != target && (source == nodeId || target == nodeId)) result->setEdgeValue(e, true);
    }
  }

  Behaviour behaviour;
  std::string pluginName;
};

// Not a selection at all.
class TestMeasure : public ksn::Algorithm {
 public:
  explicit TestMeasure(const ksn::PluginContext* context) : ksn::Algorithm(context) {}
  std::string name() const override { return "Python Test Not A Selection"; }
  std::string group() const override { return "Tests"; }
  std::string author() const override { return "Python package tests"; }
  std::string date() const override { return "24/12/2026"; }
  std::string info() const override { return "An algorithm that selects nothing."; }
  std::string release() const override { return "1.0"; }
  std::string kestrinRelease() const override { return "5.0.0"; }
  bool run() override { return true; }
};

class TestSelectionFactory : public ksn::FactoryInterface {
 public:
  TestSelectionFactory(Behaviour behaviour, const char* name) : behaviour(behaviour), name(name) {
    ksn::PluginLister::registerPlugin(this);
  }
  ksn::Plugin* createPluginObject(ksn::PluginContext* context) override {
    return new TestSelection(context, behaviour, name);
  }

 private:
  Behaviour behaviour;
  const char* name;
};

class TestMeasureFactory : public ksn::FactoryInterface {
 public:
  TestMeasureFactory() { ksn::PluginLister::registerPlugin(this); }
  ksn::Plugin* createPluginObject(ksn::PluginContext* context) override {
    return new TestMeasure(context);
  }
};

TestSelectionFactory waitsForStop(Behaviour::WAITS_FOR_STOP, "Python Test Waits For Stop");
TestSelectionFactory slowStar(Behaviour::SLOW_STAR, "Python Test Slow Star");
TestSelectionFactory threadsStar(Behaviour::THREADS_STAR, "Python Test Threads Star");
TestSelectionFactory selectsEverything(Behaviour::SELECTS_EVERYTHING,
                                       "Python Test Selects Everything");
TestSelectionFactory fails(Behaviour::FAILS, "Python Test Fails");
TestSelectionFactory throws(Behaviour::THROWS, "Python Test Throws");
TestSelectionFactory refuses(Behaviour::REFUSES, "Python Test Refuses");
TestSelectionFactory needsParameter(Behaviour::NEEDS_PARAMETER, "Python Test Needs Parameter");
TestMeasureFactory measure;

}  // namespace
