#ifndef KESTRIN_CORE_PLUGIN_REGISTRY_H
#define KESTRIN_CORE_PLUGIN_REGISTRY_H

// The registry behind PluginLister, shared by its two halves: PluginLister.cpp files and finds
// registrations, PluginLoader.cpp opens and closes the libraries that make them.

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include <kestrin/PluginLister.h>

namespace ksn {

class FactoryInterface;

namespace detail {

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

// The one registry of the process.
Registry& registry();

// A problem of a library (file, "" when unknown): into the report of the library being loaded,
// or to error() outside a load.
void reportProblem(const std::string& file, const std::string& reason);

// Why a registration under a name that takenBy already holds is refused.
std::string refusal(const std::string& name, const std::string& takenBy);

// Files registration under its plugin's name, or refuses it when that name is taken.
void admit(Registry& r, Registration registration);

}  // namespace detail
}  // namespace ksn

#endif
