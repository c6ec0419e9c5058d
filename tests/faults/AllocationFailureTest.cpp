// Every allocation of a plugin run, and of the registry's load of the plugin folder, is made to
// fail in turn. Each time the std::bad_alloc must reach the caller, the user's graph and weights
// must be as they were, the result may hold only part of the answer, nothing may leak, and the
// next run, with memory to spare, must give the full answer again.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <kestrin/BooleanAlgorithm.h>
#include <kestrin/BooleanProperty.h>
#include <kestrin/DataSet.h>
#include <kestrin/DoubleProperty.h>
#include <kestrin/ForEach.h>
#include <kestrin/Graph.h>
#include <kestrin/PluginContext.h>
#include <kestrin/PluginLister.h>

#include "AllocationControl.h"
#include "PluginFolderEnvironment.h"
#include "PluginRun.h"

namespace {

namespace faults = kestrin::test::allocations;

const std::string PLUGIN = "Minimum Cut";

// Two triangles {0,1,2} and {3,4,5}, one with a parallel edge, the other with a self-loop, held
// together by edges 8 and 9: the only lightest cut (weight 1.5).
const std::vector<std::pair<unsigned, unsigned>> ENDS{{0, 1}, {0, 1}, {1, 2}, {2, 0}, {3, 4},
                                                      {4, 5}, {5, 3}, {4, 4}, {2, 3}, {1, 4}};
const std::vector<double> WEIGHTS{3, 1, 2, 2, 2, 3, 2, 5, 1, 0.5};
const std::vector<bool> CUT{false, false, false, false, false, false, false, false, true, true};

struct UserGraph {
  UserGraph() {
    for (int i = 0; i < 6; ++i) nodes.push_back(graph->createNode());
    for (const auto& [u, v] : ENDS) edges.push_back(graph->createEdge(nodes[u], nodes[v]));
    weight = new ksn::DoubleProperty(graph.get(), "weight");
    for (std::size_t i = 0; i < edges.size(); ++i) weight->setEdgeValue(edges[i], WEIGHTS[i]);
    result = new ksn::BooleanProperty(graph.get(), "result");
    parameters.set("metric", weight);
    parameters.set("result", result);
  }

  // What the user can see of the graph: iteration orders, ends, weights, attached properties.
  std::vector<unsigned> snapshot() const {
    std::vector<unsigned> seen;
    ksn::node n;
    ksnForEach(n, graph->nodeIterator()) seen.push_back(n.id);
    ksn::edge e;
    ksnForEach(e, graph->edgeIterator()) {
      seen.push_back(e.id);
      seen.push_back(graph->edgeSource(e).id);
      seen.push_back(graph->edgeTarget(e).id);
    }
    for (const ksn::edge edge : edges)
      seen.push_back(static_cast<unsigned>(weight->getEdgeValue(edge) * 2));
    seen.push_back(static_cast<unsigned>(graph->properties().size()));
    return seen;
  }

  std::vector<bool> selection() const {
    std::vector<bool> selected;
    for (const ksn::edge e : edges) selected.push_back(result->getEdgeValue(e));
    return selected;
  }

  std::unique_ptr<ksn::Graph> graph{ksn::newGraph()};
  std::vector<ksn::node> nodes;
  std::vector<ksn::edge> edges;
  ksn::DoubleProperty* weight;
  ksn::BooleanProperty* result;
  ksn::DataSet parameters;
};

// What a host does for one answer: an object from the registry, check, run, delete.
bool runThroughHost(UserGraph& user) {
  ksn::AlgorithmContext context(user.graph.get(), &user.parameters);
  const std::unique_ptr<ksn::BooleanAlgorithm> algorithm =
      kestrin::test::makeSelectionPlugin(PLUGIN, &context);
  if (algorithm == nullptr) return false;
  std::string message;
  return algorithm->check(message) && algorithm->run();
}

const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new kestrin::test::PluginFolderEnvironment(
        KESTRIN_PLUGIN_FOLDER, {PLUGIN}, [](const ksn::PluginLoadReport&) {}));

TEST(AllocationFailure, EveryFailurePointOfAPluginRun) {
  UserGraph user;
  const std::vector<unsigned> before = user.snapshot();
  // A first run fills the free lists of pooled objects, so that later runs allocate the same.
  ASSERT_TRUE(runThroughHost(user));
  ASSERT_EQ(user.selection(), CUT);

  faults::resetCount();
  ASSERT_TRUE(runThroughHost(user));
  const std::size_t allocations = faults::allocationCount();
  ASSERT_GT(allocations, 0u);

  std::size_t failurePoints = 0;
  for (std::size_t n = 1;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
    user.result->setAllEdgeValue(false);
    const long liveBefore = faults::liveBlocks();
    faults::arm(n);
    bool completed = false;
    bool sawBadAlloc = false;
    try {
      completed = runThroughHost(user);
    } catch (const std::bad_alloc&) {
      sawBadAlloc = true;
    } catch (...) {
      faults::disarm();
      ADD_FAILURE() << "an exception other than std::bad_alloc";
    }
    const bool failed = faults::hasFailed();
    faults::disarm();
    if (!failed) {
      // Past the last allocation: the run is the ordinary one.
      EXPECT_TRUE(completed);
      EXPECT_EQ(user.selection(), CUT);
      EXPECT_EQ(n, allocations + 1) << "a run made another number of allocations than the first";
      break;
    }
    ++failurePoints;
    EXPECT_TRUE(sawBadAlloc) << "the failed allocation did not reach the caller";
    EXPECT_EQ(faults::liveBlocks(), liveBefore) << "blocks leaked";
    EXPECT_EQ(user.snapshot(), before) << "the user's graph or weights changed";
    const std::vector<bool> partial = user.selection();
    for (std::size_t i = 0; i < partial.size(); ++i)
      EXPECT_TRUE(!partial[i] || CUT[i]) << "edge " << i << " is true but not in the cut";

    // Nothing is left broken: with memory again, the same objects give the full answer.
    ASSERT_TRUE(runThroughHost(user));
    EXPECT_EQ(user.selection(), CUT);
    if (::testing::Test::HasFailure()) break;
  }
  RecordProperty("failure_points", static_cast<int>(failurePoints));
  std::cout << "[          ] plugin run: " << failurePoints << " failure points swept\n";
  EXPECT_EQ(failurePoints, allocations);
}

// The load of the plugin folder: the folder scan, the load report and the registry's own records.
// Allocations inside the loader (dlopen and dlclose, and so the plugin's registration, which runs
// during dlopen) never fail: see FailingAllocator.cpp.
TEST(AllocationFailure, EveryFailurePointOfTheFolderLoad) {
  ksn::PluginLister::unloadPluginLibraries();
  ASSERT_FALSE(ksn::PluginLister::pluginExists(PLUGIN));
  // Every plugin of the folder, as a load without failures registers them.
  std::vector<std::string> plugins;
  {
    const ksn::PluginLoadReport warmUp =
        ksn::PluginLister::loadPluginsFromDirectory(KESTRIN_PLUGIN_FOLDER);
    ASSERT_TRUE(warmUp.problems.empty());
    plugins = warmUp.plugins;
  }
  ksn::PluginLister::unloadPluginLibraries();

  std::size_t failurePoints = 0;
  for (std::size_t n = 1;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
    const long liveBefore = faults::liveBlocks();
    faults::arm(n);
    bool sawBadAlloc = false;
    try {
      const ksn::PluginLoadReport report =
          ksn::PluginLister::loadPluginsFromDirectory(KESTRIN_PLUGIN_FOLDER);
      (void)report;
    } catch (const std::bad_alloc&) {
      sawBadAlloc = true;
    } catch (...) {
      ADD_FAILURE() << "an exception other than std::bad_alloc";
    }
    const bool failed = faults::hasFailed();
    faults::disarm();
    if (failed) {
      ++failurePoints;
      EXPECT_TRUE(sawBadAlloc) << "the failed allocation did not reach the caller";
    }

    // Whatever got registered goes again, and then the folder must load as if nothing happened.
    ksn::PluginLister::unloadPluginLibraries();
    EXPECT_FALSE(ksn::PluginLister::pluginExists(PLUGIN));
    EXPECT_EQ(faults::liveBlocks(), liveBefore) << "blocks leaked";
    const ksn::PluginLoadReport again =
        ksn::PluginLister::loadPluginsFromDirectory(KESTRIN_PLUGIN_FOLDER);
    EXPECT_TRUE(again.problems.empty())
        << again.problems.front().file << ": " << again.problems.front().reason;
    EXPECT_EQ(again.plugins, plugins);
    ksn::PluginLister::unloadPluginLibraries();
    if (!failed || ::testing::Test::HasFailure()) break;
  }
  std::cout << "[          ] folder load: " << failurePoints << " failure points swept\n";
  EXPECT_GT(failurePoints, 0u);
  // The environment's tear-down expects the folder loaded.
  ksn::PluginLister::loadPluginsFromDirectory(KESTRIN_PLUGIN_FOLDER);
}

}  // namespace
