// Graphs deep enough that any recursion over nodes would overflow the stack: connectivity on a
// path of two million nodes (a recursive search needs tens of megabytes of stack, far beyond the
// usual 8 MiB), and the Minimum Cut plugin, whose copy and phases are quadratic on a path, on a
// few thousand nodes run in a thread with a 64 KiB stack: plenty for the plugin in either build,
// while a depth-first search that recurses once per node overflows it on 3,000 nodes (its frames
// take some 50 bytes even when optimised).
#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <kestrin/BooleanAlgorithm.h>
#include <kestrin/BooleanProperty.h>
#include <kestrin/ConnectedTest.h>
#include <kestrin/DataSet.h>
#include <kestrin/DoubleProperty.h>
#include <kestrin/Graph.h>
#include <kestrin/PluginContext.h>
#include <kestrin/PluginLister.h>

#include "FuzzChecks.h"
#include "PluginRun.h"

namespace {

struct Path {
  explicit Path(unsigned nodeCount) {
    graph->reserveNodes(nodeCount);
    graph->reserveEdges(nodeCount - 1);
    for (unsigned i = 0; i < nodeCount; ++i) nodes.push_back(graph->createNode());
    for (unsigned i = 0; i + 1 < nodeCount; ++i)
      edges.push_back(graph->createEdge(nodes[i], nodes[i + 1]));
  }
  std::unique_ptr<ksn::Graph> graph{ksn::newGraph()};
  std::vector<ksn::node> nodes;
  std::vector<ksn::edge> edges;
};

// Runs work on a thread with a stack of stackBytes; answers whether it could start one.
bool runWithStack(std::size_t stackBytes, const std::function<void()>& work) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_attr_setstacksize(&attributes, stackBytes);
  pthread_t thread;
  auto* task = new std::function<void()>(work);
  const int started = pthread_create(
      &thread, &attributes,
      [](void* argument) -> void* {
        std::unique_ptr<std::function<void()>> own(static_cast<std::function<void()>*>(argument));
        (*own)();
        return nullptr;
      },
      task);
  pthread_attr_destroy(&attributes);
  if (started != 0) {
    delete task;
    return false;
  }
  pthread_join(thread, nullptr);
  return true;
}

TEST(DeepGraph, ConnectivityOfATwoMillionNodePath) {
  Path path(2000000);
  EXPECT_TRUE(ksn::ConnectedTest::isConnected(path.graph.get()));
  path.graph->removeEdge(path.edges[1000000]);
  EXPECT_FALSE(ksn::ConnectedTest::isConnected(path.graph.get()));
  EXPECT_EQ(ksn::ConnectedTest::numberOfConnectedComponents(path.graph.get()), 2u);
  const std::vector<unsigned> component = ksn::ConnectedTest::componentOf(path.graph.get());
  EXPECT_EQ(component[path.nodes.front().id], 0u);
  EXPECT_EQ(component[path.nodes.back().id], 1u);
}

TEST(DeepGraph, MinimumCutOfALongPathOnASmallStack) {
  ASSERT_EQ(kestrin::fuzz::loadPluginFolderOnce(KESTRIN_PLUGIN_FOLDER), "");
  const unsigned nodeCount = 3000;
  Path path(nodeCount);
  auto* weight = new ksn::DoubleProperty(path.graph.get(), "weight");
  auto* result = new ksn::BooleanProperty(path.graph.get(), "result");
  // Every edge weighs 2 or more but one, far from both ends: the only lightest cut.
  const std::size_t lightest = 1867;
  for (std::size_t i = 0; i < path.edges.size(); ++i)
    weight->setEdgeValue(path.edges[i], i == lightest ? 1.0 : 2.0 + static_cast<double>(i % 7));

  bool ran = false;
  ASSERT_TRUE(runWithStack(64 * 1024, [&] {
    ksn::DataSet parameters;
    parameters.set("metric", weight);
    parameters.set("result", result);
    ksn::AlgorithmContext context(path.graph.get(), &parameters);
    const std::unique_ptr<ksn::BooleanAlgorithm> algorithm =
        kestrin::test::makeSelectionPlugin("Minimum Cut", &context);
    ran = algorithm != nullptr && algorithm->run();
  }));
  ASSERT_TRUE(ran);
  for (std::size_t i = 0; i < path.edges.size(); ++i)
    ASSERT_EQ(result->getEdgeValue(path.edges[i]), i == lightest) << "edge " << i;
}

}  // namespace
