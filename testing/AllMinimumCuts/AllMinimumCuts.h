#ifndef KESTRIN_TESTING_ALL_MINIMUM_CUTS_H
#define KESTRIN_TESTING_ALL_MINIMUM_CUTS_H

#include <string>

#include <kestrin/BooleanAlgorithm.h>

namespace ksn {
class PluginContext;
}  // namespace ksn

// Finds every minimum edge cut of the graph at once. Every edge counts as undirected and weighs
// its "metric" value, or 1.0 without "metric". On return the result property is true on every
// edge that crosses at least one minimum cut (parallel edges each, self-loops never): the
// graph's weak links. A graph that is not connected gets no true edge, as every minimum cut then
// weighs 0 and no edge crosses one; the input graph and its properties are only read.
//
// The cuts themselves, as a cactus, and how many there are, go to a ksn::MinimumCutCactus the
// host put into the data set under "cactus" (see MinimumCutCactus.h); without that entry only the
// selection is made.
//
// Weights are summed exactly: each is a whole number times a power of two, and all are scaled by
// the same power into 128-bit whole numbers, so that two cuts weigh the same exactly when the
// exact sums of their doubles are equal. Only weights spanning more than about 2^120 between the
// lowest bit of the smallest and the largest are rounded (MinimumCutCactus::exact is then false).
class AllMinimumCuts : public ksn::BooleanAlgorithm {
 public:
  explicit AllMinimumCuts(const ksn::PluginContext* context);
  ~AllMinimumCuts() override;

  std::string name() const override { return "All Minimum Cuts"; }
  std::string group() const override { return "Selection"; }
  std::string author() const override { return "The Kestrin developers"; }
  std::string date() const override { return "02/01/2027"; }
  std::string info() const override {
    return "Every minimum cut as a cactus; selects the edges that cross at least one";
  }
  std::string release() const override { return "1.0"; }
  std::string kestrinRelease() const override { return "5.0.0"; }

  // Answers true with the selection in result (and the cactus filled, when asked for). Answers
  // false, with every edge false and the cactus left incomplete, when it has nowhere to answer
  // (no graph or no result property), when "metric" holds something that is not a DoubleProperty
  // of the input graph, when a weight of an edge that is not a self-loop is negative, not a
  // number or infinite, or when "threads" holds something other than an unsigned int. May throw
  // std::bad_alloc, the result then holding no true edge. "threads" is read like Fast Minimum
  // Cut's; the solve itself is sequential.
  bool run() override;
  // Accepts every graph and every parameter value; clears erreurMsg.
  bool check(std::string& erreurMsg) override;
};

#endif
