/*
 * Files plugins by name in one registry and answers queries from it. Registration makes a probe
 * object, copies its description and passes that with the factory to admit, which stores the pair
 * or refuses it. During a library load the registry's loading fields name the file behind a
 * registration and collect its outcome; outside a load the library name is empty and problems go
 * to the error stream. Later lookups read the same map and create objects through the stored
 * factory.
 */
#include <kestrin/PluginLister.h>

#include <exception>
#include <memory>
#include <ostream>

#include <kestrin/Error.h>
#include <kestrin/FactoryInterface.h>
#include <kestrin/Plugin.h>

#include "PluginRegistry.h"

namespace ksn {
namespace detail {

Registry& registry() {
  // Never destroyed: libraries unloaded during static destruction may still register or look up.
  static Registry* instance = new Registry();
  return *instance;
}

void reportProblem(const std::string& file, const std::string& reason) {
  Registry& r = registry();
  if (r.loadingReport != nullptr) {
    r.loadingReport->problems.push_back(PluginProblem{file, reason});
  } else {
    error() << "kestrin: " << (file.empty() ? std::string("plugin") : file) << ": " << reason
            << std::endl;
  }
}

std::string refusal(const std::string& name, const std::string& takenBy) {
  return "plugin \"" + name + "\" is refused: the name is already taken" +
         (takenBy.empty() ? std::string() : " by " + takenBy);
}

void admit(Registry& r, Registration registration) {
  // The first holder of a name keeps it; a newcomer never replaces it.
  auto existing = r.plugins.find(registration.info.name);
  if (existing != r.plugins.end()) {
    reportProblem(registration.info.library,
                  refusal(registration.info.name, existing->second.info.library));
    // The loader takes over what was refused, since it may need these registrations again if the
    // library stays mapped after closing.
    if (r.loadingRefused != nullptr) r.loadingRefused->push_back(std::move(registration));
    return;
  }
  // Copied first, because the registration is moved away in the next statement and the report
  // still needs the name.
  const std::string name = registration.info.name;
  r.plugins.emplace(name, std::move(registration));
  if (r.loadingReport != nullptr) r.loadingReport->plugins.push_back(name);
}

}  // namespace detail

namespace {

PluginInfo describe(const Plugin& plugin, const std::string& library) {
  PluginInfo info;
  info.name = plugin.name();
  info.group = plugin.group();
  info.category = plugin.category();
  info.release = plugin.release();
  info.kestrinRelease = plugin.kestrinRelease();
  info.author = plugin.author();
  info.date = plugin.date();
  info.info = plugin.info();
  info.icon = plugin.icon();
  info.programmingLanguage = plugin.programmingLanguage();
  info.library = library;
  info.parameters = plugin.getParameters();
  info.dependencies = plugin.dependencies();
  return info;
}

}  // namespace

using namespace detail;

void PluginLister::registerPlugin(FactoryInterface* factory) {
  Registry& r = registry();
  const std::string library = r.loadingFile != nullptr ? *r.loadingFile : std::string();
  if (factory == nullptr) {
    reportProblem(library, "registers a null factory");
    return;
  }
  // Exceptions from the plugin's own code become reported problems here, since registration can
  // run from static initialisers inside dlopen, where the caller of the load could not rely on
  // catching them.
  try {
    // The description is read once from an object made without a context.
    std::unique_ptr<Plugin> probe(factory->createPluginObject(nullptr));
    if (!probe) {
      reportProblem(library, "its factory made no plugin object");
      return;
    }
    admit(r, Registration{factory, describe(*probe, library)});
  } catch (const std::exception& failure) {
    reportProblem(library, std::string("registration failed: ") + failure.what());
  } catch (...) {
    reportProblem(library, "registration failed with an unknown exception");
  }
}

std::vector<std::string> PluginLister::availablePlugins() {
  std::vector<std::string> names;
  for (const auto& entry : registry().plugins) names.push_back(entry.first);
  return names;
}

bool PluginLister::pluginExists(const std::string& name) {
  return registry().plugins.count(name) != 0;
}

// The pointer leads into the registry entry, so it must not be used after unloadPluginLibraries
// has erased that plugin. An unknown name gives null.
const PluginInfo* PluginLister::pluginInformation(const std::string& name) {
  auto it = registry().plugins.find(name);
  return it != registry().plugins.end() ? &it->second.info : nullptr;
}

Plugin* PluginLister::getPluginObject(const std::string& name, PluginContext* context) {
  auto it = registry().plugins.find(name);
  return it != registry().plugins.end() ? it->second.factory->createPluginObject(context) : nullptr;
}

}  // namespace ksn
