#ifndef KESTRIN_TESTS_SUPPORT_REFERENCE_MINIMUM_CUT_H
#define KESTRIN_TESTS_SUPPORT_REFERENCE_MINIMUM_CUT_H

// The Minimum Cut engine as it first shipped, kept as the judge of every later engine: the phases
// run over a host working graph, their records are found through a MutableContainer and ordered
// in an indexed 4-ary heap, and the contraction reconnects edges one by one. Its answers define
// what the plugin must select, bit for bit: the same edges on every input, also where the
// phase order follows the heap's own mechanics (chains of values each within 1e-9 of the next)
// or where sums round. Slow on purpose; never to be optimised.
//
// It runs exactly like the plugin object (same "result", same "metric" rules, same answers),
// but is made directly rather than through the registry.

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

namespace mincut::reference {

class ReferenceMinimumCut : public ksn::BooleanAlgorithm {
 public:
  explicit ReferenceMinimumCut(const ksn::PluginContext* context);

  std::string name() const override { return "Minimum Cut (reference)"; }
  std::string group() const override { return "Selection"; }
  std::string author() const override { return "The Kestrin developers"; }
  std::string date() const override { return "11/02/2013"; }
  std::string info() const override { return "Test oracle"; }
  std::string release() const override { return "1.0"; }
  std::string kestrinRelease() const override { return "5.0.0"; }

  // What the plugin's run answers, with the same selection in result.
  bool run() override;

 private:
  double minCutPhase(std::vector<ksn::edge>& cut);
  void contract(ksn::node u, ksn::node v);

  ksn::Graph* contractG = nullptr;
  ksn::DoubleProperty* metric = nullptr;
};

}  // namespace mincut::reference

#endif
