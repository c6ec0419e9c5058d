// The graph's costs on a random multigraph of 100,000 nodes and 1,000,000 edges (mean degree 20).
// Every benchmark reports items per second: edges (or nodes) handled, so that the figures compare
// with the documented O(1) per step and O(degree) per node removal.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include <kestrin/DoubleProperty.h>
#include <kestrin/ForEach.h>
#include <kestrin/Graph.h>

namespace {

using ksn::edge;
using ksn::node;

constexpr unsigned int NODES = 100'000;
constexpr unsigned int EDGES = 1'000'000;

// The same random ends for every benchmark and every run.
const std::vector<std::pair<unsigned int, unsigned int>>& randomEnds() {
  static const auto ends = [] {
    std::mt19937 random(20240101);
    std::uniform_int_distribution<unsigned int> anyNode(0, NODES - 1);
    std::vector<std::pair<unsigned int, unsigned int>> out(EDGES);
    for (auto& e : out) e = {anyNode(random), anyNode(random)};
    return out;
  }();
  return ends;
}

std::unique_ptr<ksn::Graph> randomGraph() {
  std::unique_ptr<ksn::Graph> graph(ksn::newGraph());
  graph->reserveNodes(NODES);
  graph->reserveEdges(EDGES);
  for (unsigned int k = 0; k < NODES; ++k) graph->createNode();
  for (const auto& [s, t] : randomEnds()) graph->createEdge(node(s), node(t));
  return graph;
}

// Walks the edges of every node once: 2,000,000 edge visits (each edge from both ends).
void BM_IncidentEdgesOfAllNodes(benchmark::State& state) {
  const std::unique_ptr<ksn::Graph> graph = randomGraph();
  std::uint64_t visits = 0;
  for (auto _ : state) {
    std::uint64_t sum = 0;
    node n;
    ksnForEach(n, graph->nodeIterator()) {
      edge e;
      ksnForEach(e, graph->incidentEdgeIterator(n)) sum += e.id;
    }
    benchmark::DoNotOptimize(sum);
    visits += 2ull * EDGES;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(visits));
}
BENCHMARK(BM_IncidentEdgesOfAllNodes)->Unit(benchmark::kMillisecond);

// The minimum cut's inner loop: every node's edges with what it reads of each. range(0) picks
// what is read: 0 the other end, 1 the weight, 2 both. Edge ids at a node are random, so each
// read is a random access into an array of 1,000,000 entries.
void BM_IncidentEdgesReading(benchmark::State& state) {
  const std::unique_ptr<ksn::Graph> graph = randomGraph();
  auto* weight = new ksn::DoubleProperty(graph.get(), "weight");
  for (unsigned int k = 0; k < EDGES; ++k) weight->setEdgeValue(edge(k), 1.0 + k % 7);
  const bool readEnd = state.range(0) != 1;
  const bool readWeight = state.range(0) != 0;
  std::uint64_t visits = 0;
  for (auto _ : state) {
    double sum = 0;
    node n;
    ksnForEach(n, graph->nodeIterator()) {
      edge e;
      ksnForEach(e, graph->incidentEdgeIterator(n)) {
        if (readEnd) sum += graph->oppositeEnd(e, n).id;
        if (readWeight) sum += weight->getEdgeValue(e);
      }
    }
    benchmark::DoNotOptimize(sum);
    visits += 2ull * EDGES;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(visits));
}
BENCHMARK(BM_IncidentEdgesReading)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One pass of ksnForEach over the edge sequence.
void BM_ForEachOverAllEdges(benchmark::State& state) {
  const std::unique_ptr<ksn::Graph> graph = randomGraph();
  std::uint64_t visits = 0;
  for (auto _ : state) {
    std::uint64_t sum = 0;
    edge e;
    ksnForEach(e, graph->edgeIterator()) sum += e.id;
    benchmark::DoNotOptimize(sum);
    visits += EDGES;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(visits));
}
BENCHMARK(BM_ForEachOverAllEdges)->Unit(benchmark::kMillisecond);

// Moves random edges to random new ends, one reconnectEdge per iteration, on a graph that keeps
// its size.
void BM_ReconnectEdge(benchmark::State& state) {
  const std::unique_ptr<ksn::Graph> graph = randomGraph();
  const auto& ends = randomEnds();
  std::mt19937 random(7);
  std::uniform_int_distribution<unsigned int> anyEdge(0, EDGES - 1);
  std::vector<unsigned int> order(1 << 20);
  for (auto& k : order) k = anyEdge(random);
  std::size_t step = 0;
  for (auto _ : state) {
    const unsigned int e = order[step & (order.size() - 1)];
    const auto& to = ends[(step * 7919) % EDGES];
    graph->reconnectEdge(edge(e), node(to.second), node(to.first));
    ++step;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(step));
}
BENCHMARK(BM_ReconnectEdge);

// Builds the 1,000,000 edges on 100,000 nodes; the nodes are made outside the timing. With
// range(0) = 1 the edges are reserved first.
void BM_CreateEdge(benchmark::State& state) {
  const auto& ends = randomEnds();
  const bool reserve = state.range(0) != 0;
  std::uint64_t made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<ksn::Graph> graph(ksn::newGraph());
    graph->reserveNodes(NODES);
    for (unsigned int k = 0; k < NODES; ++k) graph->createNode();
    state.ResumeTiming();
    if (reserve) graph->reserveEdges(EDGES);
    for (const auto& [s, t] : ends) graph->createEdge(node(s), node(t));
    made += EDGES;
    state.PauseTiming();
    graph.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(made));
}
BENCHMARK(BM_CreateEdge)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same 1,000,000 edges in one createEdges call, beside BM_CreateEdge.
void BM_CreateEdges(benchmark::State& state) {
  const auto& ends = randomEnds();
  std::uint64_t made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<ksn::Graph> graph(ksn::newGraph());
    graph->reserveNodes(NODES);
    for (unsigned int k = 0; k < NODES; ++k) graph->createNode();
    state.ResumeTiming();
    graph->createEdges(ends.data(), ends.size());
    made += EDGES;
    state.PauseTiming();
    graph.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(made));
}
BENCHMARK(BM_CreateEdges)->Unit(benchmark::kMillisecond);

// Removes 10,000 random nodes (mean degree 20) from a fresh copy of the graph.
void BM_RemoveNode(benchmark::State& state) {
  constexpr unsigned int REMOVED = 10'000;
  std::vector<unsigned int> victims(NODES);
  for (unsigned int k = 0; k < NODES; ++k) victims[k] = k;
  std::shuffle(victims.begin(), victims.end(), std::mt19937(11));
  victims.resize(REMOVED);
  std::uint64_t removed = 0;
  std::uint64_t edgesRemoved = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<ksn::Graph> graph = randomGraph();
    const unsigned int edgesBefore = graph->edgeCount();
    state.ResumeTiming();
    for (const unsigned int v : victims) graph->removeNode(node(v));
    state.PauseTiming();
    removed += REMOVED;
    edgesRemoved += edgesBefore - graph->edgeCount();
    graph.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(removed));
  state.counters["edges_per_node"] =
      benchmark::Counter(static_cast<double>(edgesRemoved) / static_cast<double>(removed));
}
BENCHMARK(BM_RemoveNode)->Unit(benchmark::kMillisecond);

// createNode alone, 100,000 per iteration, without reserving.
void BM_CreateNode(benchmark::State& state) {
  std::uint64_t made = 0;
  for (auto _ : state) {
    std::unique_ptr<ksn::Graph> graph(ksn::newGraph());
    for (unsigned int k = 0; k < NODES; ++k) graph->createNode();
    benchmark::DoNotOptimize(graph->nodeCount());
    made += NODES;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(made));
}
BENCHMARK(BM_CreateNode)->Unit(benchmark::kMillisecond);

}  // namespace
