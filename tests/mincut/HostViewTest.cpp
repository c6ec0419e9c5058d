// The plugin as a host meets it: found in its folder by the registry, described, created through
// a context, run, and unloaded.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <kestrin/ParameterDescriptionList.h>
#include <kestrin/Plugin.h>
#include <kestrin/PluginLister.h>

#include "CutOracle.h"
#include "PluginHarness.h"

namespace mincut {
namespace {

namespace fs = std::filesystem;

template <typename Container, typename Value>
bool contains(const Container& container, const Value& value) {
  return std::find(container.begin(), container.end(), value) != container.end();
}

// The file name is compared first, so the disk is asked only about files called like ours.
// fs::equivalent accepts two spellings of one folder, which comparing the path texts would not.
// Its error_code overload doesn't throw: a folder that can't be found gives false.
bool isOurLibrary(const std::string& path) {
  std::error_code failure;
  return fs::path(path).filename() == PLUGIN_FILE_NAME &&
         fs::equivalent(fs::path(path).parent_path(), pluginFolder(), failure);
}

const char* const HELP_START =
    "<!DOCTYPE html><html><head><style type=\"text/css\">.body { font-family: \"Segoe UI\"";
// The metric's line, then what the tie rule means for the answer.
const char* const HELP_METRIC = "<p class=\"help\">An existing edge metric property</p>";
const char* const HELP_END = "Fast Minimum Cut compares exactly.</p></body></html>";

void expectOnlyTheMetricRecord(const ksn::ParameterDescriptionList& list) {
  ASSERT_EQ(list.size(), 1u);
  const ksn::ParameterDescription& metric = list.getParameters().front();
  EXPECT_EQ(metric.name, "metric");
  EXPECT_EQ(metric.type, "N3ksn14DoublePropertyE");
  EXPECT_EQ(metric.defaultValue, "");
  EXPECT_FALSE(metric.mandatory);
  EXPECT_EQ(metric.direction, ksn::IN_PARAM);
  EXPECT_EQ(metric.help.size(), 1459u);
  EXPECT_NE(metric.help.find(HELP_METRIC), std::string::npos) << metric.help;
  EXPECT_NE(metric.help.find("within 1e-9"), std::string::npos) << metric.help;
  EXPECT_EQ(metric.help.rfind(HELP_START, 0), 0u) << metric.help;
  const std::string end = HELP_END;
  EXPECT_TRUE(metric.help.size() >= end.size() &&
              metric.help.compare(metric.help.size() - end.size(), end.size(), end) == 0)
      << metric.help;
}

TEST(MinimumCutPlugin, RegistersFromItsLibraryInThePluginFolder) {
  const ksn::PluginLoadReport& report = environmentLoadReport();
  EXPECT_TRUE(contains(report.plugins, PLUGIN_NAME));
  EXPECT_TRUE(std::any_of(report.libraries.begin(), report.libraries.end(), isOurLibrary))
      << ::testing::PrintToString(report.libraries);
  // The folder may hold other plugins; none of the problems may be ours.
  for (const ksn::PluginProblem& problem : report.problems)
    EXPECT_FALSE(isOurLibrary(problem.file)) << problem.reason;

  EXPECT_TRUE(contains(ksn::PluginLister::availablePlugins(), PLUGIN_NAME));
  const ksn::PluginInfo* info = ksn::PluginLister::pluginInformation(PLUGIN_NAME);
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(isOurLibrary(info->library)) << info->library;
}

// Joins a getter of the plugin object and the matching field of the registry's record through
// pointers to members, so one test body can hold both to the same expected text.
struct IdentityCase {
  const char* name;
  std::string (ksn::Plugin::*read)() const;
  std::string ksn::PluginInfo::*field;
  const char* expected;
};

void PrintTo(const IdentityCase& c, std::ostream* out) {
  *out << c.name;
}

class MinimumCutIdentity : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(MinimumCutIdentity, ObjectAndRegistrySayTheSame) {
  const IdentityCase& c = GetParam();
  const ksn::PluginInfo* info = ksn::PluginLister::pluginInformation(PLUGIN_NAME);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->*c.field, c.expected);
  // Neither a graph nor a data set is given: the plugin has to be constructible, and to describe
  // itself, before there is anything to run on.
  ksn::AlgorithmContext context;
  const std::unique_ptr<ksn::BooleanAlgorithm> plugin = createMinimumCut(&context);
  ASSERT_NE(plugin, nullptr);
  // The outer parentheses are needed because a call binds tighter than ->*, and get() because
  // unique_ptr has no ->* of its own.
  EXPECT_EQ((plugin.get()->*c.read)(), c.expected);
}

const IdentityCase IDENTITY[] = {
    {"Name", &ksn::Plugin::name, &ksn::PluginInfo::name, "Minimum Cut"},
    {"Group", &ksn::Plugin::group, &ksn::PluginInfo::group, "Selection"},
    {"Category", &ksn::Plugin::category, &ksn::PluginInfo::category, "Selection"},
    {"Date", &ksn::Plugin::date, &ksn::PluginInfo::date, "11/02/2013"},
    {"Info", &ksn::Plugin::info, &ksn::PluginInfo::info, "Alpha"},
    {"Release", &ksn::Plugin::release, &ksn::PluginInfo::release, "1.0"},
    {"KestrinRelease", &ksn::Plugin::kestrinRelease, &ksn::PluginInfo::kestrinRelease, "5.0.0"},
    {"Icon", &ksn::Plugin::icon, &ksn::PluginInfo::icon,
     ":/kestrin/gui/icons/32/plugin_algorithm.png"},
    {"ProgrammingLanguage", &ksn::Plugin::programmingLanguage,
     &ksn::PluginInfo::programmingLanguage, "C++"},
};

INSTANTIATE_TEST_SUITE_P(Strings, MinimumCutIdentity, ::testing::ValuesIn(IDENTITY),
                         [](const ::testing::TestParamInfo<IdentityCase>& info) {
                           // gtest makes this part of the test's name, so it must be unique within
                           // the suite and free of spaces and punctuation, hence "KestrinRelease"
                           // in one word.
                           return std::string(info.param.name);
                         });

TEST(MinimumCutPlugin, CheckClearsTheMessageAndAccepts) {
  ksn::AlgorithmContext context;
  const std::unique_ptr<ksn::BooleanAlgorithm> plugin = createMinimumCut(&context);
  ASSERT_NE(plugin, nullptr);
  // Starts non-empty so that the last expectation can pass only if check() itself empties it.
  std::string message = "left over from an earlier check";
  EXPECT_TRUE(plugin->check(message));
  EXPECT_EQ(message, "");
}

TEST(MinimumCutPlugin, DeclaresOnlyTheOptionalMetric) {
  ksn::AlgorithmContext context;
  const std::unique_ptr<ksn::BooleanAlgorithm> plugin = createMinimumCut(&context);
  ASSERT_NE(plugin, nullptr);
  expectOnlyTheMetricRecord(plugin->getParameters());
  const ksn::PluginInfo* info = ksn::PluginLister::pluginInformation(PLUGIN_NAME);
  ASSERT_NE(info, nullptr);
  expectOnlyTheMetricRecord(info->parameters);
}

// The two-pairs graph: e0 = 0-1 and e1 = 2-3 weigh 10, e2 = 0-2 and e3 = 1-3 weigh 1.
const CutGraph TWO_PAIRS{4, {{0, 1, 10}, {2, 3, 10}, {0, 2, 1}, {1, 3, 1}}};

TEST(MinimumCutPlugin, TwoObjectsOfOneContextAreIndependent) {
  HostGraph host(TWO_PAIRS);
  ksn::DataSet dataSet = dataSetFor(host, Metric::Weights);
  ksn::AlgorithmContext context(host.graph.get(), &dataSet);
  std::unique_ptr<ksn::BooleanAlgorithm> first = createMinimumCut(&context);
  const std::unique_ptr<ksn::BooleanAlgorithm> second = createMinimumCut(&context);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first.get(), second.get());
  // Compares addresses, not contents: both lists should hold the same record, so only this tells
  // two lists from one shared by both objects.
  EXPECT_NE(&first->getParameters(), &second->getParameters());

  EXPECT_TRUE(first->run());
  first.reset();
  // Each object declared its own record: the second one's survives the first one's deletion,
  // and making objects added nothing to the registry's description.
  expectOnlyTheMetricRecord(second->getParameters());
  expectOnlyTheMetricRecord(ksn::PluginLister::pluginInformation(PLUGIN_NAME)->parameters);
  EXPECT_TRUE(second->run());
  // Both objects were given host's one result property, so this reads what is left after both
  // runs. e2 and e3 part {0, 1} from {2, 3} at weight 2, while cutting off a single node costs 10
  // + 1 = 11.
  EXPECT_EQ(selectedIndexes(readSelection(host)), (std::vector<unsigned>{2, 3}));
}

// Load, run and unload as a host does from start to exit, then load again so that the registry
// is as the environment left it for the tests after this one.
TEST(MinimumCutPluginLifecycle, LoadsRunsUnloadsAndLoadsAgain) {
  ksn::PluginLister::unloadPluginLibraries();
  ASSERT_FALSE(ksn::PluginLister::pluginExists(PLUGIN_NAME));

  const ksn::PluginLoadReport report = ksn::PluginLister::loadPluginsFromDirectory(pluginFolder());
  EXPECT_TRUE(contains(report.plugins, PLUGIN_NAME));
  ASSERT_TRUE(ksn::PluginLister::pluginExists(PLUGIN_NAME));
  {
    // The block ends the plugin object's life before the library is unloaded: its code lies in
    // that library, so it must not be deleted afterwards.
    HostGraph host(TWO_PAIRS);
    ksn::DataSet dataSet = dataSetFor(host, Metric::Weights);
    ksn::AlgorithmContext context(host.graph.get(), &dataSet);
    const std::unique_ptr<ksn::BooleanAlgorithm> plugin = createMinimumCut(&context);
    ASSERT_NE(plugin, nullptr);
    EXPECT_TRUE(plugin->run());
    EXPECT_EQ(selectedIndexes(readSelection(host)), (std::vector<unsigned>{2, 3}));
  }

  ksn::PluginLister::unloadPluginLibraries();
  EXPECT_FALSE(ksn::PluginLister::pluginExists(PLUGIN_NAME));
  EXPECT_EQ(ksn::PluginLister::pluginInformation(PLUGIN_NAME), nullptr);
  EXPECT_EQ(ksn::PluginLister::getPluginObject(PLUGIN_NAME, nullptr), nullptr);

  // The stored report described a load that has been undone, so it is replaced together with the
  // registry's content.
  setEnvironmentLoadReport(ksn::PluginLister::loadPluginsFromDirectory(pluginFolder()));
  EXPECT_TRUE(ksn::PluginLister::pluginExists(PLUGIN_NAME));
}

}  // namespace
}  // namespace mincut
