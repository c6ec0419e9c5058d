// The progress line: what it says for a plugin that reports and for kestrin's own reading and
// writing, and that it shows on a terminal only.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "Graphs.h"
#include "Progress.h"

namespace kestrin::test {
namespace {

// Checks the progress text at two levels. The table feeds fixed times, steps and byte counts
// straight to Progress::line, so the wording and the estimates don't depend on a clock. The last
// test runs the program itself three times and looks at its standard error: on a terminal, on a
// terminal with --quiet, and without a terminal.
struct LineCase {
  const char* name;
  // Elapsed time, from which the time left is extrapolated: 5 of 10 steps in 10 s leave about 10
  // s.
  double seconds;
  unsigned long step, maxStep;
  const char* comment;
  // Amount done, then the total; a total of 0 means the size is unknown, and the line then gives
  // the elapsed time in place of a percentage.
  Progress::Amount bytes;
  const char* expected;
};

void PrintTo(const LineCase& c, std::ostream* out) {
  *out << c.name;
}

// Time left is elapsed * remaining / done: 30 s * 879 / 120 is 219.75 s, shown as 3 min 40 s. With
// no step done, or none remaining, the estimate is left out. From an hour up the seconds are
// dropped: 4000 s is 1 h 6 min 40 s, shown as 1 h 6 min.
const LineCase LINES[] = {
    {"PluginPhases",
     30,
     120,
     999,
     "best 34",
     {},
     "running: 120 of 999 (12%), best 34, about 3 min 40 s left"},
    {"PluginHalfWay", 10, 5, 10, "", {}, "running: 5 of 10 (50%), about 10 s left"},
    // Too early for a guess that means anything.
    {"PluginJustStarted", 10, 0, 999, "", {}, "running: 0 of 999 (0%)"},
    {"PluginDone", 10, 999, 999, "", {}, "running: 999 of 999 (100%)"},
    {"CommentWithControlCharacters",
     2,
     1,
     4,
     "best \x1b[2J",
     {},
     "running: 1 of 4 (25%), best \\x1b[2J, about 6 s left"},
    {"BytesOfAKnownSize",
     8,
     0,
     0,
     "",
     {45100000, 167000000},
     "running: 45.1 of 167.0 MB (27%), about 22 s left"},
    {"BytesOfAnUnknownSize", 3, 0, 0, "", {12500000, 0}, "running: 12.5 MB, 3 s"},
    {"NothingReported", 75, 0, 0, "", {}, "running: 1 min 15 s"},
    {"Hours", 4000, 0, 0, "", {}, "running: 1 h 6 min"},
};

class ProgressLine : public testing::TestWithParam<LineCase> {};

TEST_P(ProgressLine, SaysHowFarAndHowLong) {
  const LineCase& c = GetParam();
  EXPECT_EQ(Progress::line("running", c.seconds, c.step, c.maxStep, c.comment, c.bytes),
            c.expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, ProgressLine, testing::ValuesIn(LINES),
                         [](const testing::TestParamInfo<LineCase>& info) {
                           return std::string(info.param.name);
                         });

// Through a terminal, as a user sees it: the plugin's phases, its comment and the time left, the
// line cleared at the end; with --quiet or without a terminal, nothing.
TEST(ProgressOnATerminal, ShowsWhatThePluginReports) {
  ScratchFolder folder;
  folder.write("g.txt", graphs::EDGE_LIST);
  const std::vector<std::string> arguments = {"--plugins",
                                              KESTRIN_TEST_PLUGIN_FOLDER,
                                              "run",
                                              "Slow Phases",
                                              "g.txt",
                                              "--param",
                                              "phases=8",
                                              "--param",
                                              "milliseconds=200"};
  Launch launch = kestrinLaunch(folder, arguments);
  // Must be set before runProgram.
  launch.standardErrorTerminal = true;
  const Outcome outcome = runProgram(launch);
  EXPECT_EQ(outcome.exitCode, 0) << describe(arguments, outcome);
  // The numbers are left open because they depend on when the line is drawn.
  EXPECT_TRUE(std::regex_search(
      outcome.standardError,
      std::regex("\r\x1b\\[Kkestrin: running Slow Phases: [0-9]+ of 8 \\([0-9]+%\\), best 99[0-9], "
                 "about [0-9]+ s left")))
      << describe(arguments, outcome);
  EXPECT_NE(outcome.standardError.find("\r\x1b[K"), std::string::npos) << "the line is cleared";

  // A copy, since the piped run below needs the arguments without --quiet.
  std::vector<std::string> quiet = arguments;
  quiet.insert(quiet.begin(), "--quiet");
  Launch quietLaunch = kestrinLaunch(folder, quiet);
  quietLaunch.standardErrorTerminal = true;
  const Outcome silent = runProgram(quietLaunch);
  EXPECT_EQ(silent.standardError, "") << describe(quiet, silent);

  const Outcome piped = runKestrin(folder, arguments);
  EXPECT_EQ(piped.standardError, "") << describe(arguments, piped);
}

}  // namespace
}  // namespace kestrin::test
