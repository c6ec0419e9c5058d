// Every minimum cut, timed on the shapes where a cactus is costly: random, power-law and planted
// graphs of 10^5-10^7 edges, a grid, a ring of cliques, a unit torus, and the unit cycles and
// circular ladders whose minimum cuts are quadratic in number. All Minimum Cuts runs on 1 and 8
// threads; Fast Minimum Cut, which finds one cut, runs beside it in the same program as the
// reference. The host graph is built once per instance, outside the timing; the counters say
// the count, lambda and the cactus' size, and the resident set after the run.
//
//   kestrin-allmincuts-bench --benchmark_filter=cycle
#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <kestrin/BooleanAlgorithm.h>
#include <kestrin/BooleanProperty.h>
#include <kestrin/DataSet.h>
#include <kestrin/DoubleProperty.h>
#include <kestrin/Graph.h>
#include <kestrin/MinimumCutCactus.h>
#include <kestrin/PluginContext.h>
#include <kestrin/PluginLister.h>

#include <kestrin/bench/Instance.h>

namespace {

using kestrin::bench::Instance;

struct HostGraph {
  std::unique_ptr<ksn::Graph> graph;
  ksn::DoubleProperty* weight = nullptr;
  ksn::BooleanProperty* result = nullptr;
  explicit HostGraph(const Instance& instance) : graph(ksn::newGraph()) {
    graph->reserveNodes(instance.nodeCount);
    for (std::uint32_t i = 0; i < instance.nodeCount; ++i) graph->createNode();
    graph->createEdges(instance.edges.data(), instance.edges.size());
    weight = new ksn::DoubleProperty(graph.get(), "weight");
    for (std::size_t i = 0; i < instance.edges.size(); ++i)
      weight->setEdgeValue(ksn::edge(static_cast<unsigned>(i)), instance.weights[i]);
    result = new ksn::BooleanProperty(graph.get(), "result");
  }
};

// Instances are made once each, on first use.
const Instance& instance(const std::string& name, const std::function<Instance()>& make) {
  static std::map<std::string, std::unique_ptr<Instance>> made;
  auto& slot = made[name];
  if (!slot) slot = std::make_unique<Instance>(make());
  return *slot;
}

HostGraph& hostOf(const std::string& name, const Instance& made) {
  static std::map<std::string, std::unique_ptr<HostGraph>> hosts;
  auto& slot = hosts[name];
  if (!slot) slot = std::make_unique<HostGraph>(made);
  return *slot;
}

Instance unitWeights(Instance instance) {
  for (double& w : instance.weights) w = 1;
  return instance;
}

double residentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void runPlugin(benchmark::State& state, const std::string& plugin, const std::string& name,
               const std::function<Instance()>& make) {
  const Instance& made = instance(name, make);
  HostGraph& host = hostOf(name, made);
  const auto threads = static_cast<unsigned>(state.range(0));
  ksn::MinimumCutCactus cactus;
  for (auto _ : state) {
    ksn::DataSet dataSet;
    dataSet.set("result", host.result);
    dataSet.set("metric", host.weight);
    dataSet.set("threads", threads);
    dataSet.set(ksn::MinimumCutCactus::DATA_SET_NAME, &cactus);
    ksn::AlgorithmContext context(host.graph.get(), &dataSet);
    std::unique_ptr<ksn::Plugin> object(ksn::PluginLister::getPluginObject(plugin, &context));
    auto* algorithm = dynamic_cast<ksn::BooleanAlgorithm*>(object.get());
    if (algorithm == nullptr || !algorithm->run()) {
      state.SkipWithError((plugin + " did not run").c_str());
      return;
    }
  }
  state.counters["n"] = made.nodeCount;
  state.counters["m"] = static_cast<double>(made.edges.size());
  state.counters["rss_MB"] = residentMegabytes();
  if (cactus.complete) {
    state.counters["lambda"] = cactus.weight;
    state.counters["cactus_nodes"] = cactus.nodeCount;
    state.SetLabel("count " + cactus.count);
  }
}

struct Case {
  std::string name;
  std::function<Instance()> make;
  bool heavy;  // one iteration
};

std::vector<Case> cases() {
  using namespace kestrin::bench;
  std::vector<Case> all = {
      {"random_1e5_1e6", [] { return randomConnected(100000, 1000000, 1); }, false},
      {"powerlaw_1e5_1e6", [] { return powerLaw(100000, 10, 2); }, false},
      {"planted_1e5_1e6", [] { return twoClusters(100000, 500000, 20, 3); }, false},
      {"random_1e6_1e7", [] { return randomConnected(1000000, 10000000, 4); }, true},
      {"planted_1e6_1e7", [] { return twoClusters(1000000, 5000000, 20, 5); }, true},
      {"grid_1000x1000", [] { return grid(1000, 1000, 6); }, true},
      {"ring_200_cliques_300", [] { return ringOfCliques(200, 300, 7); }, true},
      {"torus_100x100_unit", [] { return unitWeights(torus(100, 8)); }, true},
  };
  for (const std::uint32_t n : {10000u, 100000u, 1000000u}) {
    all.push_back({"cycle_unit_" + std::to_string(n), [n] { return unitWeights(cycle(n, 1, 0, 9)); },
                   n >= 100000});
    all.push_back({"circular_ladder_unit_" + std::to_string(n),
                   [n] { return unitWeights(circularLadder(n / 2, 10)); }, n >= 100000});
  }
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  const ksn::PluginLoadReport report = ksn::PluginLister::loadPluginsFromDirectory(KESTRIN_PLUGIN_DIR);
  for (const char* name : {"All Minimum Cuts", "Fast Minimum Cut"})
    if (!ksn::PluginLister::pluginExists(name)) {
      std::fprintf(stderr, "no plugin '%s' in %s\n", name, KESTRIN_PLUGIN_DIR);
      return 1;
    }
  for (const Case& c : cases()) {
    for (const char* plugin : {"All Minimum Cuts", "Fast Minimum Cut"}) {
      auto* b = benchmark::RegisterBenchmark(
          (c.name + "/" + plugin).c_str(),
          [c, plugin](benchmark::State& state) { runPlugin(state, plugin, c.name, c.make); });
      b->Arg(1)->Arg(8)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();
      if (c.heavy) b->Iterations(1);
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
