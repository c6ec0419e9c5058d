// Our minimum cuts beside the peers, on the same instances, in one process: each plugin as the
// command-line host runs it (registry, context, data set, result property), then Boost, igraph
// and LEMON. Only the solve is timed for each; the peers' agreement with ours is checked first.
//   ours          Minimum Cut (Stoer-Wagner)
//   ours-fast     Fast Minimum Cut with threads 1: the sequential algorithm
//   ours-fast-8   Fast Minimum Cut with 8 threads
#include <memory>
#include <string>

#include "kestrin/bench/CutBenchmark.h"
#include "kestrin/bench/Peers.h"
#include "kestrin/bench/PluginRunner.h"

namespace {

using kestrin::bench::Instance;
using kestrin::bench::PluginChoice;
using kestrin::bench::PreparedCut;

class OursCut : public PreparedCut {
 public:
  OursCut(const Instance& instance, const PluginChoice& choice)
      : cut_(instance.nodeCount, instance.edges, instance.weights, choice) {}
  double solve() override {
    cut_.run();
    return cut_.cutWeight();
  }
  std::string note() const override { return cut_.engineReport(); }

 private:
  kestrin::bench::PluginMinimumCut cut_;
};

kestrin::bench::PrepareCut oursWith(PluginChoice choice) {
  return [choice](const Instance& instance) -> std::unique_ptr<PreparedCut> {
    return std::make_unique<OursCut>(instance, choice);
  };
}

}  // namespace

int main(int argc, char** argv) {
  const kestrin::bench::Solver ours{"ours", "kestrin host + Minimum Cut plugin (Stoer-Wagner)",
                                    oursWith({"Minimum Cut", {}}), true};
  const kestrin::bench::Solver fast{
      "ours-fast", "kestrin host + Fast Minimum Cut plugin, threads 1 (sequential)",
      oursWith({"Fast Minimum Cut", 1u})};
  const kestrin::bench::Solver fastThreads{"ours-fast-8",
                                           "kestrin host + Fast Minimum Cut plugin, threads 8",
                                           oursWith({"Fast Minimum Cut", 8u})};
  return kestrin::bench::benchmarkMain(argc, argv, {ours, fast, fastThreads});
}
