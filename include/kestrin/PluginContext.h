#ifndef KESTRIN_PLUGIN_CONTEXT_H
#define KESTRIN_PLUGIN_CONTEXT_H

#include <kestrin/Export.h>

namespace ksn {

class DataSet;
class Graph;
class PluginProgress;

// What a host hands a plugin when it creates it. The host keeps ownership of everything a context
// points to; it must outlive the plugin object's use of it.
class KSN_API PluginContext {
 public:
  virtual ~PluginContext();
};

// The context of an algorithm: the graph to work on, the chosen parameter values and a progress
// sink. Each may be null. An algorithm with a result property finds it in the data set under
// "result" (see TemplateAlgorithm).
class KSN_API AlgorithmContext : public PluginContext {
 public:
  AlgorithmContext(Graph* graph = nullptr, DataSet* dataSet = nullptr,
                   PluginProgress* pluginProgress = nullptr)
      : graph(graph), dataSet(dataSet), pluginProgress(pluginProgress) {}
  ~AlgorithmContext() override;

  Graph* graph;
  DataSet* dataSet;
  PluginProgress* pluginProgress;
};

}  // namespace ksn

#endif
