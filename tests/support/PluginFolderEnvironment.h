#ifndef KESTRIN_TESTS_SUPPORT_PLUGIN_FOLDER_ENVIRONMENT_H
#define KESTRIN_TESTS_SUPPORT_PLUGIN_FOLDER_ENVIRONMENT_H

// For a test program's main(): the registry is process-wide, so a plugin folder is loaded once
// before the first test and its libraries are unloaded after the last, as a host does at start
// and exit. Needs GoogleTest (header only, so that the support library does not).

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <kestrin/PluginLister.h>

namespace kestrin::test {

class PluginFolderEnvironment : public ::testing::Environment {
 public:
  // Every plugin of names must be there after the load; the report goes to keepReport.
  PluginFolderEnvironment(std::string folder, std::vector<std::string> names,
                          std::function<void(ksn::PluginLoadReport)> keepReport)
      : folder_(std::move(folder)), names_(std::move(names)), keepReport_(std::move(keepReport)) {}

  void SetUp() override {
    keepReport_(ksn::PluginLister::loadPluginsFromDirectory(folder_));
    for (const std::string& name : names_)
      ASSERT_TRUE(ksn::PluginLister::pluginExists(name)) << "no \"" << name << "\" in " << folder_;
  }
  void TearDown() override { ksn::PluginLister::unloadPluginLibraries(); }

 private:
  std::string folder_;
  std::vector<std::string> names_;
  std::function<void(ksn::PluginLoadReport)> keepReport_;
};

}  // namespace kestrin::test

#endif
