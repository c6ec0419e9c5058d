// The registry is process-wide: the plugin folder is loaded once before the first test and the
// libraries are unloaded after the last, as a host does at start and exit.
#include <gtest/gtest.h>

#include <kestrin/PluginLister.h>

#include "PluginHarness.h"
#include "TwoPlugins.h"

namespace {

class PluginFolderEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    mincut::setEnvironmentLoadReport(
        ksn::PluginLister::loadPluginsFromDirectory(mincut::pluginFolder()));
    for (const std::string& name : {mincut::PLUGIN_NAME, mincut::FAST_PLUGIN_NAME})
      ASSERT_TRUE(ksn::PluginLister::pluginExists(name))
          << "no \"" << name << "\" in " << mincut::pluginFolder();
  }
  void TearDown() override { ksn::PluginLister::unloadPluginLibraries(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new PluginFolderEnvironment);
  return RUN_ALL_TESTS();
}
