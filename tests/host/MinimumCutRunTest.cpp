// The minimum-cut run that every front end makes (kestrin/host/MinimumCutRun.h), on the build's
// plugins: which plugin and threads, the warning before a run, and what is refused after it.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <kestrin/host/HostError.h>
#include <kestrin/host/MinimumCutRun.h>

#include "PluginFolderEnvironment.h"

namespace kestrin {
namespace {

using Edges = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
using Params = std::vector<std::pair<std::string, std::string>>;

void runHere(const std::function<void()>& run) {
  run();
}

// Two K4 (0-3, 4-7) joined by the edge 3-4.
Edges twoK4() {
  Edges edges;
  for (std::uint32_t base : {0u, 4u})
    for (std::uint32_t u = 0; u < 4; ++u)
      for (std::uint32_t v = u + 1; v < 4; ++v) edges.emplace_back(base + u, base + v);
  edges.emplace_back(3, 4);
  return edges;
}

struct PlanCase {
  const char* name;
  std::string plugin;
  std::optional<unsigned> threads;
  ThreadsWithoutParameter rule;
  std::string plugin_expected;
  Params params_expected;
  std::string refusal;  // the HostError's message, "" when planned
};

void PrintTo(const PlanCase& c, std::ostream* out) {
  *out << c.name;
}

const PlanCase PLANS[] = {
    {"DefaultIsTheFastPlugin",
     "",
     std::nullopt,
     ThreadsWithoutParameter::Refuse,
     "Fast Minimum Cut",
     {},
     ""},
    {"ThreadsGoToAPluginThatTakesThem",
     "",
     3,
     ThreadsWithoutParameter::Refuse,
     "Fast Minimum Cut",
     {{"threads", "3"}},
     ""},
    {"ThreadsRefusedWhereTheyWouldDoNothing",
     "Minimum Cut",
     2,
     ThreadsWithoutParameter::Refuse,
     "",
     {},
     "'Minimum Cut' has no parameter 'threads' (it runs on one thread)"},
    {"ThreadsDroppedWhenAsked",
     "Minimum Cut",
     2,
     ThreadsWithoutParameter::Ignore,
     "Minimum Cut",
     {},
     ""},
    // Refused by the run, in the run's words.
    {"MissingPluginIsLeftToTheRun",
     "No Such Plugin",
     2,
     ThreadsWithoutParameter::Refuse,
     "No Such Plugin",
     {},
     ""},
};

class Plan : public testing::TestWithParam<PlanCase> {};

TEST_P(Plan, PicksThePluginAndItsThreads) {
  const PlanCase& c = GetParam();
  if (!c.refusal.empty()) {
    try {
      planMinimumCut(c.plugin, c.threads, c.rule);
      FAIL() << "planned";
    } catch (const HostError& refused) {
      EXPECT_EQ(refused.reason, HostError::Reason::BadParameter);
      EXPECT_EQ(std::string(refused.what()), c.refusal);
    }
    return;
  }
  const MinimumCutPlan plan = planMinimumCut(c.plugin, c.threads, c.rule);
  EXPECT_EQ(plan.plugin, c.plugin_expected);
  EXPECT_EQ(plan.params, c.params_expected);
}

INSTANTIATE_TEST_SUITE_P(Choices, Plan, testing::ValuesIn(PLANS),
                         [](const testing::TestParamInfo<PlanCase>& info) {
                           return std::string(info.param.name);
                         });

// Only a plugin that sums in doubles is warned of: Fast Minimum Cut's sums are exact.
TEST(MinimumCutWarnings, NameTheWeightsWhoseSumsMayDropEdges) {
  const Edges edges = twoK4();
  std::vector<double> heavy(edges.size(), 1);
  heavy[0] = 9007199254740992.0;  // 2^53 times the smallest weight
  const std::vector<double> light(edges.size(), 1);
  const MinimumCutPlan doubles{"Minimum Cut", {}};
  const MinimumCutInput named{8, &edges, {&heavy, "capacity"}};
  const std::vector<std::string> warnings = minimumCutWarnings(doubles, named);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind("the weights of 'capacity' add up to 2^53", 0), 0u) << warnings[0];
  const MinimumCutInput unnamed{8, &edges, {&heavy, ""}};
  EXPECT_EQ(minimumCutWarnings(doubles, unnamed).at(0).rfind("the weights add up to 2^53", 0), 0u);
  EXPECT_TRUE(minimumCutWarnings(doubles, MinimumCutInput{8, &edges, {&light, "w"}}).empty());
  EXPECT_TRUE(minimumCutWarnings(doubles, MinimumCutInput{8, &edges, {}}).empty());
  EXPECT_TRUE(minimumCutWarnings(MinimumCutPlan{"Fast Minimum Cut", {}}, named).empty());
}

TEST(MinimumCutRun, AnswersTheCheckedCutWithEitherPlugin) {
  const Edges edges = twoK4();
  std::vector<double> weights(edges.size(), 7);
  weights.back() = 6;
  for (const char* plugin : {"Minimum Cut", "Fast Minimum Cut"}) {
    const MinimumCutPlan plan =
        planMinimumCut(plugin, std::nullopt, ThreadsWithoutParameter::Refuse);
    const CutAnswer weighed = runMinimumCut(plan, {8, &edges, {&weights, "length"}}, runHere);
    EXPECT_EQ(weighed.plugin, plugin);
    EXPECT_TRUE(weighed.cut.isCut);
    EXPECT_EQ(weighed.cut.weight, 6) << plugin;
    ASSERT_EQ(weighed.selection.selected.size(), edges.size());
    EXPECT_TRUE(weighed.selection.selected.back());
    // The weights reach the plugin as 'metric', under their own name.
    bool metric = false;
    for (const ParameterUse& use : weighed.selection.parameters)
      if (use.name == "metric") metric = use.given && use.value == "length";
    EXPECT_TRUE(metric) << plugin;
    EXPECT_GE(weighed.hostSeconds, 0);
    const CutAnswer unit = runMinimumCut(plan, {8, &edges, {}}, runHere);
    EXPECT_EQ(unit.cut.weight, 1) << plugin;
  }
}

TEST(MinimumCutRun, RefusesACutTooHeavyForADouble) {
  const Edges edges = {{0, 1}, {0, 1}};
  const std::vector<double> weights = {1.5e308, 1.5e308};
  const MinimumCutPlan plan =
      planMinimumCut("Minimum Cut", std::nullopt, ThreadsWithoutParameter::Refuse);
  try {
    runMinimumCut(plan, {2, &edges, {&weights, "w"}}, runHere);
    FAIL() << "answered";
  } catch (const HostError& refused) {
    EXPECT_EQ(refused.reason, HostError::Reason::BadInput);
    EXPECT_EQ(refused.detail, HostError::Detail::WeightTooLarge);
    EXPECT_NE(std::string(refused.what()).find("more than the largest number a double holds"),
              std::string::npos);
  }
}

TEST(CutRun, FindsCutsOnlyForTheMinimumCutPlugins) {
  EXPECT_TRUE(findsMinimumCuts("Minimum Cut"));
  EXPECT_TRUE(findsMinimumCuts("Fast Minimum Cut"));
  EXPECT_FALSE(findsMinimumCuts("minimum cut"));
  EXPECT_FALSE(findsMinimumCuts("Registry Test Selection"));
}

}  // namespace
}  // namespace kestrin

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new kestrin::test::PluginFolderEnvironment(
      KESTRIN_PLUGIN_FOLDER, {"Minimum Cut", "Fast Minimum Cut"}, [](ksn::PluginLoadReport) {}));
  return RUN_ALL_TESTS();
}
