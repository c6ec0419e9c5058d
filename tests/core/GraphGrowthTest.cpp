// Growth of the graph's storage, seen through the number of heap allocations: a run of appends
// must reallocate each array only a logarithmic number of times (amortised O(1) per append), not
// at every call. Counting allocations instead of timing keeps the test exact on any machine.
#include <cstddef>
#include <memory>
#include <new>

#include <gtest/gtest.h>

#include <kestrin/Graph.h>

#include "AllocationControl.h"

namespace {

constexpr unsigned int APPENDS = 20000;
// A handful of arrays each doubling from 1 to APPENDS need about 6 x 15 allocations; one
// allocation per append per array would be tens of thousands.
constexpr std::size_t LOGARITHMIC_BUDGET = 400;

template <typename F>
std::size_t countAllocations(F&& work) {
  kestrin::test::allocations::resetCount();
  work();
  return kestrin::test::allocations::allocationCount();
}

// A checker such as valgrind could take operator new over.
#define SKIP_UNLESS_OBSERVABLE() \
  if (!kestrin::test::allocations::observable()) GTEST_SKIP() << "operator new is not ours here"

TEST(GraphGrowth, CreatingNodesReallocatesLogarithmicallyOften) {
  SKIP_UNLESS_OBSERVABLE();
  std::unique_ptr<ksn::Graph> graph(ksn::newGraph());
  const std::size_t n = countAllocations([&] {
    for (unsigned int k = 0; k < APPENDS; ++k) graph->createNode();
  });
  EXPECT_LT(n, LOGARITHMIC_BUDGET);
  EXPECT_EQ(graph->nodeCount(), APPENDS);
}

TEST(GraphGrowth, CreatingEdgesBetweenTwoNodesReallocatesLogarithmicallyOften) {
  SKIP_UNLESS_OBSERVABLE();
  std::unique_ptr<ksn::Graph> graph(ksn::newGraph());
  const ksn::node a = graph->createNode();
  const ksn::node b = graph->createNode();
  const std::size_t n = countAllocations([&] {
    for (unsigned int k = 0; k < APPENDS; ++k) graph->createEdge(a, b);
  });
  EXPECT_LT(n, LOGARITHMIC_BUDGET);
  EXPECT_EQ(graph->degreeOf(a), APPENDS);
}

TEST(GraphGrowth, SelfLoopsReallocateLogarithmicallyOften) {
  SKIP_UNLESS_OBSERVABLE();
  std::unique_ptr<ksn::Graph> graph(ksn::newGraph());
  const ksn::node a = graph->createNode();
  const std::size_t n = countAllocations([&] {
    for (unsigned int k = 0; k < APPENDS; ++k) graph->createEdge(a, a);
  });
  EXPECT_LT(n, LOGARITHMIC_BUDGET);
  EXPECT_EQ(graph->degreeOf(a), 2 * APPENDS);
}

TEST(GraphGrowth, ReconnectingEdgesOntoOneNodeReallocatesLogarithmicallyOften) {
  SKIP_UNLESS_OBSERVABLE();
  std::unique_ptr<ksn::Graph> graph(ksn::newGraph());
  const ksn::node hub = graph->createNode();
  const ksn::node a = graph->createNode();
  const ksn::node b = graph->createNode();
  graph->reserveEdges(APPENDS);
  for (unsigned int k = 0; k < APPENDS; ++k) graph->createEdge(a, b);
  const std::size_t n = countAllocations([&] {
    for (unsigned int k = 0; k < APPENDS; ++k) graph->reconnectEdge(ksn::edge(k), hub, hub);
  });
  EXPECT_LT(n, LOGARITHMIC_BUDGET);
  EXPECT_EQ(graph->degreeOf(hub), 2 * APPENDS);
  EXPECT_EQ(graph->degreeOf(a), 0u);
}

}  // namespace
