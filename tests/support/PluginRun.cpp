#include "PluginRun.h"

namespace kestrin::test {

std::string loadPluginFolderOnce(const std::string& folder, const std::vector<std::string>& names) {
  static bool loaded = false;
  static std::string problems;
  if (!loaded) {
    loaded = true;
    const ksn::PluginLoadReport report = ksn::PluginLister::loadPluginsFromDirectory(folder);
    for (const ksn::PluginProblem& problem : report.problems)
      problems += problem.file + ": " + problem.reason + "\n";
  }
  std::string missing;
  for (const std::string& name : names) {
    if (!ksn::PluginLister::pluginExists(name))
      missing += "no \"" + name + "\" plugin in " + folder + "\n";
  }
  return missing.empty() ? missing : missing + problems;
}

std::unique_ptr<ksn::BooleanAlgorithm> makeSelectionPlugin(const std::string& name,
                                                           ksn::PluginContext* context) {
  std::unique_ptr<ksn::Plugin> plugin(ksn::PluginLister::getPluginObject(name, context));
  auto* algorithm = dynamic_cast<ksn::BooleanAlgorithm*>(plugin.get());
  if (algorithm == nullptr) return nullptr;
  plugin.release();
  return std::unique_ptr<ksn::BooleanAlgorithm>(algorithm);
}

}  // namespace kestrin::test
