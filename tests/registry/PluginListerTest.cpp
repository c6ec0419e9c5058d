#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <kestrin/BooleanAlgorithm.h>
#include <kestrin/BooleanProperty.h>
#include <kestrin/DataSet.h>
#include <kestrin/Error.h>
#include <kestrin/FactoryInterface.h>
#include <kestrin/Graph.h>
#include <kestrin/Plugin.h>
#include <kestrin/PluginContext.h>
#include <kestrin/PluginLister.h>

namespace {

using ksn::PluginLister;

const std::string kPluginFolder = REGISTRY_PLUGIN_FOLDER;
const std::string kBrokenFolder = REGISTRY_BROKEN_FOLDER;
const std::string kGood = kPluginFolder + "/" + REGISTRY_GOOD_FILE;
const std::string kNothing = kPluginFolder + "/" + REGISTRY_NOTHING_FILE;
const std::string kSameName = kPluginFolder + "/" + REGISTRY_SAME_NAME_FILE;
const std::string kCorrupt = kBrokenFolder + "/" + REGISTRY_CORRUPT_FILE;
const std::string kUnresolved = kBrokenFolder + "/" + REGISTRY_UNRESOLVED_FILE;
const std::string kValid = kBrokenFolder + "/" + REGISTRY_VALID_FILE;

const std::string kResident = REGISTRY_RESIDENT;
const std::string kResidentTwin = REGISTRY_RESIDENT_TWIN;

const std::string kGoodName = "Registry Test Selection";
const std::string kResidentName = "Registry Test Resident Selection";
const std::string kValidName = "Registry Test Other Selection";

std::string fileName(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

bool listed(const std::string& name) {
  const std::vector<std::string> names = PluginLister::availablePlugins();
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Every test starts and ends with no library loaded, and reads the registry's own messages.
class PluginListerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PluginLister::unloadPluginLibraries();
    ksn::setErrorStream(&errors);
  }
  void TearDown() override {
    PluginLister::unloadPluginLibraries();
    ksn::setErrorStream(nullptr);
  }
  std::ostringstream errors;
};

TEST_F(PluginListerTest, GoodPluginIsListedWithItsIdentityParametersAndLibrary) {
  const ksn::PluginLoadReport report = PluginLister::loadPluginLibrary(kGood);
  EXPECT_EQ(report.plugins, std::vector<std::string>{kGoodName});
  EXPECT_EQ(report.libraries, std::vector<std::string>{kGood});
  EXPECT_TRUE(report.problems.empty());
  EXPECT_TRUE(PluginLister::pluginExists(kGoodName));
  EXPECT_TRUE(listed(kGoodName));

  const ksn::PluginInfo* info = PluginLister::pluginInformation(kGoodName);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->name, kGoodName);
  EXPECT_EQ(info->group, "Tests");
  EXPECT_EQ(info->category, "Selection");
  EXPECT_EQ(info->author, "registry tests");
  EXPECT_EQ(info->date, "01/02/2024");
  EXPECT_EQ(info->info, "Selects the nodes of high degree.");
  EXPECT_EQ(info->release, "2.3");
  EXPECT_EQ(info->kestrinRelease, "5.0.0");
  EXPECT_EQ(info->icon, ":/kestrin/gui/icons/32/plugin_algorithm.png");
  EXPECT_EQ(info->programmingLanguage, "C++");
  EXPECT_EQ(info->library, kGood);
  EXPECT_EQ(fileName(info->library), "libregistry-good.so");
  EXPECT_TRUE(info->dependencies.empty());

  ASSERT_EQ(info->parameters.size(), 1u);
  const ksn::ParameterDescription& minimum = info->parameters.getParameters()[0];
  EXPECT_EQ(minimum.name, "minimum degree");
  EXPECT_EQ(minimum.type, typeid(unsigned int).name());
  EXPECT_EQ(minimum.defaultValue, "1");
  EXPECT_FALSE(minimum.mandatory);
  EXPECT_EQ(minimum.direction, ksn::IN_PARAM);
  EXPECT_TRUE(contains(minimum.help, "Nodes of at least this degree are selected."));
  EXPECT_EQ(errors.str(), "");
}

TEST_F(PluginListerTest, FolderReportsTheEmptyLibraryAndRefusesTheDuplicateName) {
  const ksn::PluginLoadReport report = PluginLister::loadPluginsFromDirectory(kPluginFolder);
  EXPECT_EQ(report.plugins, std::vector<std::string>{kGoodName});
  EXPECT_EQ(report.libraries, std::vector<std::string>{kGood});
  ASSERT_EQ(report.problems.size(), 2u);

  EXPECT_EQ(report.problems[0].file, kNothing);
  EXPECT_EQ(report.problems[0].reason, "registers no plugin");

  EXPECT_EQ(report.problems[1].file, kSameName);
  EXPECT_TRUE(contains(report.problems[1].reason, "\"" + kGoodName + "\""))
      << report.problems[1].reason;
  EXPECT_TRUE(contains(report.problems[1].reason, kGood)) << "names where the name is taken";

  // The first one stays.
  const ksn::PluginInfo* info = PluginLister::pluginInformation(kGoodName);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->author, "registry tests");
  EXPECT_EQ(info->library, kGood);
  EXPECT_EQ(errors.str(), "") << "problems of a load go into its report";
}

TEST_F(PluginListerTest, BrokenLibrariesAreReportedWhileTheOthersStillLoad) {
  const ksn::PluginLoadReport report = PluginLister::loadPluginsFromDirectory(kBrokenFolder);
  ASSERT_EQ(report.problems.size(), 2u);
  EXPECT_EQ(report.problems[0].file, kCorrupt);
  EXPECT_FALSE(report.problems[0].reason.empty());
  EXPECT_NE(report.problems[0].reason, "unknown loader error");
  EXPECT_EQ(report.problems[1].file, kUnresolved);
  EXPECT_TRUE(contains(report.problems[1].reason, "registryTestsSymbolNobodyDefines"))
      << report.problems[1].reason;

  // Sorted after both broken files, and loaded all the same.
  EXPECT_EQ(report.plugins, std::vector<std::string>{kValidName});
  EXPECT_EQ(report.libraries, std::vector<std::string>{kValid});
  EXPECT_TRUE(PluginLister::pluginExists(kValidName));
}

TEST_F(PluginListerTest, OneUnloadableFileIsReportedWithTheLoadersReason) {
  const ksn::PluginLoadReport report = PluginLister::loadPluginLibrary(kUnresolved);
  EXPECT_TRUE(report.plugins.empty());
  EXPECT_TRUE(report.libraries.empty());
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_EQ(report.problems[0].file, kUnresolved);
  EXPECT_TRUE(contains(report.problems[0].reason, "undefined symbol")) << report.problems[0].reason;
}

TEST_F(PluginListerTest, MissingFolderIsReported) {
  const std::string missing = kPluginFolder + "/no-such-folder";
  const ksn::PluginLoadReport report = PluginLister::loadPluginsFromDirectory(missing);
  EXPECT_TRUE(report.plugins.empty());
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_EQ(report.problems[0].file, missing);
  EXPECT_EQ(report.problems[0].reason.rfind("cannot read folder", 0), 0u)
      << report.problems[0].reason;
}

TEST_F(PluginListerTest, MissingFileIsReported) {
  const std::string missing = kPluginFolder + "/libregistry-absent.so";
  const ksn::PluginLoadReport report = PluginLister::loadPluginLibrary(missing);
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_EQ(report.problems[0].file, missing);
  EXPECT_FALSE(report.problems[0].reason.empty());
}

TEST_F(PluginListerTest, GetPluginObjectMakesADistinctObjectForEachCall) {
  PluginLister::loadPluginLibrary(kGood);
  std::unique_ptr<ksn::Plugin> first(PluginLister::getPluginObject(kGoodName, nullptr));
  std::unique_ptr<ksn::Plugin> second(PluginLister::getPluginObject(kGoodName, nullptr));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(first->name(), kGoodName);
  EXPECT_EQ(PluginLister::getPluginObject("registry test selection", nullptr), nullptr);
  EXPECT_EQ(PluginLister::getPluginObject("No Such Plugin", nullptr), nullptr);
}

TEST_F(PluginListerTest, PluginObjectRunsOnTheGraphOfItsContext) {
  PluginLister::loadPluginLibrary(kGood);
  std::unique_ptr<ksn::Graph> graph(ksn::newGraph());
  const ksn::node hub = graph->createNode();
  const ksn::node leaf1 = graph->createNode();
  const ksn::node leaf2 = graph->createNode();
  const ksn::node alone = graph->createNode();
  graph->createEdge(hub, leaf1);
  graph->createEdge(leaf2, hub);
  auto* selection = new ksn::BooleanProperty(graph.get(), "selection");
  ksn::DataSet data;
  data.set("result", selection);
  data.set("minimum degree", 2u);
  ksn::AlgorithmContext context(graph.get(), &data);

  std::unique_ptr<ksn::Plugin> plugin(PluginLister::getPluginObject(kGoodName, &context));
  auto* algorithm = dynamic_cast<ksn::BooleanAlgorithm*>(plugin.get());
  ASSERT_NE(algorithm, nullptr) << "the plugin's classes are the host's own";
  EXPECT_EQ(algorithm->graph, graph.get());
  EXPECT_EQ(algorithm->result, selection);
  ASSERT_TRUE(algorithm->run());
  EXPECT_TRUE(selection->getNodeValue(hub));
  EXPECT_FALSE(selection->getNodeValue(leaf1));
  EXPECT_FALSE(selection->getNodeValue(leaf2));
  EXPECT_FALSE(selection->getNodeValue(alone));
}

TEST_F(PluginListerTest, UnloadForgetsTheLibrariesPluginsAndALaterLoadFindsThemAgain) {
  PluginLister::loadPluginLibrary(kGood);
  PluginLister::loadPluginsFromDirectory(kBrokenFolder);
  ASSERT_TRUE(PluginLister::pluginExists(kGoodName));
  ASSERT_TRUE(PluginLister::pluginExists(kValidName));

  PluginLister::unloadPluginLibraries();
  for (const std::string& name : {kGoodName, kValidName}) {
    EXPECT_FALSE(PluginLister::pluginExists(name));
    EXPECT_FALSE(listed(name));
    EXPECT_EQ(PluginLister::pluginInformation(name), nullptr);
    EXPECT_EQ(PluginLister::getPluginObject(name, nullptr), nullptr);
  }

  // The library really left the process: loading it again runs its registration again.
  const ksn::PluginLoadReport again = PluginLister::loadPluginLibrary(kGood);
  EXPECT_EQ(again.plugins, std::vector<std::string>{kGoodName});
  EXPECT_TRUE(again.problems.empty());
}

// --- Libraries the loader keeps mapped ------------------------------------------------------

TEST_F(PluginListerTest, ResidentLibraryIsForgottenByUnloadingAndFoundByTheNextLoad) {
  ASSERT_EQ(PluginLister::loadPluginLibrary(kResident).plugins,
            std::vector<std::string>{kResidentName});
  PluginLister::unloadPluginLibraries();
  EXPECT_FALSE(PluginLister::pluginExists(kResidentName));

  // Its static initialisation does not run again; the registry brings the plugin back.
  const ksn::PluginLoadReport again = PluginLister::loadPluginLibrary(kResident);
  EXPECT_EQ(again.plugins, std::vector<std::string>{kResidentName});
  EXPECT_EQ(again.libraries, std::vector<std::string>{kResident});
  EXPECT_TRUE(again.problems.empty());
  const ksn::PluginInfo* info = PluginLister::pluginInformation(kResidentName);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->library, kResident);
  EXPECT_EQ(info->parameters.size(), 1u);
  std::unique_ptr<ksn::Plugin> plugin(PluginLister::getPluginObject(kResidentName, nullptr));
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->name(), kResidentName);
}

TEST_F(PluginListerTest, ResidentLibraryRefusedForItsNameIsAcceptedOnceTheNameIsFree) {
  PluginLister::loadPluginLibrary(kGood);
  const ksn::PluginLoadReport refused = PluginLister::loadPluginLibrary(kResidentTwin);
  EXPECT_TRUE(refused.plugins.empty());
  ASSERT_EQ(refused.problems.size(), 1u);
  EXPECT_TRUE(contains(refused.problems[0].reason, "\"" + kGoodName + "\""));

  PluginLister::unloadPluginLibraries();
  const ksn::PluginLoadReport accepted = PluginLister::loadPluginLibrary(kResidentTwin);
  EXPECT_EQ(accepted.plugins, std::vector<std::string>{kGoodName});
  EXPECT_TRUE(accepted.problems.empty());
  const ksn::PluginInfo* info = PluginLister::pluginInformation(kGoodName);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->author, "the resident twin");
  EXPECT_EQ(info->library, kResidentTwin);

  // And once more refused while the good one holds the name again.
  PluginLister::unloadPluginLibraries();
  PluginLister::loadPluginLibrary(kGood);
  EXPECT_EQ(PluginLister::loadPluginLibrary(kResidentTwin).problems.size(), 1u);
  EXPECT_EQ(PluginLister::pluginInformation(kGoodName)->library, kGood);
}

// --- Plugins registered outside a load (linked into the program) ------------------------------

class LinkedPlugin : public ksn::BooleanAlgorithm {
 public:
  explicit LinkedPlugin(const ksn::PluginContext* context, std::string pluginName)
      : ksn::BooleanAlgorithm(context), pluginName(std::move(pluginName)) {}
  std::string name() const override { return pluginName; }
  std::string group() const override { return "Tests"; }
  std::string author() const override { return "registry tests"; }
  std::string date() const override { return "today"; }
  std::string info() const override { return "linked into the test program"; }
  std::string release() const override { return "1.0"; }
  std::string kestrinRelease() const override { return "5.0.0"; }
  bool run() override { return true; }

 private:
  std::string pluginName;
};

// Makes what its function says; lives for the whole process, as a linked plugin's factory does.
class FunctionFactory : public ksn::FactoryInterface {
 public:
  explicit FunctionFactory(std::function<ksn::Plugin*(ksn::PluginContext*)> make)
      : make(std::move(make)) {}
  ksn::Plugin* createPluginObject(ksn::PluginContext* context) override { return make(context); }

 private:
  std::function<ksn::Plugin*(ksn::PluginContext*)> make;
};

FunctionFactory* linkedFactory(const std::string& name) {
  return new FunctionFactory([name](ksn::PluginContext* c) { return new LinkedPlugin(c, name); });
}

const std::string kLinkedName = "Registry Test Linked";

// Registers the linked plugin once per process, however often the tests run.
void registerLinkedPluginOnce() {
  static FunctionFactory* const factory = [] {
    FunctionFactory* f = linkedFactory(kLinkedName);
    PluginLister::registerPlugin(f);
    return f;
  }();
  (void)factory;
}

TEST_F(PluginListerTest, LinkedPluginHasNoLibraryAndSurvivesUnloading) {
  registerLinkedPluginOnce();
  const ksn::PluginInfo* info = PluginLister::pluginInformation(kLinkedName);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->library, "");
  PluginLister::loadPluginLibrary(kGood);
  PluginLister::unloadPluginLibraries();
  EXPECT_TRUE(PluginLister::pluginExists(kLinkedName));
  EXPECT_FALSE(PluginLister::pluginExists(kGoodName));
  EXPECT_EQ(errors.str(), "");
}

struct FaultyRegistrationCase {
  const char* name;
  std::function<ksn::FactoryInterface*()> factory;  // null answer: register a null factory
  std::string expectedLine;
};

// gtest would otherwise print the case's bytes, padding included.
void PrintTo(const FaultyRegistrationCase& c, std::ostream* os) {
  *os << c.name;
}

class PluginListerFaultyRegistration
    : public PluginListerTest,
      public ::testing::WithParamInterface<FaultyRegistrationCase> {};

// Outside a load, every refusal is one line on the error stream and registerPlugin never throws.
TEST_P(PluginListerFaultyRegistration, IsRefusedWithOneLineOnTheErrorStream) {
  registerLinkedPluginOnce();
  PluginLister::loadPluginLibrary(kGood);
  const std::vector<std::string> before = PluginLister::availablePlugins();
  // Kept for the rest of the process: the registry may hold on to what it was given.
  static std::vector<std::unique_ptr<ksn::FactoryInterface>> keep;
  ksn::FactoryInterface* factory = GetParam().factory ? GetParam().factory() : nullptr;
  if (factory != nullptr) keep.emplace_back(factory);
  EXPECT_NO_THROW(PluginLister::registerPlugin(factory));
  EXPECT_EQ(errors.str(), GetParam().expectedLine);
  EXPECT_EQ(PluginLister::availablePlugins(), before);
}

const FaultyRegistrationCase faultyCases[] = {
    {"NullFactory", nullptr, "kestrin: plugin: registers a null factory\n"},
    {"FactoryMakesNoObject",
     [] { return new FunctionFactory([](ksn::PluginContext*) { return nullptr; }); },
     "kestrin: plugin: its factory made no plugin object\n"},
    {"ConstructorThrows",
     [] {
       return new FunctionFactory(
           [](ksn::PluginContext*) -> ksn::Plugin* { throw std::runtime_error("no memory left"); });
     },
     "kestrin: plugin: registration failed: no memory left\n"},
    {"ConstructorThrowsSomethingElse",
     [] { return new FunctionFactory([](ksn::PluginContext*) -> ksn::Plugin* { throw 42; }); },
     "kestrin: plugin: registration failed with an unknown exception\n"},
    {"NameOfALinkedPlugin", [] { return linkedFactory(kLinkedName); },
     "kestrin: plugin: plugin \"Registry Test Linked\" is refused: the name is already taken\n"},
    {"NameOfALoadedPlugin", [] { return linkedFactory(kGoodName); },
     "kestrin: plugin: plugin \"Registry Test Selection\" is refused: the name is already taken "
     "by " +
         kGood + "\n"},
};

INSTANTIATE_TEST_SUITE_P(PluginLister, PluginListerFaultyRegistration,
                         ::testing::ValuesIn(faultyCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
