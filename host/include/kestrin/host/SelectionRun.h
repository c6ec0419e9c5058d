#ifndef KESTRIN_HOST_SELECTION_RUN_H
#define KESTRIN_HOST_SELECTION_RUN_H

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <kestrin/host/HostError.h>

namespace ksn {
class PluginProgress;
struct MinimumCutCactus;
}

namespace kestrin {

// A numeric edge attribute of the input. values() gives its values, one per input edge in input
// order, which must stay valid for the run; it is called once, and only for an attribute that a
// parameter names, so that a caller can make the values when they are asked for.
struct EdgeAttributeView {
  std::string name;
  std::function<const std::vector<double>&()> values;
};

// The graph as the host hands it to a plugin: nodes 0..nodeCount-1, edges in input order (an end
// that is not below nodeCount is a std::invalid_argument of the run).
struct SelectionInput {
  std::uint32_t nodeCount = 0;
  const std::vector<std::pair<std::uint32_t, std::uint32_t>>* edges = nullptr;
  std::vector<EdgeAttributeView> attributes;
};

// How one declared parameter was set.
struct ParameterUse {
  std::string name;
  std::string type;   // readable, e.g. "DoubleProperty"
  std::string value;  // the text given, the default, or "" when left unset
  bool given = false;
};

struct SelectionResult {
  std::vector<bool> selected;  // by input edge index
  std::vector<ParameterUse> parameters;
  double seconds = 0;
  // What the plugin said about its answer when its last progress comment was "warning: "
  // followed by this text (e.g. that it may not be the best); empty otherwise.
  std::string warning;
};

// Runs the selection plugin pluginName on input the way any host does: a host graph with one
// property per attribute, a data set of the parameter values with the result property under
// "result", a context, an object from the registry. A parameter of a property type names an edge
// attribute; other parameters are parsed from their text. Unknown parameters, missing mandatory
// ones (detail MissingParameter), values that do not parse, parameters of a type that no text
// gives (detail UnsupportedParameter) and attributes that do not exist are HostErrors
// (BadParameter);
// a plugin whose check refuses the input is BadInput; a plugin that is not there, is no selection
// plugin or answers false is Unavailable; anything the plugin throws while it is created, checks
// or runs is PluginFailed, with the plugin's name.
// whileRunning is called with the plugin's run, so that a caller can show progress around it.
// progress (may be null; the caller keeps it) is the plugin's progress sink, through which a
// caller can ask a plugin that polls it to stop. The plugin always gets a sink: the caller's,
// wrapped so that its last comment comes back as the result's warning.
// cactus (may be null; the caller keeps it) goes into the data set under "cactus", for a plugin
// that also answers every minimum cut (MinimumCutCactus.h); other plugins ignore it.
SelectionResult runSelectionPlugin(
    const std::string& pluginName, const SelectionInput& input,
    const std::vector<std::pair<std::string, std::string>>& params,
    const std::function<void(const std::function<void()>&)>& whileRunning,
    ksn::PluginProgress* progress = nullptr, ksn::MinimumCutCactus* cactus = nullptr);

}  // namespace kestrin

#endif
