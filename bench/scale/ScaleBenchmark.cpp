// Scale of the whole pipeline on one large graph, and growth of the Minimum Cut plugin.
//
// ReadBuildConnect: 10^6 nodes and 10^7 weighted edges as edge-list text in memory, read by the
// io reader, built into a host graph with a weight property the way kestrin builds it, then
// ConnectedTest::isConnected. Reports the phases' seconds, input bytes/s and the peak resident
// memory the three phases add, per edge (the text itself is not counted).
//
// MinimumCut/n: the plugin through the registry on a connected random multigraph of n nodes and
// 10 n edges, weights 1..100. Stoer-Wagner does n - 1 phases of O(m log n) each, so the time grows
// a little faster than n^2: fitting the three sizes gives the largest graphs that finish in a
// minute or an hour.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <chrono>
#include <cstring>
#include <fstream>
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

// A ring through every node, so that the graph is connected, and random edges for the rest.
std::vector<std::pair<std::uint32_t, std::uint32_t>> randomEdges(std::uint32_t nodes,
                                                                 std::size_t edges,
                                                                 std::uint64_t seed) {
  return kestrin::bench::randomLargeGraph(nodes, edges, seed).edges;
}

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

// Seconds per run of each MinimumCut size measured in this process, for MinimumCutGrowth.
std::vector<std::pair<double, double>>& timings() {
  static std::vector<std::pair<double, double>> measured;
  return measured;
}

void MinimumCut(benchmark::State& state) {
  static const bool loaded = [] {
    ksn::PluginLister::loadPluginsFromDirectory(KESTRIN_PLUGIN_FOLDER);
    return ksn::PluginLister::pluginExists("Minimum Cut");
  }();
  if (!loaded) {
    state.SkipWithError("no Minimum Cut plugin in " KESTRIN_PLUGIN_FOLDER);
    return;
  }
  const auto n = static_cast<std::uint32_t>(state.range(0));
  const auto ends = randomEdges(n, 10 * std::size_t{n}, n);
  std::unique_ptr<ksn::Graph> graph(ksn::newGraph());
  std::vector<ksn::node> nodes;
  for (std::uint32_t i = 0; i < n; ++i) nodes.push_back(graph->createNode());
  auto* weight = new ksn::DoubleProperty(graph.get(), "weight");
  auto* result = new ksn::BooleanProperty(graph.get(), "result");
  std::mt19937 random(n);
  std::uniform_int_distribution<int> w(1, 100);
  for (const auto& [u, v] : ends)
    weight->setEdgeValue(graph->createEdge(nodes[u], nodes[v]), w(random));
  ksn::DataSet parameters;
  parameters.set("metric", weight);
  parameters.set("result", result);

  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    ksn::AlgorithmContext context(graph.get(), &parameters);
    std::unique_ptr<ksn::Plugin> plugin(
        ksn::PluginLister::getPluginObject("Minimum Cut", &context));
    auto* algorithm = dynamic_cast<ksn::BooleanAlgorithm*>(plugin.get());
    if (algorithm == nullptr || !algorithm->run()) state.SkipWithError("the plugin did not run");
  }
  const double perRun =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
      static_cast<double>(state.iterations());
  timings().emplace_back(n, perRun);
  state.counters["nodes"] = n;
  state.counters["edges"] = static_cast<double>(ends.size());
}
BENCHMARK(MinimumCut)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kSecond)->UseRealTime();

// Fits seconds = c * n^k to the sizes measured above (least squares on the logarithms) and reports
// k and the sizes (m = 10 n) that the fit says take a minute and an hour.
void MinimumCutGrowth(benchmark::State& state) {
  for (auto _ : state) {
  }
  const auto& points = timings();
  if (points.size() < 2) {
    state.SkipWithError("run the MinimumCut sizes first");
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
  state.counters["hours_for_100k_nodes"] = std::exp(logC + k * std::log(1e5)) / 3600;
}
BENCHMARK(MinimumCutGrowth)->Iterations(1);

}  // namespace
