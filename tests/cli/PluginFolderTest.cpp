// Where kestrin finds its plugins: beside the executable, --plugins and KESTRIN_PLUGIN_PATH.
// A copy of the executable in a scratch folder shows what each of them adds on its own.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "Graphs.h"

namespace kestrin::test {
namespace {

const fs::path PLUGIN_FILE = KESTRIN_PLUGIN_FILE;

TEST(PluginFolders, ListNamesTheFileThePluginCameFrom) {
  ScratchFolder folder;
  const Outcome outcome = runKestrin(folder, {"list"});
  ASSERT_EQ(outcome.exitCode, 0) << describe({"list"}, outcome);
  // The folder holds other plugins too: the file line of Minimum Cut's own entry.
  std::smatch file;
  ASSERT_TRUE(std::regex_search(outcome.standardOutput, file,
                                std::regex("(^|\n)Minimum Cut\n(  [^\n]*\n)*?  file +([^\n]+)\n")))
      << outcome.standardOutput;
  EXPECT_TRUE(fs::equivalent(file[3].str(), PLUGIN_FILE)) << file[3] << " vs " << PLUGIN_FILE;
}

// kestrin copied to COPY/bin, so that the folder beside it, COPY/plugins, is the scratch one.
// COPY/lib leads to the build's libraries, which kestrin finds at ../lib beside itself.
class CopiedExecutable : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder / "copy/bin");
    fs::copy_file(kestrinExecutable(), folder / "copy/bin/kestrin");
    fs::create_directory_symlink(
        fs::canonical(kestrinExecutable()).parent_path().parent_path() / "lib",
        folder / "copy/lib");
    folder.write("g.txt", graphs::EDGE_LIST);
  }
  Outcome run(const std::vector<std::string>& arguments,
              const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    Outcome outcome =
        runKestrin(folder, arguments, "", environment, (folder / "copy/bin/kestrin").string());
    account = describe(arguments, outcome);
    return outcome;
  }
  ScratchFolder folder;
  std::string account;
};

TEST_F(CopiedExecutable, WithoutPluginsTheCutIsUnavailable) {
  const Outcome outcome = run({"mincut", "g.txt"});
  EXPECT_EQ(outcome.exitCode, 69) << account;
  EXPECT_NE(outcome.standardError.find("neither 'Fast Minimum Cut' nor 'Minimum Cut' was found"),
            std::string::npos)
      << account;
  EXPECT_EQ(outcome.standardOutput, "") << account;

  const Outcome list = run({"list"});
  EXPECT_EQ(list.exitCode, 0) << account;
  EXPECT_EQ(list.standardOutput,
            "no plugins found (there is no plugin folder beside kestrin, and neither --plugins "
            "nor KESTRIN_PLUGIN_PATH names one)\n")
      << account;

  // Folders that were named are listed, so that a typo in one shows.
  fs::create_directories(folder / "empty");
  const Outcome named = run({"--plugins", "empty", "list"}, {{"KESTRIN_PLUGIN_PATH", "/nowhere"}});
  EXPECT_EQ(named.standardOutput, "no plugins found (looked in empty, /nowhere)\n") << account;
  const Outcome cut = run({"--plugins", "empty", "mincut", "g.txt"});
  EXPECT_NE(cut.standardError.find("was found (looked in empty)"), std::string::npos) << account;
}

TEST_F(CopiedExecutable, PluginFolderBesideTheExecutableIsSearched) {
  fs::create_directories(folder / "copy/plugins");
  fs::copy_file(PLUGIN_FILE, folder / "copy/plugins" / PLUGIN_FILE.filename());
  const Outcome outcome = run({"list"});
  EXPECT_EQ(outcome.exitCode, 0) << account;
  EXPECT_NE(outcome.standardOutput.find("copy/plugins/" + PLUGIN_FILE.filename().string()),
            std::string::npos)
      << account;
}

TEST_F(CopiedExecutable, PluginsOptionAndPathVariableEachFindThePlugin) {
  const std::string pluginFolder = PLUGIN_FILE.parent_path().string();
  const Outcome byOption = run({"--plugins", pluginFolder, "mincut", "g.txt"});
  EXPECT_EQ(byOption.exitCode, 0) << account;
  EXPECT_NE(byOption.standardOutput.find("weight 2\n"), std::string::npos) << account;

  const Outcome byVariable =
      run({"mincut", "g.txt"}, {{"KESTRIN_PLUGIN_PATH", "/nonexistent:" + pluginFolder}});
  EXPECT_EQ(byVariable.exitCode, 0) << account;
  EXPECT_NE(byVariable.standardOutput.find("weight 2\n"), std::string::npos) << account;
  EXPECT_NE(byVariable.standardError.find("/nonexistent"), std::string::npos) << account;
}

TEST_F(CopiedExecutable, PluginInTheWorkingFolderIsNotLoaded) {
  // A real plugin, not a broken one: were the working folder searched, the cut would run.
  fs::copy_file(PLUGIN_FILE, folder / PLUGIN_FILE.filename());
  const Outcome outcome = run({"mincut", "g.txt"});
  EXPECT_EQ(outcome.exitCode, 69) << account;

  const Outcome named = run({"--plugins", ".", "mincut", "g.txt"});
  EXPECT_EQ(named.exitCode, 0) << account;
}

TEST_F(CopiedExecutable, SameFolderNamedTwiceLoadsOnce) {
  const std::string pluginFolder = PLUGIN_FILE.parent_path().string();
  const Outcome outcome = run({"--plugins", pluginFolder, "--plugins", pluginFolder + "/", "list"},
                              {{"KESTRIN_PLUGIN_PATH", pluginFolder}});
  EXPECT_EQ(outcome.exitCode, 0) << account;
  EXPECT_EQ(outcome.standardError, "") << account;
}

}  // namespace
}  // namespace kestrin::test
