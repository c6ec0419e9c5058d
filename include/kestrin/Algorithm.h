#ifndef KESTRIN_ALGORITHM_H
#define KESTRIN_ALGORITHM_H

#include <string>

#include <kestrin/Categories.h>
#include <kestrin/Export.h>
#include <kestrin/Plugin.h>

namespace ksn {

class DataSet;
class Graph;
class PluginContext;
class PluginProgress;

// A plugin that computes something on a graph. The constructor takes graph, dataSet and
// pluginProgress from an AlgorithmContext; with another context, or none (a registry creates one
// object with a null context to read its description), all three are null.
class KSN_API Algorithm : public Plugin {
 public:
  explicit Algorithm(const PluginContext* context);
  // ":/kestrin/gui/icons/32/plugin_algorithm.png"
  std::string icon() const override;
  std::string category() const override { return ALGORITHM_CATEGORY; }
  // Runs the algorithm; answers whether it succeeded.
  virtual bool run() = 0;
  // Whether run() can work on this graph and these parameters; sets message when it cannot.
  virtual bool check(std::string& message);

  Graph* graph;
  PluginProgress* pluginProgress;
  DataSet* dataSet;
};

}  // namespace ksn

#endif
