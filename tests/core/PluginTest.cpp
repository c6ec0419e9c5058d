/*
 * Checks what a selection plugin answers through its base classes. A probe class declares three
 * parameters and reports releases picked by the test, from which the split version parts, fixed
 * answers and directions are read. The other tests construct the probe with different contexts and
 * look at the pointers it holds afterwards. Graph, data set and progress come straight from an
 * algorithm context, while the result also needs a data set entry of the right name and stored
 * type.
 */
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <kestrin/BooleanAlgorithm.h>
#include <kestrin/BooleanProperty.h>
#include <kestrin/DataSet.h>
#include <kestrin/DoubleProperty.h>
#include <kestrin/Graph.h>
#include <kestrin/PluginContext.h>
#include <kestrin/PluginProgress.h>

namespace {

// A selection plugin whose releases are chosen by the test.
class ProbeSelection : public ksn::BooleanAlgorithm {
 public:
  // The context may be null, which the tests that need no graph rely on. The default releases
  // serve tests that do not look at versions.
  explicit ProbeSelection(const ksn::PluginContext* context, std::string release = "1.0",
                          std::string kestrinRelease = "5.0.0")
      : ksn::BooleanAlgorithm(context),
        pluginRelease(std::move(release)),
        hostRelease(std::move(kestrinRelease)) {
    // Declared in the constructor, so the list is complete as soon as the object exists. Each
    // helper fixes the direction, which ParametersKeepTheirDirections reads back.
    addInParameter<ksn::DoubleProperty>("metric", "weights", "", false);
    addOutParameter<unsigned int>("count", "selected", "0");
    addInOutParameter<bool>("strict", "", "true", false);
  }
  std::string name() const override { return "Probe"; }
  std::string group() const override { return "Tests"; }
  std::string author() const override { return "tests"; }
  std::string date() const override { return "today"; }
  std::string info() const override { return "probe"; }
  // The base class can learn the releases only through these two overrides, because the fields are
  // private here. A call made while the base is being constructed would not reach them, so the
  // version parts must be worked out later.
  std::string release() const override { return pluginRelease; }
  std::string kestrinRelease() const override { return hostRelease; }
  bool run() override { return true; }

 private:
  std::string pluginRelease;
  std::string hostRelease;
};

struct ReleaseCase {
  const char* name;
  const char* release;
  const char* kestrinRelease;
  const char* major;
  const char* minor;
  const char* kestrinMajor;
  const char* kestrinMinor;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in messages
// instead of the bytes of the struct.
void PrintTo(const ReleaseCase& c, std::ostream* os) {
  *os << c.name;
}

class PluginRelease : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(PluginRelease, PartsAreTakenAroundTheDots) {
  const ReleaseCase& c = GetParam();
  const ProbeSelection plugin(nullptr, c.release, c.kestrinRelease);
  EXPECT_EQ(plugin.major(), c.major);
  EXPECT_EQ(plugin.minor(), c.minor);
  EXPECT_EQ(plugin.kestrinMajor(), c.kestrinMajor);
  EXPECT_EQ(plugin.kestrinMinor(), c.kestrinMinor);
}

// Without a dot the whole string is the major part and the minor part is empty, as with "3". With
// two dots the minor part ends at the second one, so "5.7.12" gives "5" and "7".
const ReleaseCase releaseCases[] = {
    {"Usual", "1.0", "5.0.0", "1", "0", "5", "0"},
    {"SeveralDigits", "12.34", "15.12.3", "12", "34", "15", "12"},
    {"NoDots", "3", "6", "3", "", "6", ""},
    {"KestrinMinorStopsAtThePatch", "2.1", "5.7.12", "2", "1", "5", "7"},
};

// The names are used as test name suffixes, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Plugin, PluginRelease, ::testing::ValuesIn(releaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Plugin, FixedAnswersOfTheBaseClasses) {
  // The probe overrides none of the four functions asked here, so the answers come from its base
  // classes.
  const ProbeSelection plugin(nullptr);
  EXPECT_EQ(plugin.id(), 0);
  EXPECT_EQ(plugin.programmingLanguage(), "C++");
  EXPECT_EQ(plugin.category(), "Selection");
  EXPECT_EQ(plugin.icon(), ":/kestrin/gui/icons/32/plugin_algorithm.png");
}

TEST(Plugin, ParametersKeepTheirDirections) {
  const ProbeSelection plugin(nullptr);
  const ksn::ParameterDescriptionList& parameters = plugin.getParameters();
  ASSERT_EQ(parameters.size(), 3u);
  EXPECT_EQ(parameters.find("metric")->direction, ksn::IN_PARAM);
  EXPECT_EQ(parameters.find("count")->direction, ksn::OUT_PARAM);
  EXPECT_EQ(parameters.find("strict")->direction, ksn::INOUT_PARAM);
  EXPECT_FALSE(parameters.find("strict")->mandatory);
  EXPECT_EQ(parameters.find("count")->defaultValue, "0");
}

// Only the address of this object matters to the test, so its overrides do nothing.
class SilentProgress : public ksn::PluginProgress {
 public:
  bool progress(unsigned long, unsigned long) override { return true; }
  void setComment(const std::string&) override {}
};

// A context that is not an algorithm's.
class OtherContext : public ksn::PluginContext {};

TEST(Algorithm, TakesGraphDataSetAndProgressFromAnAlgorithmContext) {
  std::unique_ptr<ksn::Graph> graph(ksn::newGraph());
  ksn::DataSet data;
  SilentProgress progress;
  // Declared after the three objects it points to, so it is destroyed before them.
  const ksn::AlgorithmContext context(graph.get(), &data, &progress);
  const ProbeSelection plugin(&context);
  // Comparing addresses shows that the plugin works on the caller's own objects and not on copies.
  EXPECT_EQ(plugin.graph, graph.get());
  EXPECT_EQ(plugin.dataSet, &data);
  EXPECT_EQ(plugin.pluginProgress, &progress);
}

TEST(Algorithm, HasNothingWithoutAnAlgorithmContext) {
  const OtherContext other;
  // Both casts are needed for the braced list to have a single element type. A null context and
  // one of a foreign class must end the same way, with all four pointers null.
  for (const ksn::PluginContext* context : {static_cast<const ksn::PluginContext*>(nullptr),
                                            static_cast<const ksn::PluginContext*>(&other)}) {
    const ProbeSelection plugin(context);
    EXPECT_EQ(plugin.graph, nullptr);
    EXPECT_EQ(plugin.dataSet, nullptr);
    EXPECT_EQ(plugin.pluginProgress, nullptr);
    EXPECT_EQ(plugin.result, nullptr);
  }
}

class TemplateAlgorithmResult : public ::testing::Test {
 protected:
  // The plugin is a temporary, and its result pointer is copied out before it is destroyed. The
  // pointer stays usable because the property belongs to the fixture's graph. The cast only adapts
  // a const argument to the context's constructor.
  ksn::BooleanProperty* resultOf(const ksn::DataSet* data) {
    const ksn::AlgorithmContext context(graph.get(), const_cast<ksn::DataSet*>(data));
    return ProbeSelection(&context).result;
  }
  std::unique_ptr<ksn::Graph> graph{ksn::newGraph()};
  // Must stay below graph, since members are initialised in order and this one uses it. The graph
  // deletes the property, so the fixture does not.
  ksn::BooleanProperty* selection = new ksn::BooleanProperty(graph.get(), "selection");
};

TEST_F(TemplateAlgorithmResult, IsTakenFromAnEntryOfTheExactPropertyType) {
  ksn::DataSet data;
  data.set("result", selection);
  EXPECT_EQ(resultOf(&data), selection);
}

TEST_F(TemplateAlgorithmResult, IsNullForAnyOtherEntry) {
  ksn::DataSet asInterface;
  // The same object as in the test above, stored under its interface type. The entry is refused
  // because the type it was stored as counts, not the type of the object.
  asInterface.set("result", static_cast<ksn::PropertyInterface*>(selection));
  EXPECT_EQ(resultOf(&asInterface), nullptr);

  ksn::DataSet asDouble;
  asDouble.set("result", new ksn::DoubleProperty(graph.get(), "weights"));
  EXPECT_EQ(resultOf(&asDouble), nullptr);

  ksn::DataSet otherName;
  // The key is matched by its exact case, and the name of the property itself plays no part.
  otherName.set("Result", selection);
  otherName.set("selection", selection);
  EXPECT_EQ(resultOf(&otherName), nullptr);

  ksn::DataSet empty;
  EXPECT_EQ(resultOf(&empty), nullptr);
  // Here the context exists but carries no data set, unlike the empty one just before.
  EXPECT_EQ(resultOf(nullptr), nullptr);
}

}  // namespace
