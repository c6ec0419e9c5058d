#ifndef KESTRIN_PLUGIN_LISTER_H
#define KESTRIN_PLUGIN_LISTER_H

#include <list>
#include <string>
#include <vector>

#include <kestrin/Export.h>
#include <kestrin/ParameterDescriptionList.h>
#include <kestrin/WithDependency.h>

namespace ksn {

class FactoryInterface;
class Plugin;
class PluginContext;

// What a registry knows of one plugin, read once from an object made at registration.
struct PluginInfo {
  std::string name;
  std::string group;
  std::string category;
  std::string release;
  std::string kestrinRelease;
  std::string author;
  std::string date;
  std::string info;
  std::string icon;
  std::string programmingLanguage;
  // The library file the plugin came from; "" for a plugin linked into the program.
  std::string library;
  ParameterDescriptionList parameters;
  std::list<Dependency> dependencies;
};

// A file that could not be used, and why.
struct PluginProblem {
  std::string file;
  std::string reason;
};

// The outcome of loading plugin libraries: what registered, and what failed. Loading goes on
// after a failure, so both lists can be non-empty.
struct PluginLoadReport {
  std::vector<std::string> plugins;    // names registered, in load order
  std::vector<std::string> libraries;  // files that registered at least one plugin
  std::vector<PluginProblem> problems;
};

// The process-wide registry of plugins. Plugins register themselves: a plugin library's static
// initialisation calls registerPlugin with its factory while the library is being loaded, by
// loadPluginLibrary or by the platform loader for a library linked into the program.
//
// Names are unique: a second plugin with a name already taken is refused (with a problem in the
// load report, or a line on error() outside a load) and the first stays.
//
// Libraries stay loaded until unloadPluginLibraries(): registered factories live inside them.
// Everything runs on one thread; the registry takes no locks.
class KSN_API PluginLister {
 public:
  // Registers factory; never throws (it may run during a library's static initialisation).
  static void registerPlugin(FactoryInterface* factory);

  // Loads one plugin library with dlopen. The path is used as given: nothing is searched.
  static PluginLoadReport loadPluginLibrary(const std::string& path);
  // Loads every plugin library ("*.so" files) of folder, in file name order. Only that folder is
  // read: never the current directory unless it is the one named.
  static PluginLoadReport loadPluginsFromDirectory(const std::string& folder);
  // Forgets the plugins of every library loaded by loadPluginLibrary and unloads them. Every
  // object made by their factories must have been deleted before. A library that the platform
  // loader keeps mapped (one with unique symbols, or linked with -z nodelete) runs no static
  // initialisation when it is loaded again; that load brings back the plugins it registered.
  static void unloadPluginLibraries();

  // Names of the registered plugins, sorted.
  static std::vector<std::string> availablePlugins();
  static bool pluginExists(const std::string& name);
  // The description of name, or null when no such plugin is registered.
  static const PluginInfo* pluginInformation(const std::string& name);
  // A new object of plugin name for context; the caller owns it. Null when no plugin has that
  // name. Exceptions of the plugin's constructor pass to the caller.
  static Plugin* getPluginObject(const std::string& name, PluginContext* context);
};

}  // namespace ksn

#endif
