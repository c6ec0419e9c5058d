/*
 * Runs the GoogleTest suite with a global environment, registered before RUN_ALL_TESTS starts,
 * that receives the plugin folder and two plugin names.
 */
#include <gtest/gtest.h>

#include "PluginFolderEnvironment.h"
#include "PluginHarness.h"
#include "TwoPlugins.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new kestrin::test::PluginFolderEnvironment(
      mincut::pluginFolder(), {mincut::PLUGIN_NAME, mincut::FAST_PLUGIN_NAME},
      mincut::setEnvironmentLoadReport));
  return RUN_ALL_TESTS();
}
