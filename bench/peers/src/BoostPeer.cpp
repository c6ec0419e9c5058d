/*
 * Adapts Boost's Stoer-Wagner to PreparedCut: the constructor builds the graph once from a copy of
 * the instance without self-loops, and solve() can then run on it repeatedly.
 */
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/stoer_wagner_min_cut.hpp>

#include "kestrin/bench/Peers.h"

namespace kestrin::bench {
namespace {

using BoostGraph =
    boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                          boost::property<boost::edge_weight_t, double>>;

class BoostCut final : public PreparedCut {
 public:
  explicit BoostCut(const Instance& instance) {
    const Instance plain = withoutSelfLoops(instance);
    // Edges and weights are read in step, so both ranges must keep the same order.
    graph_ =
        BoostGraph(plain.edges.begin(), plain.edges.end(), plain.weights.begin(), plain.nodeCount);
  }

  double solve() override {
    // No parity map is passed, as only the weight is wanted.
    return boost::stoer_wagner_min_cut(graph_, boost::get(boost::edge_weight, graph_));
  }

 private:
  BoostGraph graph_;
};

}  // namespace

std::unique_ptr<PreparedCut> prepareBoostStoerWagner(const Instance& instance) {
  return std::make_unique<BoostCut>(instance);
}

double boostStoerWagner(const Instance& instance) {
  return prepareBoostStoerWagner(instance)->solve();
}

}  // namespace kestrin::bench
