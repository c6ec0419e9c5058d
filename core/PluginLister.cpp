#include <dlfcn.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>

#include <kestrin/Error.h>
#include <kestrin/FactoryInterface.h>
#include <kestrin/Plugin.h>
#include <kestrin/PluginLister.h>

namespace ksn {
namespace {

struct Registration {
  FactoryInterface* factory;
  PluginInfo info;
};

struct LoadedLibrary {
  std::string path;
  void* handle;
};

struct Registry {
  std::map<std::string, Registration> plugins;
  std::vector<LoadedLibrary> libraries;
  // Set while loadPluginLibrary runs: registrations are attributed to that file, and their
  // outcome goes into its report instead of error().
  const std::string* loadingFile = nullptr;
  PluginLoadReport* loadingReport = nullptr;
};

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

std::string lastLoaderError() {
  const char* message = dlerror();
  return message != nullptr ? message : "unknown loader error";
}

}  // namespace

void PluginLister::registerPlugin(FactoryInterface* factory) {
  Registry& r = registry();
  const std::string library = r.loadingFile != nullptr ? *r.loadingFile : std::string();
  if (factory == nullptr) {
    reportProblem(library, "registers a null factory");
    return;
  }
  try {
    // The description is read once from an object made without a context.
    std::unique_ptr<Plugin> probe(factory->createPluginObject(nullptr));
    if (!probe) {
      reportProblem(library, "its factory made no plugin object");
      return;
    }
    PluginInfo info = describe(*probe, library);
    auto existing = r.plugins.find(info.name);
    if (existing != r.plugins.end()) {
      const std::string& from = existing->second.info.library;
      reportProblem(library, "plugin \"" + info.name + "\" is refused: the name is already taken" +
                                 (from.empty() ? std::string() : " by " + from));
      return;
    }
    const std::string name = info.name;
    r.plugins.emplace(name, Registration{factory, std::move(info)});
    if (r.loadingReport != nullptr) r.loadingReport->plugins.push_back(name);
  } catch (const std::exception& failure) {
    reportProblem(library, std::string("registration failed: ") + failure.what());
  } catch (...) {
    reportProblem(library, "registration failed with an unknown exception");
  }
}

PluginLoadReport PluginLister::loadPluginLibrary(const std::string& path) {
  Registry& r = registry();
  PluginLoadReport report;
  r.loadingFile = &path;
  r.loadingReport = &report;
  dlerror();
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  const std::string loaderError = handle == nullptr ? lastLoaderError() : std::string();
  r.loadingFile = nullptr;
  r.loadingReport = nullptr;

  if (handle == nullptr) {
    report.problems.push_back(PluginProblem{path, loaderError});
    return report;
  }
  if (report.plugins.empty()) {
    // Nothing of it is referenced: unload it again. A library that only had its plugins refused
    // already has problems reported; one that registered nothing at all gets its own.
    const bool refused = !report.problems.empty();
    dlclose(handle);
    if (!refused) report.problems.push_back(PluginProblem{path, "registers no plugin"});
    return report;
  }
  r.libraries.push_back(LoadedLibrary{path, handle});
  report.libraries.push_back(path);
  return report;
}

PluginLoadReport PluginLister::loadPluginsFromDirectory(const std::string& folder) {
  namespace fs = std::filesystem;
  PluginLoadReport report;
  std::error_code failure;
  fs::directory_iterator it(folder, failure);
  if (failure) {
    report.problems.push_back(PluginProblem{folder, "cannot read folder: " + failure.message()});
    return report;
  }
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : it) {
    std::error_code statFailure;
    if (entry.path().extension() == ".so" && entry.is_regular_file(statFailure))
      files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  for (const std::string& file : files) {
    PluginLoadReport one = loadPluginLibrary(file);
    report.plugins.insert(report.plugins.end(), one.plugins.begin(), one.plugins.end());
    report.libraries.insert(report.libraries.end(), one.libraries.begin(), one.libraries.end());
    report.problems.insert(report.problems.end(), one.problems.begin(), one.problems.end());
  }
  return report;
}

void PluginLister::unloadPluginLibraries() {
  Registry& r = registry();
  for (auto it = r.plugins.begin(); it != r.plugins.end();) {
    if (!it->second.info.library.empty())
      it = r.plugins.erase(it);
    else
      ++it;
  }
  while (!r.libraries.empty()) {
    dlclose(r.libraries.back().handle);
    r.libraries.pop_back();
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

const PluginInfo* PluginLister::pluginInformation(const std::string& name) {
  auto it = registry().plugins.find(name);
  return it != registry().plugins.end() ? &it->second.info : nullptr;
}

Plugin* PluginLister::getPluginObject(const std::string& name, PluginContext* context) {
  auto it = registry().plugins.find(name);
  return it != registry().plugins.end() ? it->second.factory->createPluginObject(context) : nullptr;
}

}  // namespace ksn
