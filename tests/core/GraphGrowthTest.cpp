// Growth of the graph's storage, seen through the number of heap allocations: a run of appends
// must reallocate each array only a logarithmic number of times (amortised O(1) per append), not
// at every call. Counting allocations instead of timing keeps the test exact on any machine.
#include <cstdlib>
#include <memory>
#include <new>

#include <gtest/gtest.h>

#include <kestrin/Graph.h>

namespace {
bool counting = false;
std::size_t allocations = 0;

void* allocate(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
}  // namespace

// The whole test program allocates through these; only the measured windows count.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr unsigned int kAppends = 20000;
// A handful of arrays each doubling from 1 to kAppends need about 6 x 15 allocations; one
// allocation per append per array would be tens of thousands.
constexpr std::size_t kLogarithmicBudget = 400;

template <typename F>
std::size_t countAllocations(F&& work) {
  allocations = 0;
  counting = true;
  work();
  counting = false;
  return allocations;
}

TEST(GraphGrowth, CreatingNodesReallocatesLogarithmicallyOften) {
  std::unique_ptr<ksn::Graph> graph(ksn::newGraph());
  const std::size_t n = countAllocations([&] {
    for (unsigned int k = 0; k < kAppends; ++k) graph->createNode();
  });
  EXPECT_LT(n, kLogarithmicBudget);
  EXPECT_EQ(graph->nodeCount(), kAppends);
}

TEST(GraphGrowth, CreatingEdgesBetweenTwoNodesReallocatesLogarithmicallyOften) {
  std::unique_ptr<ksn::Graph> graph(ksn::newGraph());
  const ksn::node a = graph->createNode();
  const ksn::node b = graph->createNode();
  const std::size_t n = countAllocations([&] {
    for (unsigned int k = 0; k < kAppends; ++k) graph->createEdge(a, b);
  });
  EXPECT_LT(n, kLogarithmicBudget);
  EXPECT_EQ(graph->degreeOf(a), kAppends);
}

TEST(GraphGrowth, SelfLoopsReallocateLogarithmicallyOften) {
  std::unique_ptr<ksn::Graph> graph(ksn::newGraph());
  const ksn::node a = graph->createNode();
  const std::size_t n = countAllocations([&] {
    for (unsigned int k = 0; k < kAppends; ++k) graph->createEdge(a, a);
  });
  EXPECT_LT(n, kLogarithmicBudget);
  EXPECT_EQ(graph->degreeOf(a), 2 * kAppends);
}

TEST(GraphGrowth, ReconnectingEdgesOntoOneNodeReallocatesLogarithmicallyOften) {
  std::unique_ptr<ksn::Graph> graph(ksn::newGraph());
  const ksn::node hub = graph->createNode();
  const ksn::node a = graph->createNode();
  const ksn::node b = graph->createNode();
  graph->reserveEdges(kAppends);
  for (unsigned int k = 0; k < kAppends; ++k) graph->createEdge(a, b);
  const std::size_t n = countAllocations([&] {
    for (unsigned int k = 0; k < kAppends; ++k) graph->reconnectEdge(ksn::edge(k), hub, hub);
  });
  EXPECT_LT(n, kLogarithmicBudget);
  EXPECT_EQ(graph->degreeOf(hub), 2 * kAppends);
  EXPECT_EQ(graph->degreeOf(a), 0u);
}

}  // namespace
