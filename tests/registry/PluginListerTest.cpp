/*
 * Loads real shared libraries through PluginLister and checks what a load reports, what the
 * registry then answers about the plugins, and what unloading takes away. The registry belongs to
 * the whole process, so the fixture unloads the libraries around a test and points the error
 * stream at a string of its own. Problems of a load are read from the returned PluginLoadReport,
 * while refusals of a direct registerPlugin call are read from that error stream. The last part
 * registers factories made in the test program itself; these are registered outside a load, stay
 * registered when libraries are unloaded, and so must outlive the tests.
 */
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

// Strings at namespace scope are initialised from top to bottom, so the two folders must stand
// before the paths built from them, and all of these before the table of faulty cases, which uses
// GOOD.
const std::string PLUGIN_FOLDER = REGISTRY_PLUGIN_FOLDER;
const std::string BROKEN_FOLDER = REGISTRY_BROKEN_FOLDER;
const std::string GOOD = PLUGIN_FOLDER + "/" + REGISTRY_GOOD_FILE;
const std::string NOTHING = PLUGIN_FOLDER + "/" + REGISTRY_NOTHING_FILE;
const std::string SAME_NAME = PLUGIN_FOLDER + "/" + REGISTRY_SAME_NAME_FILE;
const std::string CORRUPT = BROKEN_FOLDER + "/" + REGISTRY_CORRUPT_FILE;
const std::string UNRESOLVED = BROKEN_FOLDER + "/" + REGISTRY_UNRESOLVED_FILE;
const std::string VALID = BROKEN_FOLDER + "/" + REGISTRY_VALID_FILE;

// These two are used as whole paths, with no folder put in front. The folder tests compare
// complete reports of PLUGIN_FOLDER and BROKEN_FOLDER, so an extra plugin library in either folder
// would change their expected lists.
const std::string RESIDENT = REGISTRY_RESIDENT;
const std::string RESIDENT_TWIN = REGISTRY_RESIDENT_TWIN;

// Lookups are by exact name, so these must match, letter for letter, the names the libraries were
// built with. GOOD_NAME is registered by the good library, by its namesake in the same folder and
// by the resident twin, which is what makes them collide.
const std::string GOOD_NAME = "Registry Test Selection";
const std::string RESIDENT_NAME = "Registry Test Resident Selection";
const std::string VALID_NAME = "Registry Test Other Selection";

// The part after the last slash. Without a slash rfind gives npos, and npos + 1 wraps to 0, so the
// whole text comes back.
std::string fileName(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Asks the enumeration rather than the lookup, so that a test can check that availablePlugins and
// pluginExists agree.
bool listed(const std::string& name) {
  const std::vector<std::string> names = PluginLister::availablePlugins();
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Every test starts and ends with no library loaded, and reads the registry's own messages.
class PluginListerTest : public ::testing::Test {
 protected:
  // Unloading first drops whatever an earlier test in the process left loaded, before messages are
  // captured; a message about that would otherwise count against this test.
  void SetUp() override {
    PluginLister::unloadPluginLibraries();
    ksn::setErrorStream(&errors);
  }
  // The stream is detached last but before the fixture is destroyed: the registry holds a pointer
  // to the member errors, which dies with the test object.
  void TearDown() override {
    PluginLister::unloadPluginLibraries();
    ksn::setErrorStream(nullptr);
  }
  // Collects what the registry writes during one test. An empty string at the end means that
  // nothing was reported outside a load report.
  std::ostringstream errors;
};

// Follows one plugin all the way: the load report, the lookup by name, and the recorded
// description, whose values must equal what the plugin's own methods and its addInParameter call
// give.
TEST_F(PluginListerTest, GoodPluginIsListedWithItsIdentityParametersAndLibrary) {
  const ksn::PluginLoadReport report = PluginLister::loadPluginLibrary(GOOD);
  EXPECT_EQ(report.plugins, std::vector<std::string>{GOOD_NAME});
  EXPECT_EQ(report.libraries, std::vector<std::string>{GOOD});
  EXPECT_TRUE(report.problems.empty());
  EXPECT_TRUE(PluginLister::pluginExists(GOOD_NAME));
  EXPECT_TRUE(listed(GOOD_NAME));

  const ksn::PluginInfo* info = PluginLister::pluginInformation(GOOD_NAME);
  // ASSERT rather than EXPECT, because the lines below dereference the pointer; a null here has to
  // end the test instead of crashing the program.
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->name, GOOD_NAME);
  EXPECT_EQ(info->group, "Tests");
  EXPECT_EQ(info->category, "Selection");
  EXPECT_EQ(info->author, "registry tests");
  EXPECT_EQ(info->date, "01/02/2024");
  EXPECT_EQ(info->info, "Selects the nodes of high degree.");
  EXPECT_EQ(info->release, "2.3");
  EXPECT_EQ(info->kestrinRelease, "5.0.0");
  EXPECT_EQ(info->icon, ":/kestrin/gui/icons/32/plugin_algorithm.png");
  EXPECT_EQ(info->programmingLanguage, "C++");
  // The library is recorded as the path that was passed to the load, folder included, which is why
  // the bare file name is checked separately.
  EXPECT_EQ(info->library, GOOD);
  EXPECT_EQ(fileName(info->library), "libregistry-good.so");
  EXPECT_TRUE(info->dependencies.empty());

  // The size is asserted before element 0 is taken, since a missing parameter would make that
  // access invalid.
  ASSERT_EQ(info->parameters.size(), 1u);
  const ksn::ParameterDescription& minimum = info->parameters.getParameters()[0];
  EXPECT_EQ(minimum.name, "minimum degree");
  // The type is kept as the text of typeid(...).name(), which depends on the compiler, so the
  // expectation is computed the same way instead of being written out.
  EXPECT_EQ(minimum.type, typeid(unsigned int).name());
  EXPECT_EQ(minimum.defaultValue, "1");
  EXPECT_FALSE(minimum.mandatory);
  EXPECT_EQ(minimum.direction, ksn::IN_PARAM);
  // Only a part is looked for, so the help may carry more text around the sentence the plugin
  // supplied.
  EXPECT_TRUE(contains(minimum.help, "Nodes of at least this degree are selected."));
  EXPECT_EQ(errors.str(), "");
}

// One folder holds three outcomes: a library that loads, one that registers nothing and one whose
// plugin name is already taken. Only the first may appear in plugins and libraries; the other two
// become problems.
TEST_F(PluginListerTest, FolderReportsTheEmptyLibraryAndRefusesTheDuplicateName) {
  const ksn::PluginLoadReport report = PluginLister::loadPluginsFromDirectory(PLUGIN_FOLDER);
  EXPECT_EQ(report.plugins, std::vector<std::string>{GOOD_NAME});
  EXPECT_EQ(report.libraries, std::vector<std::string>{GOOD});
  // The problems are checked by position, the empty library first and the namesake second. The
  // good library also has to be loaded before its namesake, or the wrong one of the two would be
  // refused.
  ASSERT_EQ(report.problems.size(), 2u);

  EXPECT_EQ(report.problems[0].file, NOTHING);
  EXPECT_EQ(report.problems[0].reason, "registers no plugin");

  EXPECT_EQ(report.problems[1].file, SAME_NAME);
  // The name is expected in quotes inside the reason, and the path of the library that holds it
  // must be there too, so that a reader can find both sides of the clash.
  EXPECT_TRUE(contains(report.problems[1].reason, "\"" + GOOD_NAME + "\""))
      << report.problems[1].reason;
  EXPECT_TRUE(contains(report.problems[1].reason, GOOD)) << "names where the name is taken";

  // The first one stays.
  const ksn::PluginInfo* info = PluginLister::pluginInformation(GOOD_NAME);
  ASSERT_NE(info, nullptr);
  // The author tells which library answered: a refused namesake must not overwrite the description
  // recorded under the shared name.
  EXPECT_EQ(info->author, "registry tests");
  EXPECT_EQ(info->library, GOOD);
  EXPECT_EQ(errors.str(), "") << "problems of a load go into its report";
}

// A failure in one file must not end the walk through the folder. Both broken files come before
// the valid one, so the valid plugin shows up only if loading went on after two failures.
TEST_F(PluginListerTest, BrokenLibrariesAreReportedWhileTheOthersStillLoad) {
  const ksn::PluginLoadReport report = PluginLister::loadPluginsFromDirectory(BROKEN_FOLDER);
  ASSERT_EQ(report.problems.size(), 2u);
  EXPECT_EQ(report.problems[0].file, CORRUPT);
  EXPECT_FALSE(report.problems[0].reason.empty());
  // The fallback text would mean that the loader's message was lost, so it is ruled out by name;
  // the message itself is left open because its wording belongs to the loader.
  EXPECT_NE(report.problems[0].reason, "unknown loader error");
  EXPECT_EQ(report.problems[1].file, UNRESOLVED);
  EXPECT_TRUE(contains(report.problems[1].reason, "registryTestsSymbolNobodyDefines"))
      << report.problems[1].reason;

  // Sorted after both broken files, and loaded all the same.
  EXPECT_EQ(report.plugins, std::vector<std::string>{VALID_NAME});
  EXPECT_EQ(report.libraries, std::vector<std::string>{VALID});
  EXPECT_TRUE(PluginLister::pluginExists(VALID_NAME));
}

// The same unresolved library as in the folder test, but loaded alone: the single-file route has
// to fill the report in the same way, with one problem and neither a plugin nor a library.
TEST_F(PluginListerTest, OneUnloadableFileIsReportedWithTheLoadersReason) {
  const ksn::PluginLoadReport report = PluginLister::loadPluginLibrary(UNRESOLVED);
  EXPECT_TRUE(report.plugins.empty());
  EXPECT_TRUE(report.libraries.empty());
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_EQ(report.problems[0].file, UNRESOLVED);
  EXPECT_TRUE(contains(report.problems[0].reason, "undefined symbol")) << report.problems[0].reason;
}

TEST_F(PluginListerTest, MissingFolderIsReported) {
  const std::string missing = PLUGIN_FOLDER + "/no-such-folder";
  const ksn::PluginLoadReport report = PluginLister::loadPluginsFromDirectory(missing);
  EXPECT_TRUE(report.plugins.empty());
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_EQ(report.problems[0].file, missing);
  // With a start position of 0, rfind can match only at index 0, so the result 0 means that the
  // reason begins with these words; any other text gives npos.
  EXPECT_EQ(report.problems[0].reason.rfind("cannot read folder", 0), 0u)
      << report.problems[0].reason;
}

TEST_F(PluginListerTest, MissingFileIsReported) {
  const std::string missing = PLUGIN_FOLDER + "/libregistry-absent.so";
  const ksn::PluginLoadReport report = PluginLister::loadPluginLibrary(missing);
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_EQ(report.problems[0].file, missing);
  EXPECT_FALSE(report.problems[0].reason.empty());
}

// The caller owns each object it gets, hence the unique_ptr around both. A null context is
// accepted here because this plugin's constructor only declares a parameter and run is never
// called.
TEST_F(PluginListerTest, GetPluginObjectMakesADistinctObjectForEachCall) {
  PluginLister::loadPluginLibrary(GOOD);
  std::unique_ptr<ksn::Plugin> first(PluginLister::getPluginObject(GOOD_NAME, nullptr));
  std::unique_ptr<ksn::Plugin> second(PluginLister::getPluginObject(GOOD_NAME, nullptr));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(first->name(), GOOD_NAME);
  // Differs from the registered name only in its capitals, so a lookup that ignored case would
  // fail this check. An unknown name answers null instead of throwing.
  EXPECT_EQ(PluginLister::getPluginObject("registry test selection", nullptr), nullptr);
  EXPECT_EQ(PluginLister::getPluginObject("No Such Plugin", nullptr), nullptr);
}

// Passes a graph and its data through the context into the plugin and runs it. The expected
// selection follows from the degrees: hub has two edges, the leaves one each and alone none, so
// with a minimum of 2 only hub is selected.
TEST_F(PluginListerTest, PluginObjectRunsOnTheGraphOfItsContext) {
  PluginLister::loadPluginLibrary(GOOD);
  std::unique_ptr<ksn::Graph> graph(ksn::newGraph());
  const ksn::node hub = graph->createNode();
  const ksn::node leaf1 = graph->createNode();
  const ksn::node leaf2 = graph->createNode();
  const ksn::node alone = graph->createNode();
  // One edge leaves hub and the other enters it, so hub reaches 2 only if the degree counts both
  // directions.
  graph->createEdge(hub, leaf1);
  graph->createEdge(leaf2, hub);
  auto* selection = new ksn::BooleanProperty(graph.get(), "selection");
  ksn::DataSet data;
  data.set("result", selection);
  // The u suffix matters: the plugin reads this entry into an unsigned int, so it is stored with
  // that same type.
  data.set("minimum degree", 2u);
  ksn::AlgorithmContext context(graph.get(), &data);

  // Declared after graph, data and context, so it is destroyed before them; the plugin points into
  // all three while it lives.
  std::unique_ptr<ksn::Plugin> plugin(PluginLister::getPluginObject(GOOD_NAME, &context));
  auto* algorithm = dynamic_cast<ksn::BooleanAlgorithm*>(plugin.get());
  ASSERT_NE(algorithm, nullptr) << "the plugin's classes are the host's own";
  // Both members must already be filled from the context before run, because the plugin's run
  // gives up when either of them is null.
  EXPECT_EQ(algorithm->graph, graph.get());
  EXPECT_EQ(algorithm->result, selection);
  ASSERT_TRUE(algorithm->run());
  EXPECT_TRUE(selection->getNodeValue(hub));
  EXPECT_FALSE(selection->getNodeValue(leaf1));
  EXPECT_FALSE(selection->getNodeValue(leaf2));
  EXPECT_FALSE(selection->getNodeValue(alone));
}

// Two separate loads are undone by one call to unloadPluginLibraries. Afterwards the four ways of
// asking for a plugin must all deny it: existence, enumeration, description and creation.
TEST_F(PluginListerTest, UnloadForgetsTheLibrariesPluginsAndALaterLoadFindsThemAgain) {
  PluginLister::loadPluginLibrary(GOOD);
  PluginLister::loadPluginsFromDirectory(BROKEN_FOLDER);
  // Without these two checks the denials below would also hold if the loads had failed.
  ASSERT_TRUE(PluginLister::pluginExists(GOOD_NAME));
  ASSERT_TRUE(PluginLister::pluginExists(VALID_NAME));

  PluginLister::unloadPluginLibraries();
  for (const std::string& name : {GOOD_NAME, VALID_NAME}) {
    EXPECT_FALSE(PluginLister::pluginExists(name));
    EXPECT_FALSE(listed(name));
    EXPECT_EQ(PluginLister::pluginInformation(name), nullptr);
    EXPECT_EQ(PluginLister::getPluginObject(name, nullptr), nullptr);
  }

  // The library really left the process: loading it again runs its registration again.
  const ksn::PluginLoadReport again = PluginLister::loadPluginLibrary(GOOD);
  EXPECT_EQ(again.plugins, std::vector<std::string>{GOOD_NAME});
  EXPECT_TRUE(again.problems.empty());
}

// --- Libraries the loader keeps mapped ------------------------------------------------------

TEST_F(PluginListerTest, ResidentLibraryIsForgottenByUnloadingAndFoundByTheNextLoad) {
  // This library stays mapped after unloading, so the registry must remember what it registered.
  // The first load has to succeed, or the second would only be testing a first registration.
  ASSERT_EQ(PluginLister::loadPluginLibrary(RESIDENT).plugins,
            std::vector<std::string>{RESIDENT_NAME});
  PluginLister::unloadPluginLibraries();
  EXPECT_FALSE(PluginLister::pluginExists(RESIDENT_NAME));

  // Its static initialisation does not run again; the registry brings the plugin back.
  const ksn::PluginLoadReport again = PluginLister::loadPluginLibrary(RESIDENT);
  EXPECT_EQ(again.plugins, std::vector<std::string>{RESIDENT_NAME});
  EXPECT_EQ(again.libraries, std::vector<std::string>{RESIDENT});
  EXPECT_TRUE(again.problems.empty());
  const ksn::PluginInfo* info = PluginLister::pluginInformation(RESIDENT_NAME);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->library, RESIDENT);
  // The description has to come back complete, with its parameter, and not just the name.
  EXPECT_EQ(info->parameters.size(), 1u);
  std::unique_ptr<ksn::Plugin> plugin(PluginLister::getPluginObject(RESIDENT_NAME, nullptr));
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->name(), RESIDENT_NAME);
}

// A refusal is not remembered for good. The twin is refused while the good library holds the name,
// accepted once unloading has freed it, and refused again after the good library returned, so each
// load has to judge the name afresh.
TEST_F(PluginListerTest, ResidentLibraryRefusedForItsNameIsAcceptedOnceTheNameIsFree) {
  PluginLister::loadPluginLibrary(GOOD);
  const ksn::PluginLoadReport refused = PluginLister::loadPluginLibrary(RESIDENT_TWIN);
  EXPECT_TRUE(refused.plugins.empty());
  ASSERT_EQ(refused.problems.size(), 1u);
  EXPECT_TRUE(contains(refused.problems[0].reason, "\"" + GOOD_NAME + "\""));

  PluginLister::unloadPluginLibraries();
  const ksn::PluginLoadReport accepted = PluginLister::loadPluginLibrary(RESIDENT_TWIN);
  EXPECT_EQ(accepted.plugins, std::vector<std::string>{GOOD_NAME});
  EXPECT_TRUE(accepted.problems.empty());
  const ksn::PluginInfo* info = PluginLister::pluginInformation(GOOD_NAME);
  ASSERT_NE(info, nullptr);
  // The twin was built with an author of its own, which shows that the description is now the
  // twin's and not a leftover of the good library's.
  EXPECT_EQ(info->author, "the resident twin");
  EXPECT_EQ(info->library, RESIDENT_TWIN);

  // And once more refused while the good one holds the name again.
  PluginLister::unloadPluginLibraries();
  PluginLister::loadPluginLibrary(GOOD);
  EXPECT_EQ(PluginLister::loadPluginLibrary(RESIDENT_TWIN).problems.size(), 1u);
  // The pointer is used without a check, relying on the load of the good library just above having
  // registered the name.
  EXPECT_EQ(PluginLister::pluginInformation(GOOD_NAME)->library, GOOD);
}

// --- Plugins registered outside a load (linked into the program) ------------------------------

class LinkedPlugin : public ksn::BooleanAlgorithm {
 public:
  // The name is an argument, so that one class can stand for a plugin with a free name as well as
  // for one whose name is taken.
  explicit LinkedPlugin(const ksn::PluginContext* context, std::string pluginName)
      : ksn::BooleanAlgorithm(context), pluginName(std::move(pluginName)) {}
  std::string name() const override { return pluginName; }
  std::string group() const override { return "Tests"; }
  std::string author() const override { return "registry tests"; }
  std::string date() const override { return "today"; }
  std::string info() const override { return "linked into the test program"; }
  std::string release() const override { return "1.0"; }
  std::string kestrinRelease() const override { return "5.0.0"; }
  // Succeeds without touching graph or result: these tests are about registration and never run
  // the object.
  bool run() override { return true; }

 private:
  std::string pluginName;
};

// Makes what its function says; lives for the whole process, as a linked plugin's factory does.
class FunctionFactory : public ksn::FactoryInterface {
 public:
  // The parameter hides the member of the same name; the initialiser moves from the parameter into
  // the member.
  explicit FunctionFactory(std::function<ksn::Plugin*(ksn::PluginContext*)> make)
      : make(std::move(make)) {}
  ksn::Plugin* createPluginObject(ksn::PluginContext* context) override { return make(context); }

 private:
  std::function<ksn::Plugin*(ksn::PluginContext*)> make;
};

// The lambda copies the name, since the factory may be asked for objects long after the caller's
// string is gone. The caller receives the factory and decides how long it lives.
FunctionFactory* linkedFactory(const std::string& name) {
  return new FunctionFactory([name](ksn::PluginContext* c) { return new LinkedPlugin(c, name); });
}

const std::string LINKED_NAME = "Registry Test Linked";

// Registers the linked plugin once per process, however often the tests run.
void registerLinkedPluginOnce() {
  // A local static runs its initialiser on the first call only. A second registration would be
  // refused as a duplicate and write a line to the error stream, upsetting tests that compare it
  // exactly. The factory is never deleted, so the registry's pointer to it stays valid.
  static FunctionFactory* const factory = [] {
    FunctionFactory* f = linkedFactory(LINKED_NAME);
    PluginLister::registerPlugin(f);
    return f;
  }();
  (void)factory;
}

// The empty library field marks a plugin that came from no file. Unloading must remove the good
// plugin and leave this one, and neither step may write to the error stream.
TEST_F(PluginListerTest, LinkedPluginHasNoLibraryAndSurvivesUnloading) {
  registerLinkedPluginOnce();
  const ksn::PluginInfo* info = PluginLister::pluginInformation(LINKED_NAME);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->library, "");
  PluginLister::loadPluginLibrary(GOOD);
  PluginLister::unloadPluginLibraries();
  EXPECT_TRUE(PluginLister::pluginExists(LINKED_NAME));
  EXPECT_FALSE(PluginLister::pluginExists(GOOD_NAME));
  EXPECT_EQ(errors.str(), "");
}

// One registration that must be refused. The name becomes the end of the gtest name, so it has to
// be unique and made of letters and digits. The expected line is compared whole, including its
// newline.
struct FaultyRegistrationCase {
  const char* name;
  std::function<ksn::FactoryInterface*()> factory;  // null answer: register a null factory
  std::string expectedLine;
};

// gtest would otherwise print the case's bytes, padding included.
void PrintTo(const FaultyRegistrationCase& c, std::ostream* os) {
  *os << c.name;
}

// Taking the fixture as a base keeps its SetUp and TearDown, so each case starts with no libraries
// loaded and with an empty error string.
class PluginListerFaultyRegistration
    : public PluginListerTest,
      public ::testing::WithParamInterface<FaultyRegistrationCase> {};

// Outside a load, every refusal is one line on the error stream and registerPlugin never throws.
TEST_P(PluginListerFaultyRegistration, IsRefusedWithOneLineOnTheErrorStream) {
  // Both names must be taken before the faulty factory arrives, because two of the cases count on
  // colliding with them. This has to stay silent too, as the error text is compared in full
  // afterwards.
  registerLinkedPluginOnce();
  PluginLister::loadPluginLibrary(GOOD);
  const std::vector<std::string> before = PluginLister::availablePlugins();
  // Kept for the rest of the process: the registry may hold on to what it was given.
  static std::vector<std::unique_ptr<ksn::FactoryInterface>> keep;
  // An empty std::function tests false, which is how the NullFactory case gets a null pointer
  // without calling anything.
  ksn::FactoryInterface* factory = GetParam().factory ? GetParam().factory() : nullptr;
  // Ownership moves to the static list before the registration, so the factory is held however
  // registerPlugin ends.
  if (factory != nullptr) keep.emplace_back(factory);
  EXPECT_NO_THROW(PluginLister::registerPlugin(factory));
  EXPECT_EQ(errors.str(), GetParam().expectedLine);
  // The whole list is compared, order included: a refused registration may neither add an entry
  // nor disturb the ones already there.
  EXPECT_EQ(PluginLister::availablePlugins(), before);
}

// The factories are made inside lambdas, so building this table registers nothing and allocates no
// factory until a case runs.
const FaultyRegistrationCase faultyCases[] = {
    {"NullFactory", nullptr, "kestrin: plugin: registers a null factory\n"},
    {"FactoryMakesNoObject",
     [] { return new FunctionFactory([](ksn::PluginContext*) { return nullptr; }); },
     "kestrin: plugin: its factory made no plugin object\n"},
    {"ConstructorThrows",
     [] {
       // The return type is spelled out because a lambda that only throws would be deduced as void
       // and would not fit a function returning a Plugin pointer.
       return new FunctionFactory(
           [](ksn::PluginContext*) -> ksn::Plugin* { throw std::runtime_error("no memory left"); });
     },
     "kestrin: plugin: registration failed: no memory left\n"},
    {"ConstructorThrowsSomethingElse",
     [] { return new FunctionFactory([](ksn::PluginContext*) -> ksn::Plugin* { throw 42; }); },
     "kestrin: plugin: registration failed with an unknown exception\n"},
    {"NameOfALinkedPlugin", [] { return linkedFactory(LINKED_NAME); },
     "kestrin: plugin: plugin \"Registry Test Linked\" is refused: the name is already taken\n"},
    {"NameOfALoadedPlugin", [] { return linkedFactory(GOOD_NAME); },
     "kestrin: plugin: plugin \"Registry Test Selection\" is refused: the name is already taken "
     "by " +
         GOOD + "\n"},
};

// The last argument names a case after its name field instead of its index, giving for example a
// test that ends in /NullFactory.
INSTANTIATE_TEST_SUITE_P(PluginLister, PluginListerFaultyRegistration,
                         ::testing::ValuesIn(faultyCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
