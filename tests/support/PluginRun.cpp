/*
 * Fills the process-wide plugin registry from a folder and makes selection objects out of it.
 * makeSelectionPlugin loads nothing itself, so the folder has to be loaded first.
 */
#include "PluginRun.h"

namespace kestrin::test {

std::string loadPluginFolderOnce(const std::string& folder, const std::vector<std::string>& names) {
  // Not tied to a folder: a second folder is loaded only if one of its names is missing from the
  // registry.
  static bool loaded = false;
  static std::string problems;
  const auto missing = [&names, &folder]() {
    std::string list;
    for (const std::string& name : names) {
      if (!ksn::PluginLister::pluginExists(name))
        list += "no \"" + name + "\" plugin in " + folder + "\n";
    }
    return list;
  };
  // Again when a test of the same program unloaded the plugin libraries since.
  if (!loaded || !missing().empty()) {
    loaded = true;
    problems.clear();
    const ksn::PluginLoadReport report = ksn::PluginLister::loadPluginsFromDirectory(folder);
    for (const ksn::PluginProblem& problem : report.problems)
      problems += problem.file + ": " + problem.reason + "\n";
  }
  const std::string absent = missing();
  // Load problems are reported only when a named plugin is still absent after the load.
  return absent.empty() ? absent : absent + problems;
}

std::unique_ptr<ksn::BooleanAlgorithm> makeSelectionPlugin(const std::string& name,
                                                           ksn::PluginContext* context) {
  std::unique_ptr<ksn::Plugin> plugin(ksn::PluginLister::getPluginObject(name, context));
  auto* algorithm = dynamic_cast<ksn::BooleanAlgorithm*>(plugin.get());
  if (algorithm == nullptr) return nullptr;
  // Released only after the cast succeeded; an object of another type stays with plugin and is
  // destroyed on the early return.
  plugin.release();
  return std::unique_ptr<ksn::BooleanAlgorithm>(algorithm);
}

}  // namespace kestrin::test
