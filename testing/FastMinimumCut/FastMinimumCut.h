#ifndef KESTRIN_TESTING_FAST_MINIMUM_CUT_H
#define KESTRIN_TESTING_FAST_MINIMUM_CUT_H

#include <string>

#include <kestrin/BooleanAlgorithm.h>

namespace ksn {
class PluginContext;
}  // namespace ksn

// Selects the edges of a global minimum edge cut, like "Minimum Cut", in near-linear time on the
// graphs people have: rounds of maximum-adjacency scans whose edge certificates contract many
// edges at once, with Padberg-Rinaldi tests between them (see CutSolver.h). Every edge counts as
// undirected and weighs its "metric" value, or 1.0 without "metric". On return the result
// property is true on exactly the edges between the two sides of one lightest cut: parallel edges
// each, self-loops never; a graph that is not connected, or has fewer than two nodes, gets no true
// edge. The input graph and its properties are only read.
//
// The cut is a lightest one by the exact sums of the weights, for every finite weight >= 0
// (subnormal, or summing past the largest double), with any number of threads: the engine works
// in whole numbers wide enough for the exact total (IntegerWeights.h says why). Which of several
// equally light cuts is selected follows from the scans' start nodes: the same with "threads" 1
// on every run, possibly another one with more threads. "threads" is an upper bound: a graph of
// fewer than 2097152 edges is solved by one thread, a larger one by a thread per 1048576 edges
// at most.
class FastMinimumCut : public ksn::BooleanAlgorithm {
 public:
  explicit FastMinimumCut(const ksn::PluginContext* context);
  ~FastMinimumCut() override;

  std::string name() const override { return "Fast Minimum Cut"; }
  std::string group() const override { return "Selection"; }
  std::string author() const override { return "The Kestrin developers"; }
  std::string date() const override { return "24/12/2026"; }
  std::string info() const override {
    return "Exact global minimum cut by CAPFOREST rounds with Padberg-Rinaldi tests";
  }
  std::string release() const override { return "1.0"; }
  std::string kestrinRelease() const override { return "5.0.0"; }

  // Answers true with the selection in result. Answers false, with every edge false, when it has
  // nowhere to answer (no graph or no result property), when "metric" holds something that is
  // not a DoubleProperty of the input graph, when a weight of an edge that is not a self-loop is
  // negative, not a number or infinite, or when "threads" holds something other than an
  // unsigned int, or when the host's progress sink answered false (asked to stop: the solve
  // ends about a second later at most, on 10^7 edges too). May throw std::bad_alloc, the result
  // then holding no true edge.
  //
  // With a progress sink it is told, at most every 100 ms, the rounds done, the nodes left and
  // the lightest cut so far (setComment), and how many nodes contraction took away of n - 1
  // (progress); the selection is the same as without a sink.
  bool run() override;
  // Accepts every graph and every parameter value; clears erreurMsg.
  bool check(std::string& erreurMsg) override;
};

#endif
