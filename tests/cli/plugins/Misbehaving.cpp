// Selection plugins that a host must not trust blindly, built one per file name for the command
// line tests; TEST_PLUGIN_KIND says which one this library is:
//   1 "Every Edge": selects every edge, which is no cut of any graph with a cycle (its parameter
//     "metric" is only there for the host to weigh the selection);
//   2 "Thrower": throws what its parameter "throw" names ("int", "error", "memory") at the
//     step its parameter "where" names ("create", "check", "run");
//   3 "Slow Phases": reports its progress through the host's PluginProgress, phase by phase,
//     with the best weight so far as a comment (after its parameter "comment"), and selects
//     nothing.
//   4 "Needs Parameter": has a mandatory parameter "needed", and "count" of a type (long) that
//     no host gives from text; selects nothing.
#include <chrono>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

#include <kestrin/BooleanAlgorithm.h>
#include <kestrin/DataSet.h>
#include <kestrin/DoubleProperty.h>
#include <kestrin/FactoryInterface.h>
#include <kestrin/ForEach.h>
#include <kestrin/Graph.h>
#include <kestrin/PluginLister.h>
#include <kestrin/PluginProgress.h>

#ifndef TEST_PLUGIN_KIND
#error "TEST_PLUGIN_KIND says which plugin this is"
#endif

namespace {

class Misbehaving : public ksn::BooleanAlgorithm {
 public:
  explicit Misbehaving(const ksn::PluginContext* context) : ksn::BooleanAlgorithm(context) {
#if TEST_PLUGIN_KIND == 1
    addInParameter<ksn::DoubleProperty>("metric", "Edge weights, for the host's report.", "",
                                        false);
#elif TEST_PLUGIN_KIND == 2
    addInParameter<std::string>("throw", "What to throw: int, error or memory.", "int", false);
    addInParameter<std::string>("where", "When to throw: create, check or run.", "run", false);
    throwIf("create");
#elif TEST_PLUGIN_KIND == 3
    addInParameter<unsigned int>("phases", "How many phases to report.", "20", false);
    addInParameter<unsigned int>("milliseconds", "How long each phase takes.", "100", false);
    addInParameter<std::string>("comment", "What the comment says before the best weight.", "best",
                                false);
#elif TEST_PLUGIN_KIND == 4
    addInParameter<std::string>("needed", "A parameter without a default.", "", true);
    addInParameter<long>("count", "A parameter of a type that no text gives.", "", false);
#endif
  }
  std::string name() const override {
#if TEST_PLUGIN_KIND == 1
    return "Every Edge";
#elif TEST_PLUGIN_KIND == 2
    return "Thrower";
#elif TEST_PLUGIN_KIND == 4
    return "Needs Parameter";
#else
    return "Slow Phases";
#endif
  }
  std::string group() const override {
    return "Tests";
  }
  std::string author() const override {
    return "command line tests";
  }
  std::string date() const override {
    return "01/02/2024";
  }
  std::string info() const override {
    return "A plugin that a host must not trust blindly.";
  }
  std::string release() const override {
    return "1.0";
  }
  std::string kestrinRelease() const override {
    return "5.0.0";
  }

  bool check(std::string& message) override {
    throwIf("check");
    return ksn::BooleanAlgorithm::check(message);
  }

  bool run() override {
    throwIf("run");
    result->setAllEdgeValue(TEST_PLUGIN_KIND == 1);
#if TEST_PLUGIN_KIND == 3
    unsigned int phases = 20;
    unsigned int milliseconds = 100;
    std::string comment = "best";
    dataSet->get("phases", phases);
    dataSet->get("milliseconds", milliseconds);
    dataSet->get("comment", comment);
    for (unsigned int phase = 0; phase < phases; ++phase) {
      if (pluginProgress != nullptr) {
        pluginProgress->setComment(comment + " " + std::to_string(1000 - phase));
        if (!pluginProgress->progress(phase, phases)) return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    if (pluginProgress != nullptr) pluginProgress->progress(phases, phases);
#endif
    return true;
  }

 private:
  void throwIf(const std::string& step) const {
#if TEST_PLUGIN_KIND == 2
    if (dataSet == nullptr) return;  // the registry's probe object
    std::string what = "int";
    std::string where = "run";
    dataSet->get("throw", what);
    dataSet->get("where", where);
    if (where != step) return;
    if (what == "error") throw std::runtime_error("the thrower gave up at " + step);
    if (what == "memory") throw std::bad_alloc();
    throw 42;
#else
    (void)step;
#endif
  }
};

class MisbehavingFactory : public ksn::FactoryInterface {
 public:
  MisbehavingFactory() { ksn::PluginLister::registerPlugin(this); }
  ksn::Plugin* createPluginObject(ksn::PluginContext* context) override {
    return new Misbehaving(context);
  }
};

MisbehavingFactory factory;

}  // namespace
