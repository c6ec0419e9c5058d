#ifndef KESTRIN_PYTHON_PLUGINS_H
#define KESTRIN_PYTHON_PLUGINS_H

#include <string>
#include <vector>

#include <pybind11/pybind11.h>

namespace kestrin::python {

// The folders the module loads plugins from, in this order: the plugin folder beside the module's
// own library (the build tree's plugin folder, then the installed one, whichever exist), then
// every folder of KESTRIN_PLUGIN_PATH. The current directory is never searched unless named.
std::vector<std::string> pluginFolders();

// Loads the plugins of pluginFolders() the first time it is called in the process; later calls do
// nothing. A library that fails to load becomes a RuntimeWarning naming its file; the others still
// load. Call with the GIL held (it is what makes the first call the only one).
void loadPluginsOnce();

// The plugin `kestrin mincut` runs (the host's defaultMinimumCutPlugin()), once plugins are
// loaded.
std::string defaultMinimumCutPlugin();

// Every loaded selection plugin: name -> the library file it came from.
pybind11::dict selectionPlugins();

}  // namespace kestrin::python

#endif
