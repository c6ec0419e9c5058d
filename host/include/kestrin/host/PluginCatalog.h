#ifndef KESTRIN_HOST_PLUGIN_CATALOG_H
#define KESTRIN_HOST_PLUGIN_CATALOG_H

#include <string>
#include <vector>

#include <kestrin/PluginLister.h>

namespace kestrin {

// The folders plugins are loaded from, in this order, each once:
// 1. the plugin folder beside the executable: ../plugins in a build tree, then
//    the installed plugin folder (lib/kestrin/plugins below the installation root);
// 2. every folder of extraFolders (the command line's --plugins), in the order given;
// 3. every folder of the KESTRIN_PLUGIN_PATH list (':'-separated; empty entries ignored).
// The current directory is never searched unless it is named.
std::vector<std::string> pluginFolders(const std::vector<std::string>& extraFolders,
                                       const char* pluginPathVariable);

// Loads the plugins of every folder; a library that fails is reported, the others still load.
// A folder beside the executable that does not exist is not a problem; a named one is.
ksn::PluginLoadReport loadPlugins(const std::vector<std::string>& extraFolders,
                                  const char* pluginPathVariable);

// The same for a host that is not the executable, such as a language binding's module:
// programFolders stand for the plugin folders beside the executable (those that do not exist are
// left out, as there).
std::vector<std::string> pluginFolders(const std::vector<std::string>& programFolders,
                                       const std::vector<std::string>& extraFolders,
                                       const char* pluginPathVariable);
ksn::PluginLoadReport loadPlugins(const std::vector<std::string>& programFolders,
                                  const std::vector<std::string>& extraFolders,
                                  const char* pluginPathVariable);

// The plugin that finds a minimum cut when none is named, for every front end: "Fast Minimum Cut"
// when it is registered, else "Minimum Cut" (which may be missing as well).
std::string defaultMinimumCutPlugin();

}  // namespace kestrin

#endif
