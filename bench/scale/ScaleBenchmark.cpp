// Scale of the whole pipeline on one large graph, and growth of the minimum-cut plugins.
//
// ReadBuildConnect: 10^6 nodes and 10^7 weighted edges as edge-list text in memory, read by the
// io reader, built into a host graph with a weight property the way kestrin builds it, then
// ConnectedTest::isConnected. Reports the phases' seconds, input bytes/s and the peak resident
// memory the three phases add, per edge (the text itself is not counted).
//
// CutPlugin/Plugin/n/threads: a plugin through the registry on a connected random multigraph of
// n nodes and 10 n edges, weights 1..100. Growth/Series fits the sizes of one series: Stoer-Wagner
// does n - 1 phases of O(m log n) each, so its time grows a little faster than n^2; Fast Minimum
// Cut's grows about linearly. The fits give the largest graphs that finish in a minute or an hour.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include <kestrin/BooleanAlgorithm.h>
#include <kestrin/BooleanProperty.h>
#include <kestrin/ConnectedTest.h>
#include <kestrin/DataSet.h>
#include <kestrin/DoubleProperty.h>
#include <kestrin/Graph.h>
#include <kestrin/PluginContext.h>
#include <kestrin/PluginLister.h>

#include <kestrin/io/GraphReader.h>

#include "LargeGraph.h"

namespace {

class StringView : public std::streambuf {
 public:
  explicit StringView(const std::string& text) {
    char* begin = const_cast<char*>(text.data());
    setg(begin, begin, begin + text.size());
  }
};

// LargeGraph.h's graph of 10^7 edges as a weighted edge list.
const std::string& largeText() {
  static const std::string text = [] {
    const kestrin::bench::LargeGraph& graph = kestrin::bench::graphOfTenMillionEdges();
    std::string out;
    out.reserve(graph.edges.size() * 18);
    char line[48];
    for (std::size_t i = 0; i < graph.edges.size(); ++i) {
      const int n = std::snprintf(line, sizeof line, "%u %u %d\n", graph.edges[i].first,
                                  graph.edges[i].second, static_cast<int>(graph.weights[i]));
      out.append(line, static_cast<std::size_t>(n));
    }
    return out;
  }();
  return text;
}

void ReadBuildConnect(benchmark::State& state) {
  const std::string& text = largeText();
  for (auto _ : state) {
    kestrin::bench::resetPeak();
    const long before = kestrin::bench::statusBytes("VmRSS");
    const auto t0 = std::chrono::steady_clock::now();

    StringView view(text);
    std::istream in(&view);
    kestrin::io::GraphData data =
        kestrin::io::readGraph(in, "scale.txt", kestrin::io::GraphFormat::EdgeList);
    const auto t1 = std::chrono::steady_clock::now();

    // As the host builds it: nodes, the edges in one call, one property per attribute.
    std::unique_ptr<ksn::Graph> graph(ksn::newGraph());
    graph->reserveNodes(static_cast<unsigned>(data.nodeCount()));
    for (std::size_t i = 0; i < data.nodeCount(); ++i) graph->createNode();
    graph->createEdges(data.edges.data(), data.edges.size());
    auto* weight = new ksn::DoubleProperty(graph.get(), "weight");
    const kestrin::io::AttributeValues& values = data.findAttribute("weight")->values;
    for (unsigned int i = 0; i < values.size(); ++i) weight->setEdgeValue(ksn::edge(i), values[i]);
    const auto t2 = std::chrono::steady_clock::now();

    const bool connected = ksn::ConnectedTest::isConnected(graph.get());
    const auto t3 = std::chrono::steady_clock::now();
    if (!connected) state.SkipWithError("the generated graph is not connected");
    const long peak = kestrin::bench::statusBytes("VmHWM");

    using seconds = std::chrono::duration<double>;
    state.counters["read_s"] = seconds(t1 - t0).count();
    state.counters["build_s"] = seconds(t2 - t1).count();
    state.counters["connected_s"] = seconds(t3 - t2).count();
    state.counters["peak_bytes_per_edge"] = static_cast<double>(peak - before) / data.edgeCount();
    state.counters["input_bytes_per_edge"] = static_cast<double>(text.size()) / data.edgeCount();
    state.counters["read_bytes_per_s"] =
        static_cast<double>(text.size()) / seconds(t1 - t0).count();
    benchmark::DoNotOptimize(connected);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(ReadBuildConnect)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// Seconds per run of each size of a plugin measured in this process, for the growth fits.
std::vector<std::pair<double, double>>& timings(const std::string& series) {
  static std::map<std::string, std::vector<std::pair<double, double>>> measured;
  return measured[series];
}

// One run of plugin on a connected random multigraph of n = range(0) nodes and 10 n edges,
// weights 1..100 (divided by 7 when range(2) is 1: sums of such weights round, which rules out
// the plugins' integer paths), with "threads" set to range(1) when it is not 0 (the plugin's
// default otherwise): the time of the registry's plugin object and its run, the graph made
// beforehand.
void CutPlugin(benchmark::State& state, const std::string& plugin) {
  static const bool loaded = [] {
    ksn::PluginLister::loadPluginsFromDirectory(KESTRIN_PLUGIN_FOLDER);
    return true;
  }();
  if (!loaded || !ksn::PluginLister::pluginExists(plugin)) {
    state.SkipWithError(("no plugin '" + plugin + "' in " KESTRIN_PLUGIN_FOLDER).c_str());
    return;
  }
  const auto n = static_cast<std::uint32_t>(state.range(0));
  const auto threads = static_cast<unsigned int>(state.range(1));
  const bool fractional = state.range(2) != 0;
  const kestrin::bench::LargeGraph input =
      kestrin::bench::randomLargeGraph(n, 10 * std::size_t{n}, n);
  std::unique_ptr<ksn::Graph> graph(ksn::newGraph());
  graph->reserveNodes(n);
  for (std::uint32_t i = 0; i < n; ++i) graph->createNode();
  graph->createEdges(input.edges.data(), input.edges.size());
  auto* weight = new ksn::DoubleProperty(graph.get(), "weight");
  for (unsigned int i = 0; i < input.weights.size(); ++i)
    weight->setEdgeValue(ksn::edge(i), fractional ? input.weights[i] / 7 : input.weights[i]);
  auto* result = new ksn::BooleanProperty(graph.get(), "result");
  ksn::DataSet parameters;
  parameters.set("metric", weight);
  parameters.set("result", result);
  if (threads != 0) parameters.set("threads", threads);

  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    ksn::AlgorithmContext context(graph.get(), &parameters);
    std::unique_ptr<ksn::Plugin> object(ksn::PluginLister::getPluginObject(plugin, &context));
    auto* algorithm = dynamic_cast<ksn::BooleanAlgorithm*>(object.get());
    if (algorithm == nullptr || !algorithm->run()) state.SkipWithError("the plugin did not run");
  }
  const double perRun =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
      static_cast<double>(state.iterations());
  timings(plugin + "/" + std::to_string(threads) + (fractional ? "/sevenths" : ""))
      .emplace_back(n, perRun);
  state.counters["nodes"] = n;
  state.counters["edges"] = static_cast<double>(input.edges.size());
}
BENCHMARK_CAPTURE(CutPlugin, MinimumCut, std::string("Minimum Cut"))
    ->ArgNames({"n", "threads", "sevenths"})
    ->Args({10000, 0, 0})
    ->Args({100000, 0, 0})
    ->Args({1000000, 0, 0})
    ->Args({1000, 0, 1})
    ->Args({2000, 0, 1})
    ->Args({4000, 0, 1})
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(CutPlugin, FastMinimumCut, std::string("Fast Minimum Cut"))
    ->ArgNames({"n", "threads", "sevenths"})
    ->Args({100000, 1, 0})
    ->Args({1000000, 1, 0})
    ->Args({3000000, 1, 0})
    ->Args({100000, 0, 0})
    ->Args({1000000, 0, 0})
    ->Args({3000000, 0, 0})
    ->Args({100000, 1, 1})
    ->Args({1000000, 1, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

// Fits seconds = c * n^k to the sizes of one series measured above (least squares on the
// logarithms) and reports k and the sizes (m = 10 n) that the fit says take a minute and an hour.
void Growth(benchmark::State& state, const std::string& series) {
  for (auto _ : state) {
  }
  const auto& points = timings(series);
  if (points.size() < 2) {
    state.SkipWithError(("run the sizes of " + series + " first").c_str());
    return;
  }
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const auto& [n, seconds] : points) {
    const double x = std::log(n), y = std::log(seconds);
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  const double count = static_cast<double>(points.size());
  const double k = (count * sxy - sx * sy) / (count * sxx - sx * sx);
  const double logC = (sy - k * sx) / count;
  const auto nodesFor = [&](double seconds) { return std::exp((std::log(seconds) - logC) / k); };
  state.counters["exponent"] = k;
  state.counters["nodes_in_1_min"] = nodesFor(60);
  state.counters["nodes_in_1_hour"] = nodesFor(3600);
  state.counters["seconds_for_100k_nodes"] = std::exp(logC + k * std::log(1e5));
}
BENCHMARK_CAPTURE(Growth, MinimumCut, std::string("Minimum Cut/0"))->Iterations(1);
BENCHMARK_CAPTURE(Growth, MinimumCut_sevenths, std::string("Minimum Cut/0/sevenths"))
    ->Iterations(1);
BENCHMARK_CAPTURE(Growth, FastMinimumCut_1_thread, std::string("Fast Minimum Cut/1"))
    ->Iterations(1);
BENCHMARK_CAPTURE(Growth, FastMinimumCut_every_core, std::string("Fast Minimum Cut/0"))
    ->Iterations(1);
BENCHMARK_CAPTURE(Growth, FastMinimumCut_1_thread_sevenths,
                  std::string("Fast Minimum Cut/1/sevenths"))
    ->Iterations(1);

}  // namespace
