// The host's own work around a plugin run on 10^6 nodes and 10^7 edges (LargeGraph.h), step by
// step, each as the host library does it:
//
// - HostBuild/0 and /1: the plugin's graph and its weight property, made with one createEdge per
//   edge (as the host did before createEdges) and with createEdges (as it does now).
// - Connectivity: ConnectedTest::isConnected (stops once every node is joined) and
//   numberOfConnectedComponents (the whole pass).
// - CutCheck: the host's independent check of an answer (the edges of node 0).
// - HostRun: a whole runSelectionPlugin with the "Scale Probe" plugin, whose own run costs next
//   to nothing: host_s is everything the host adds around the plugin's own seconds (graph,
//   properties, data set, reading the answer back, freeing).
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <kestrin/ConnectedTest.h>
#include <kestrin/DoubleProperty.h>
#include <kestrin/Graph.h>
#include <kestrin/PluginLister.h>
#include <kestrin/host/CutCheck.h>
#include <kestrin/host/SelectionRun.h>

#include "LargeGraph.h"

namespace {

using kestrin::bench::graphOfTenMillionEdges;
using kestrin::bench::LargeGraph;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::unique_ptr<ksn::Graph> build(const LargeGraph& input, bool bulk) {
  std::unique_ptr<ksn::Graph> graph(ksn::newGraph());
  graph->reserveNodes(input.nodeCount);
  for (std::uint32_t i = 0; i < input.nodeCount; ++i) graph->createNode();
  if (bulk) {
    graph->createEdges(input.edges.data(), input.edges.size());
  } else {
    graph->reserveEdges(static_cast<unsigned int>(input.edges.size()));
    for (const auto& [u, v] : input.edges) graph->createEdge(ksn::node(u), ksn::node(v));
  }
  auto* weight = new ksn::DoubleProperty(graph.get(), "weight");  // owned by the graph
  for (unsigned int i = 0; i < input.edges.size(); ++i)
    weight->setEdgeValue(ksn::edge(i), input.weights[i]);
  return graph;
}

void HostBuild(benchmark::State& state) {
  const LargeGraph& input = graphOfTenMillionEdges();
  double freeing = 0;
  for (auto _ : state) {
    std::unique_ptr<ksn::Graph> graph = build(input, state.range(0) != 0);
    state.PauseTiming();
    const auto start = Clock::now();
    graph.reset();
    freeing += secondsSince(start);
    state.ResumeTiming();
  }
  state.counters["edges_per_s"] = benchmark::Counter(static_cast<double>(input.edges.size()),
                                                     benchmark::Counter::kIsIterationInvariantRate);
  state.counters["free_s"] = freeing / static_cast<double>(state.iterations());
}
BENCHMARK(HostBuild)->ArgName("bulk")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void Connectivity(benchmark::State& state) {
  const std::unique_ptr<ksn::Graph> graph = build(graphOfTenMillionEdges(), true);
  const bool whole = state.range(0) != 0;
  for (auto _ : state) {
    const unsigned int answer = whole ? ksn::ConnectedTest::numberOfConnectedComponents(graph.get())
                                      : ksn::ConnectedTest::isConnected(graph.get());
    if (answer != 1) state.SkipWithError("the generated graph is not connected");
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK(Connectivity)->ArgName("whole")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void CutCheck(benchmark::State& state) {
  const LargeGraph& input = graphOfTenMillionEdges();
  std::vector<bool> selected(input.edges.size());
  for (std::size_t i = 0; i < input.edges.size(); ++i) {
    const auto [u, v] = input.edges[i];
    selected[i] = (u == 0) != (v == 0);
  }
  for (auto _ : state) {
    const kestrin::CutSummary cut =
        kestrin::checkCut(input.nodeCount, input.edges, selected, &input.weights);
    if (!cut.isCut) state.SkipWithError(("not a cut: " + cut.problem).c_str());
    benchmark::DoNotOptimize(cut.weight);
  }
}
BENCHMARK(CutCheck)->Unit(benchmark::kMillisecond);

void HostRun(benchmark::State& state) {
  static const bool loaded = [] {
    ksn::PluginLister::loadPluginsFromDirectory(KESTRIN_PROBE_FOLDER);
    return ksn::PluginLister::pluginExists("Scale Probe");
  }();
  if (!loaded) {
    state.SkipWithError("no Scale Probe plugin in " KESTRIN_PROBE_FOLDER);
    return;
  }
  const LargeGraph& graph = graphOfTenMillionEdges();
  kestrin::SelectionInput input;
  input.nodeCount = graph.nodeCount;
  input.edges = &graph.edges;
  input.attributes.push_back(kestrin::EdgeAttributeView{
      "weight", [&graph]() -> const std::vector<double>& { return graph.weights; }});
  const std::vector<std::pair<std::string, std::string>> params{{"metric", "weight"}};
  double plugin = 0;
  double whole = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const kestrin::SelectionResult result = kestrin::runSelectionPlugin(
        "Scale Probe", input, params, [](const std::function<void()>& run) { run(); });
    whole += secondsSince(start);
    plugin += result.seconds;
    benchmark::DoNotOptimize(result.selected.size());
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["plugin_s"] = plugin / iterations;
  state.counters["host_s"] = (whole - plugin) / iterations;
}
BENCHMARK(HostRun)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
