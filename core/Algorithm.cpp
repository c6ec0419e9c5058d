/*
 * Takes graph, progress and data set from an AlgorithmContext; with a null context or one of
 * another type the cast fails and all three pointers stay null.
 */
#include <kestrin/Algorithm.h>

#include <kestrin/PluginContext.h>

namespace ksn {

Algorithm::Algorithm(const PluginContext* context)
    : graph(nullptr), pluginProgress(nullptr), dataSet(nullptr) {
  if (const auto* algorithmContext = dynamic_cast<const AlgorithmContext*>(context)) {
    graph = algorithmContext->graph;
    pluginProgress = algorithmContext->pluginProgress;
    dataSet = algorithmContext->dataSet;
  }
}

std::string Algorithm::icon() const {
  return ":/kestrin/gui/icons/32/plugin_algorithm.png";
}

bool Algorithm::check(std::string&) {
  return true;
}

}  // namespace ksn
