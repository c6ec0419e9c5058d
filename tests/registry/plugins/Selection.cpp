// A small selection plugin, built several times under different names for the registry tests:
// it selects the nodes whose degree is at least the "minimum degree" parameter.
#include <string>

#include <kestrin/BooleanAlgorithm.h>
#include <kestrin/DataSet.h>
#include <kestrin/FactoryInterface.h>
#include <kestrin/ForEach.h>
#include <kestrin/Graph.h>
#include <kestrin/PluginLister.h>

#ifndef TEST_PLUGIN_NAME
#error "TEST_PLUGIN_NAME names the plugin"
#endif
#ifndef TEST_PLUGIN_AUTHOR
// Used unless the build sets another author, which lets a test tell apart two libraries that share
// a plugin name.
#define TEST_PLUGIN_AUTHOR "registry tests"
#endif

namespace {

// The constructor only declares the parameter, so an object made with a null context can still
// describe itself; the graph is needed by run alone.
class DegreeSelection : public ksn::BooleanAlgorithm {
 public:
  explicit DegreeSelection(const ksn::PluginContext* context) : ksn::BooleanAlgorithm(context) {
    addInParameter<unsigned int>("minimum degree", "Nodes of at least this degree are selected.",
                                 "1", false);
  }
  std::string name() const override { return TEST_PLUGIN_NAME; }
  std::string group() const override { return "Tests"; }
  std::string author() const override { return TEST_PLUGIN_AUTHOR; }
  std::string date() const override { return "01/02/2024"; }
  std::string info() const override { return "Selects the nodes of high degree."; }
  std::string release() const override { return "2.3"; }
  std::string kestrinRelease() const override { return "5.0.0"; }

  bool run() override {
    // An object made without a context has nothing to work on, and reports that as a failed run.
    if (graph == nullptr || result == nullptr) return false;
    // Equals the default declared in the constructor, so a run without a data set behaves as
    // documented.
    unsigned int minimum = 1;
    if (dataSet != nullptr) dataSet->get("minimum degree", minimum);
    result->setAllNodeValue(false);
    ksn::node n;
    ksnForEach(n, graph->nodeIterator()) result->setNodeValue(n, graph->degreeOf(n) >= minimum);
    return true;
  }
};

class DegreeSelectionFactory : public ksn::FactoryInterface {
 public:
  // Registration happens while the library's static objects are built. In this constructor's body
  // the object already dispatches to its own createPluginObject, so the registry may call it at
  // once.
  DegreeSelectionFactory() { ksn::PluginLister::registerPlugin(this); }
  ksn::Plugin* createPluginObject(ksn::PluginContext* context) override {
    return new DegreeSelection(context);
  }
};

// Loading the library constructs this object, and that alone registers the plugin.
DegreeSelectionFactory factory;

}  // namespace
