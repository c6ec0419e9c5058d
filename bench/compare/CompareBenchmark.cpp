// Our minimum cut beside the peers, on the same instances, in one process: the plugin as the
// command-line host runs it (registry, context, data set, result property), then Boost, igraph
// and LEMON. Only the solve is timed for each; the peers' agreement with ours is checked first.
#include <memory>
#include <string>

#include "kestrin/bench/PluginRunner.h"
#include "kestrin/bench/CutBenchmark.h"
#include "kestrin/bench/Peers.h"

namespace {

class OursCut : public kestrin::bench::PreparedCut {
 public:
  explicit OursCut(const kestrin::bench::Instance& instance)
      : cut_(instance.nodeCount, instance.edges, instance.weights) {}
  double solve() override {
    cut_.run();
    return cut_.cutWeight();
  }
  std::string note() const override { return cut_.engineReport(); }

 private:
  kestrin::bench::PluginMinimumCut cut_;
};

}  // namespace

int main(int argc, char** argv) {
  kestrin::bench::Solver ours{
      "ours", "kestrin host + Minimum Cut plugin (Stoer-Wagner)",
      [](const kestrin::bench::Instance& instance) -> std::unique_ptr<kestrin::bench::PreparedCut> {
        return std::make_unique<OursCut>(instance);
      }};
  return kestrin::bench::benchmarkMain(argc, argv, {ours});
}
