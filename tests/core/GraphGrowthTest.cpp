// Growth of the graph's storage, seen through the number of heap allocations: a run of appends
// must reallocate each array only a logarithmic number of times (amortised O(1) per append), not
// at every call. Counting allocations instead of timing keeps the test exact on any machine.
#include <dlfcn.h>

#include <cstddef>
#include <memory>
#include <new>

#include <gtest/gtest.h>

#include <kestrin/Graph.h>

namespace {
bool counting = false;
std::size_t allocations = 0;

// The definition that these replace (the C++ runtime's, or a checker's such as valgrind's), so
// that every block is allocated and released by the same allocator whoever calls it.
template <typename Function>
Function next(const char* symbol) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, symbol));
}
using New = void* (*)(std::size_t);
using Delete = void (*)(void*);
using SizedDelete = void (*)(void*, std::size_t);
}  // namespace

// The whole test program allocates through these; only the measured windows count.
void* operator new(std::size_t size) {
  static const New real = next<New>("_Znwm");
  if (counting) ++allocations;
  return real(size);
}
void* operator new[](std::size_t size) {
  static const New real = next<New>("_Znam");
  if (counting) ++allocations;
  return real(size);
}
void operator delete(void* p) noexcept {
  static const Delete real = next<Delete>("_ZdlPv");
  real(p);
}
void operator delete[](void* p) noexcept {
  static const Delete real = next<Delete>("_ZdaPv");
  real(p);
}
void operator delete(void* p, std::size_t size) noexcept {
  static const SizedDelete real = next<SizedDelete>("_ZdlPvm");
  real(p, size);
}
void operator delete[](void* p, std::size_t size) noexcept {
  static const SizedDelete real = next<SizedDelete>("_ZdaPvm");
  real(p, size);
}

namespace {

constexpr unsigned int APPENDS = 20000;
// A handful of arrays each doubling from 1 to APPENDS need about 6 x 15 allocations; one
// allocation per append per array would be tens of thousands.
constexpr std::size_t LOGARITHMIC_BUDGET = 400;

template <typename F>
std::size_t countAllocations(F&& work) {
  allocations = 0;
  counting = true;
  work();
  counting = false;
  return allocations;
}

// Whether allocations reach the counter at all (a checker could take operator new over). A
// direct call, since a new-expression paired with its delete may be optimised away.
bool allocationsAreObservable() {
  return countAllocations([] { ::operator delete(::operator new(16)); }) == 1;
}

#define SKIP_UNLESS_OBSERVABLE() \
  if (!allocationsAreObservable()) GTEST_SKIP() << "operator new is not ours here"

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
