// The host's progress text: what it says for a plugin that reports, and for a front end's own
// reading and writing of files, with the time left once it means something.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <kestrin/host/ProgressText.h>

namespace kestrin {
namespace {

struct LineCase {
  const char* name;
  double seconds;
  unsigned long step, maxStep;
  const char* comment;
  std::uint64_t bytesDone, bytesTotal;
  const char* expected;
};

void PrintTo(const LineCase& c, std::ostream* out) {
  *out << c.name;
}

const LineCase LINES[] = {
    {"PluginPhases", 30, 120, 999, "best 34", 0, 0,
     "running: 120 of 999 (12%), best 34, about 3 min 40 s left"},
    {"PluginHalfWay", 10, 5, 10, "", 0, 0, "running: 5 of 10 (50%), about 10 s left"},
    // Too early for a guess that means anything.
    {"PluginJustStarted", 10, 0, 999, "", 0, 0, "running: 0 of 999 (0%)"},
    {"PluginDone", 10, 999, 999, "", 0, 0, "running: 999 of 999 (100%)"},
    {"BytesOfAKnownSize", 8, 0, 0, "", 45100000, 167000000,
     "running: 45.1 of 167.0 MB (27%), about 22 s left"},
    {"BytesOfAnUnknownSize", 3, 0, 0, "", 12500000, 0, "running: 12.5 MB, 3 s"},
    {"NothingReported", 75, 0, 0, "", 0, 0, "running: 1 min 15 s"},
    {"Hours", 4000, 0, 0, "", 0, 0, "running: 1 h 6 min"},
};

class ProgressText : public testing::TestWithParam<LineCase> {};

TEST_P(ProgressText, SaysHowFarAndHowLong) {
  const LineCase& c = GetParam();
  EXPECT_EQ(
      progressText("running", c.seconds, c.step, c.maxStep, c.comment, c.bytesDone, c.bytesTotal),
      c.expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, ProgressText, testing::ValuesIn(LINES),
                         [](const testing::TestParamInfo<LineCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kestrin
