/*
 * Works out which folders may hold plugins and loads from them into one report. Candidates come in
 * a fixed order: folders relative to the running executable, folders the caller passes, then a
 * colon-separated list. pluginFolders merges them and drops repeats, and loadPlugins hands the
 * rest to PluginLister in that order. The shorter overloads only fill in the executable's folders.
 */
#include <kestrin/host/PluginCatalog.h>

#include <unistd.h>

#include <filesystem>
#include <set>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

// Empty when the link cannot be read; besideExecutable then offers nothing, rather than paths
// relative to the current directory.
fs::path executableFolder() {
  std::error_code failure;
  const fs::path self = fs::read_symlink("/proc/self/exe", failure);
  return failure ? fs::path() : self.parent_path();
}

std::vector<std::string> besideExecutable() {
  const fs::path bin = executableFolder();
  if (bin.empty()) return {};
  return {(bin / ".." / "plugins").string(), (bin / ".." / KESTRIN_INSTALLED_PLUGIN_DIR).string()};
}

std::vector<std::string> existingFolders(const std::vector<std::string>& candidates) {
  std::vector<std::string> folders;
  for (const fs::path candidate : candidates) {
    std::error_code failure;
    // A failed lookup also answers false here, so it drops the candidate instead of throwing.
    // /opt/k/bin/../plugins is kept as /opt/k/plugins.
    if (fs::is_directory(candidate, failure))
      folders.push_back(candidate.lexically_normal().string());
  }
  return folders;
}

// The key for spotting repeats: links and .. are resolved, so two spellings of one folder match.
std::string identity(const std::string& folder) {
  std::error_code failure;
  const fs::path canonical = fs::weakly_canonical(folder, failure);
  return failure ? folder : canonical.string();
}

}  // namespace

std::vector<std::string> pluginFolders(const std::vector<std::string>& extraFolders,
                                       const char* pluginPathVariable) {
  return pluginFolders(besideExecutable(), extraFolders, pluginPathVariable);
}

std::vector<std::string> pluginFolders(const std::vector<std::string>& programFolders,
                                       const std::vector<std::string>& extraFolders,
                                       const char* pluginPathVariable) {
  std::vector<std::string> all = existingFolders(programFolders);
  // These are not filtered by existence, so a missing folder still reaches the loader.
  all.insert(all.end(), extraFolders.begin(), extraFolders.end());
  if (pluginPathVariable != nullptr) {
    const std::string list = pluginPathVariable;
    std::size_t start = 0;
    // For "a::b" the pieces are [0,1), [2,2) and [3,4), and the empty one is skipped; start then
    // becomes 5, past size(), which ends the loop.
    while (start <= list.size()) {
      const std::size_t end = std::min(list.find(':', start), list.size());
      if (end > start) all.push_back(list.substr(start, end - start));
      start = end + 1;
    }
  }
  std::vector<std::string> unique;
  std::set<std::string> seen;
  for (const std::string& folder : all) {
    // The first spelling wins and keeps its place.
    if (seen.insert(identity(folder)).second) unique.push_back(folder);
  }
  return unique;
}

// The answer depends on what PluginLister knows at the time of the call, so ask after loadPlugins.
std::string defaultMinimumCutPlugin() {
  const char* const fast = "Fast Minimum Cut";
  return ksn::PluginLister::pluginExists(fast) ? fast : "Minimum Cut";
}

ksn::PluginLoadReport loadPlugins(const std::vector<std::string>& extraFolders,
                                  const char* pluginPathVariable) {
  return loadPlugins(besideExecutable(), extraFolders, pluginPathVariable);
}

ksn::PluginLoadReport loadPlugins(const std::vector<std::string>& programFolders,
                                  const std::vector<std::string>& extraFolders,
                                  const char* pluginPathVariable) {
  ksn::PluginLoadReport all;
  for (const std::string& folder :
       pluginFolders(programFolders, extraFolders, pluginPathVariable)) {
    ksn::PluginLoadReport one = ksn::PluginLister::loadPluginsFromDirectory(folder);
    all.plugins.insert(all.plugins.end(), one.plugins.begin(), one.plugins.end());
    all.libraries.insert(all.libraries.end(), one.libraries.begin(), one.libraries.end());
    all.problems.insert(all.problems.end(), one.problems.begin(), one.problems.end());
  }
  return all;
}

}  // namespace kestrin
