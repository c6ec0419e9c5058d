#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <system_error>

#include <kestrin/Error.h>
#include <kestrin/FactoryInterface.h>
#include <kestrin/Plugin.h>
#include <kestrin/PluginLister.h>

#include "SharedObjectCheck.h"

namespace ksn {
namespace {

struct Registration {
  FactoryInterface* factory;
  PluginInfo info;
};

struct LoadedLibrary {
  std::string path;
  void* handle;
  std::vector<Registration> refused;  // its registrations refused for a name already taken
};

// A file, whatever path names it.
struct FileIdentity {
  dev_t device;
  ino_t inode;
  bool operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode;
  }
};

// A library that the platform loader kept mapped after its last dlclose: one with unique symbols
// (GCC emits them for some inline variables in unoptimised builds) or linked with -z nodelete.
// Opening it again hands back the same handle and runs no static initialisation, so its plugins
// would never register again: the registry keeps their registrations for that next load.
struct ResidentLibrary {
  FileIdentity file;
  std::vector<Registration> registrations;
};

struct Registry {
  std::map<std::string, Registration> plugins;
  std::vector<LoadedLibrary> libraries;
  std::map<void*, ResidentLibrary> resident;
  // Set while loadPluginLibrary runs: registrations are attributed to that file, and their
  // outcome goes into its report instead of error(); refusals are kept in loadingRefused.
  const std::string* loadingFile = nullptr;
  PluginLoadReport* loadingReport = nullptr;
  std::vector<Registration>* loadingRefused = nullptr;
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

std::string refusal(const std::string& name, const std::string& takenBy) {
  return "plugin \"" + name + "\" is refused: the name is already taken" +
         (takenBy.empty() ? std::string() : " by " + takenBy);
}

// Files registration under its plugin's name, or refuses it when that name is taken.
void admit(Registry& r, Registration registration) {
  auto existing = r.plugins.find(registration.info.name);
  if (existing != r.plugins.end()) {
    reportProblem(registration.info.library,
                  refusal(registration.info.name, existing->second.info.library));
    if (r.loadingRefused != nullptr) r.loadingRefused->push_back(std::move(registration));
    return;
  }
  const std::string name = registration.info.name;
  r.plugins.emplace(name, std::move(registration));
  if (r.loadingReport != nullptr) r.loadingReport->plugins.push_back(name);
}

bool identify(const std::string& path, FileIdentity& file) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return false;
  file = FileIdentity{status.st_dev, status.st_ino};
  return true;
}

// After the last dlclose of handle: keeps registrations if the loader still maps the library.
void keepIfResident(Registry& r, void* handle, const std::string& path,
                    std::vector<Registration> registrations) {
  if (registrations.empty()) return;
  void* still = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (still == nullptr) return;
  dlclose(still);
  FileIdentity file;
  if (still != handle || !identify(path, file)) return;
  ResidentLibrary& kept = r.resident[handle];
  kept.file = file;
  for (Registration& registration : registrations)
    kept.registrations.push_back(std::move(registration));
}

// Brings back what a resident library registered before, when opening it registered nothing:
// into the registry and report, or into refused for names now taken. Everything that allocates
// is done on copies first, so a failed allocation leaves the registry and the report as they were.
void reinstate(Registry& r, void* handle, const std::string& path, PluginLoadReport& report,
               std::vector<Registration>& refused) {
  auto kept = r.resident.find(handle);
  if (kept == r.resident.end()) return;
  // Had the library been unmapped after all, the handle could now belong to another file.
  FileIdentity file;
  if (!identify(path, file) || !(file == kept->second.file)) {
    r.resident.erase(kept);
    return;
  }
  std::map<std::string, Registration> admitted;
  std::vector<std::string> names;
  std::vector<PluginProblem> problems;
  std::vector<Registration> stillRefused;
  for (const Registration& registration : kept->second.registrations) {
    Registration copy = registration;
    copy.info.library = path;
    const std::string name = copy.info.name;
    auto existing = r.plugins.find(name);
    if (existing != r.plugins.end() || admitted.count(name) != 0) {
      const std::string takenBy =
          existing != r.plugins.end() ? existing->second.info.library : path;
      problems.push_back(PluginProblem{path, refusal(name, takenBy)});
      stillRefused.push_back(std::move(copy));
    } else {
      names.push_back(name);
      admitted.emplace(name, std::move(copy));
    }
  }
  report.plugins.reserve(report.plugins.size() + names.size());
  report.problems.reserve(report.problems.size() + problems.size());
  refused.reserve(refused.size() + stillRefused.size());
  // From here on nothing allocates: map nodes are moved, vectors have their room.
  while (!admitted.empty()) r.plugins.insert(admitted.extract(admitted.begin()));
  for (std::string& name : names) report.plugins.push_back(std::move(name));
  for (PluginProblem& problem : problems) report.problems.push_back(std::move(problem));
  for (Registration& registration : stillRefused) refused.push_back(std::move(registration));
  r.resident.erase(kept);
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
    admit(r, Registration{factory, describe(*probe, library)});
  } catch (const std::exception& failure) {
    reportProblem(library, std::string("registration failed: ") + failure.what());
  } catch (...) {
    reportProblem(library, "registration failed with an unknown exception");
  }
}

PluginLoadReport PluginLister::loadPluginLibrary(const std::string& path) {
  Registry& r = registry();
  PluginLoadReport report;
  // A file that dlopen would map past its end crashes the process inside dlopen: such a file is
  // refused before it is opened, like any other that cannot be loaded.
  std::string unusable = detail::sharedObjectProblem(path);
  if (!unusable.empty()) {
    report.problems.push_back(PluginProblem{path, std::move(unusable)});
    return report;
  }
  std::vector<Registration> refused;
  // The records of a library that loads are made before it is opened: once its plugins are
  // registered, a failed allocation would leave it open and unknown, never to be unloaded.
  LoadedLibrary loaded{path, nullptr, {}};
  std::string reportedPath = path;
  if (r.libraries.size() == r.libraries.capacity()) r.libraries.reserve(2 * r.libraries.size() + 1);
  report.libraries.reserve(1);
  void* handle = nullptr;
  {
    // They point at this call's locals: cleared however the block is left.
    struct Loading {
      Registry& r;
      ~Loading() {
        r.loadingFile = nullptr;
        r.loadingReport = nullptr;
        r.loadingRefused = nullptr;
      }
    } loading{r};
    r.loadingFile = &path;
    r.loadingReport = &report;
    r.loadingRefused = &refused;
    dlerror();
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  const std::string loaderError = handle == nullptr ? lastLoaderError() : std::string();
  if (handle != nullptr && report.plugins.empty() && refused.empty()) {
    try {
      reinstate(r, handle, path, report, refused);
    } catch (...) {
      dlclose(handle);
      throw;
    }
  }

  if (handle == nullptr) {
    report.problems.push_back(PluginProblem{path, loaderError});
    return report;
  }
  if (report.plugins.empty()) {
    // Nothing of it is referenced: unload it again. A library that only had its plugins refused
    // already has problems reported; one that registered nothing at all gets its own.
    const bool anyRefused = !report.problems.empty();
    dlclose(handle);
    keepIfResident(r, handle, path, std::move(refused));
    if (!anyRefused) report.problems.push_back(PluginProblem{path, "registers no plugin"});
    return report;
  }
  loaded.handle = handle;
  loaded.refused = std::move(refused);
  r.libraries.push_back(std::move(loaded));
  report.libraries.push_back(std::move(reportedPath));
  return report;
}

PluginLoadReport PluginLister::loadPluginsFromDirectory(const std::string& folder) {
  namespace fs = std::filesystem;
  PluginLoadReport report;
  // opendir rather than std::filesystem::directory_iterator: libstdc++ allocates inside noexcept
  // code there, so a failed allocation terminated the process instead of reaching the caller.
  DIR* const dir = opendir(folder.c_str());
  if (dir == nullptr) {
    report.problems.push_back(
        PluginProblem{folder, "cannot read folder: " + std::generic_category().message(errno)});
    return report;
  }
  const std::unique_ptr<DIR, int (*)(DIR*)> closeDir(dir, closedir);
  std::vector<std::string> files;
  while (const dirent* entry = readdir(dir)) {
    const fs::path file = fs::path(folder) / entry->d_name;
    struct stat status;
    if (file.extension() == ".so" && stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode))
      files.push_back(file.string());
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
  std::map<std::string, std::vector<Registration>> byLibrary;
  for (auto it = r.plugins.begin(); it != r.plugins.end();) {
    if (!it->second.info.library.empty()) {
      byLibrary[it->second.info.library].push_back(std::move(it->second));
      it = r.plugins.erase(it);
    } else {
      ++it;
    }
  }
  while (!r.libraries.empty()) {
    LoadedLibrary library = std::move(r.libraries.back());
    r.libraries.pop_back();
    dlclose(library.handle);
    std::vector<Registration> registrations = std::move(byLibrary[library.path]);
    for (Registration& registration : library.refused)
      registrations.push_back(std::move(registration));
    keepIfResident(r, library.handle, library.path, std::move(registrations));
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
