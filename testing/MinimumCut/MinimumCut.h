#ifndef KESTRIN_TESTING_MINIMUM_CUT_H
#define KESTRIN_TESTING_MINIMUM_CUT_H

#include <string>
#include <vector>

#include <kestrin/BooleanAlgorithm.h>
#include <kestrin/Edge.h>
#include <kestrin/Node.h>

namespace ksn {
class DoubleProperty;
class Graph;
class PluginContext;
}  // namespace ksn

// Selects the edges of a global minimum edge cut (Stoer-Wagner): every edge counts as undirected
// and weighs its "metric" value, or 1.0 without "metric". On return the result property is true on
// exactly the edges of one lightest cut; a graph that is not connected, or has fewer than two
// nodes, gets no true edge.
//
// Which of several equally light cuts is reported follows from the host's iteration orders and the
// tie rules of the phases: the earliest phase with the lightest weight wins.
class MinimumCut : public ksn::BooleanAlgorithm {
 public:
  explicit MinimumCut(const ksn::PluginContext* context);
  ~MinimumCut() override;

  std::string name() const override { return "Minimum Cut"; }
  std::string group() const override { return "Selection"; }
  std::string author() const override { return "The Kestrin developers"; }
  std::string date() const override { return "11/02/2013"; }
  std::string info() const override { return "Alpha"; }
  std::string release() const override { return "1.0"; }
  std::string kestrinRelease() const override { return "5.0.0"; }

  // Answers true with the selection in result. Answers false, with every edge false, when it has
  // nowhere to answer (no graph or no result property) or when "metric" holds something that is
  // not a DoubleProperty of the input graph: such a weight cannot be read, and weighing every edge
  // 1.0 instead would report a cut of weights the caller did not ask for.
  bool run() override;
  // Accepts every graph and every parameter value; clears erreurMsg.
  bool check(std::string& erreurMsg) override;

 private:
  // One maximum-adjacency phase on contractG: fills cut with the edges of its last node t, answers
  // their summed weight and merges t into the node taken before it.
  double minCutPhase(std::vector<ksn::edge>& cut);
  // Merges v into u: v's edges to other nodes move to u, the edges between u and v go with v.
  void contract(ksn::node u, ksn::node v);

  ksn::Graph* contractG;
  ksn::DoubleProperty* metric;
};

#endif
