#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

#include <kestrin/PluginLister.h>

#include "PluginRegistry.h"
#include "SharedObjectCheck.h"

// The loading half of PluginLister: plugin libraries opened, their registrations attributed to
// them, and closed again.
namespace ksn {
namespace {

using namespace detail;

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

}  // namespace ksn
