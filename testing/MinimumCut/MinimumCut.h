#ifndef KESTRIN_TESTING_MINIMUM_CUT_H
#define KESTRIN_TESTING_MINIMUM_CUT_H

#include <string>

#include <kestrin/BooleanAlgorithm.h>

namespace ksn {
class PluginContext;
}  // namespace ksn

// Selects the edges of a global minimum edge cut (Stoer-Wagner): every edge counts as undirected
// and weighs its "metric" value, or 1.0 without "metric". On return the result property is true on
// exactly the edges of one lightest cut; a graph that is not connected, or has fewer than two
// nodes, gets no true edge.
//
// Which of several equally light cuts is reported follows from the host's iteration orders and the
// tie rules of the phases: the earliest phase with the lightest weight wins.
//
// Within a phase, sums within 1e-9 of each other are ordered as equal (the smaller node first):
// the answer can then be heavier than the lightest cut. When that rule ordered two unequal sums
// against their values, run leaves "warning: " and why as the progress sink's last comment.
//
// run reads the input once and hands a private copy to the engine (Engine.h), whose exact,
// rational and general paths select the same edges. Each phase is a minCutPhase, a
// maximum-adjacency order ended by contracting s and t.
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
  //
  // A host's progress sink (the context's PluginProgress) is told the phases done of n - 1 and
  // the lightest phase weight so far. When it answers false the phases stop, within a couple of
  // milliseconds of work, and run answers false with every edge false. A sink that never says
  // stop changes nothing of the answer.
  //
  // A host that puts a std::string* under "engine report" into the data set gets a line there
  // saying which of the engine's paths ran and how many phases it needed (for benchmarks);
  // nothing else in the data set is read or written.
  bool run() override;
  // Accepts every graph and every parameter value; clears erreurMsg.
  bool check(std::string& erreurMsg) override;
};

#endif
