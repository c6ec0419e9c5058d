#include <gtest/gtest.h>

#include "CactusCheck.h"
#include "PluginFolderEnvironment.h"
#include "PluginHarness.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new kestrin::test::PluginFolderEnvironment(
      mincut::pluginFolder(),
      {mincut::PLUGIN_NAME, allcuts_test::FAST_PLUGIN_NAME, allcuts_test::ALL_PLUGIN_NAME},
      mincut::setEnvironmentLoadReport));
  return RUN_ALL_TESTS();
}
