// Our minimum cut run through the host, as a host runs it, on seeded random connected graphs
// (bench/instances' randomConnected: a random spanning tree plus distinct random edges, weights
// 1..100). Two views of each instance:
//   ours/run/<instance>   the plugin's run() alone, on a host graph built once beforehand
//   ours/host/<instance>  everything a host does per answer: host graph, weight and result
//                         properties, data set, context, plugin object, run(), reading the cut
// Counters: cut (the weight found), n, m.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "kestrin/bench/PluginRunner.h"
#include "kestrin/bench/Instance.h"

namespace {

using kestrin::bench::Instance;
using kestrin::bench::PluginMinimumCut;

const uint64_t SEED = 1;

void setCounters(benchmark::State& state, const Instance& instance, double cut) {
  state.counters["cut"] = cut;
  state.counters["n"] = instance.nodeCount;
  state.counters["m"] = static_cast<double>(instance.edges.size());
}

void runAlone(benchmark::State& state, const Instance& instance) {
  PluginMinimumCut cut(instance.nodeCount, instance.edges, instance.weights);
  for (auto _ : state) cut.run();
  setCounters(state, instance, cut.cutWeight());
}

void hostPath(benchmark::State& state, const Instance& instance) {
  double weight = 0;
  for (auto _ : state) {
    weight =
        kestrin::bench::runPluginMinimumCut(instance.nodeCount, instance.edges, instance.weights);
    benchmark::DoNotOptimize(weight);
  }
  setCounters(state, instance, weight);
}

const bool registered = [] {
  const std::pair<uint32_t, uint64_t> sizes[] = {{1000, 10000}, {5000, 50000}};
  for (const auto& [n, m] : sizes) {
    // Shared by both benchmarks of the size; made before any of them runs.
    const auto instance =
        std::make_shared<const Instance>(kestrin::bench::randomConnected(n, m, SEED));
    benchmark::RegisterBenchmark(("ours/run/" + instance->name).c_str(),
                                 [instance](benchmark::State& s) { runAlone(s, *instance); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("ours/host/" + instance->name).c_str(),
                                 [instance](benchmark::State& s) { hostPath(s, *instance); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  return true;
}();

}  // namespace
