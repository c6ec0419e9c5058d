// The progress line as a user sees it: on a terminal only, with what the plugin reports, its
// comment escaped (the line's text itself is the host's, tested in tests/host).
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "Graphs.h"

namespace kestrin::test {
namespace {

// Through a terminal, as a user sees it: the plugin's phases, its comment and the time left, the
// line cleared at the end; with --quiet or without a terminal, nothing.
TEST(ProgressOnATerminal, ShowsWhatThePluginReports) {
  ScratchFolder folder;
  folder.write("g.txt", graphs::EDGE_LIST);
  const std::vector<std::string> arguments = {
      "--plugins", KESTRIN_TEST_PLUGIN_FOLDER, "run", "Slow Phases", "g.txt", "--param", "phases=8",
      "--param",   "milliseconds=200"};
  const auto onATerminal = [&](const std::vector<std::string>& given) {
    Launch launch = kestrinLaunch(folder, given);
    launch.standardErrorTerminal = true;
    return runProgram(launch);
  };
  const Outcome outcome = onATerminal(arguments);
  EXPECT_EQ(outcome.exitCode, 0) << describe(arguments, outcome);
  EXPECT_TRUE(std::regex_search(
      outcome.standardError,
      std::regex("\r\x1b\\[Kkestrin: running Slow Phases: [0-9]+ of 8 \\([0-9]+%\\), best 99[0-9], "
                 "about [0-9]+ s left")))
      << describe(arguments, outcome);
  EXPECT_NE(outcome.standardError.find("\r\x1b[K"), std::string::npos) << "the line is cleared";

  std::vector<std::string> quiet = arguments;
  quiet.insert(quiet.begin(), "--quiet");
  const Outcome silent = onATerminal(quiet);
  EXPECT_EQ(silent.standardError, "") << describe(quiet, silent);

  const Outcome piped = runKestrin(folder, arguments);
  EXPECT_EQ(piped.standardError, "") << describe(arguments, piped);

  // A comment that would clear the screen is shown as text.
  std::vector<std::string> hostile = arguments;
  hostile.insert(hostile.end(), {"--param", "comment=best \x1b[2J"});
  const Outcome escaped = onATerminal(hostile);
  EXPECT_EQ(escaped.exitCode, 0) << describe(hostile, escaped);
  EXPECT_TRUE(std::regex_search(
      escaped.standardError,
      std::regex(
          "kestrin: running Slow Phases: [0-9]+ of 8 \\([0-9]+%\\), best \\\\x1b\\[2J 99[0-9]")))
      << describe(hostile, escaped);
  EXPECT_EQ(escaped.standardError.find("\x1b[2J"), std::string::npos) << "not escaped";
}

}  // namespace
}  // namespace kestrin::test
