// kestrin describe shows a parameter twice, in its own listing and in the help text the plugin
// generated: both must name its type and direction the same way.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "CliSupport.h"

namespace kestrin::test {
namespace {

// A plugin with an "unsigned int" parameter, "minimum degree", of the direction "in".
const fs::path REGISTRY_PLUGIN_FILE = KESTRIN_REGISTRY_PLUGIN_FILE;

TEST(Describe, ListingAndHelpTextNameTypeAndDirectionAlike) {
  ScratchFolder folder;
  fs::create_directory(folder / "plugins");
  fs::copy_file(REGISTRY_PLUGIN_FILE, folder / "plugins" / REGISTRY_PLUGIN_FILE.filename());
  const std::vector<std::string> arguments = {"describe", "Registry Test Selection", "--plugins",
                                              (folder / "plugins").string()};
  const Outcome outcome = runKestrin(folder, arguments);
  ASSERT_EQ(outcome.exitCode, 0) << describe(arguments, outcome);
  const std::string& text = outcome.standardOutput;
  EXPECT_TRUE(std::regex_search(text, std::regex("\n  type +unsigned int\n"))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("\n  direction +in\n"))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("\n +type: unsigned int\n"))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("\n +direction: in\n"))) << text;
}

}  // namespace
}  // namespace kestrin::test
