#include "Plugins.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

#include <kestrin/Categories.h>
#include <kestrin/PluginLister.h>
#include <kestrin/host/PluginCatalog.h>

namespace py = pybind11;

namespace kestrin::python {
namespace {

namespace fs = std::filesystem;

// Any object of this library: dladdr names the file it was loaded from.
const char moduleAnchor = 0;

// The plugin folders a module in this folder has beside it: the build tree's, then the installed
// one (both relative to the module's folder, fixed when the module is built).
std::vector<std::string> besideModule() {
  Dl_info info{};
  if (dladdr(&moduleAnchor, &info) == 0 || info.dli_fname == nullptr) return {};
  std::error_code failure;
  const fs::path self = fs::canonical(info.dli_fname, failure);
  if (failure) return {};
  const fs::path folder = self.parent_path();
  return {(folder / KESTRIN_PYTHON_BUILD_PLUGIN_DIR).lexically_normal().string(),
          (folder / KESTRIN_PYTHON_INSTALLED_PLUGIN_DIR).lexically_normal().string()};
}

bool loaded = false;

}  // namespace

std::vector<std::string> pluginFolders() {
  return kestrin::pluginFolders(besideModule(), {}, std::getenv("KESTRIN_PLUGIN_PATH"));
}

void loadPluginsOnce() {
  if (loaded) return;
  loaded = true;
  const ksn::PluginLoadReport report =
      kestrin::loadPlugins(besideModule(), {}, std::getenv("KESTRIN_PLUGIN_PATH"));
  for (const ksn::PluginProblem& problem : report.problems) {
    // dlerror() starts with the file name, which the message already begins with.
    std::string reason = problem.reason;
    if (reason.rfind(problem.file + ": ", 0) == 0) reason.erase(0, problem.file.size() + 2);
    const std::string message = problem.file + ": " + reason;
    if (PyErr_WarnEx(PyExc_RuntimeWarning, message.c_str(), 1) != 0) throw py::error_already_set();
  }
}

std::string defaultMinimumCutPlugin() {
  loadPluginsOnce();
  return kestrin::defaultMinimumCutPlugin();
}

py::dict selectionPlugins() {
  loadPluginsOnce();
  py::dict plugins;
  for (const std::string& name : ksn::PluginLister::availablePlugins()) {
    const ksn::PluginInfo* info = ksn::PluginLister::pluginInformation(name);
    if (info != nullptr && info->category == ksn::BOOLEAN_ALGORITHM_CATEGORY)
      plugins[py::str(name)] = info->library;
  }
  return plugins;
}

}  // namespace kestrin::python
