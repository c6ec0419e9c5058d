/*
 * Runs a named plugin on a host graph and judges the selection it leaves in the host's result
 * property. A selection is first checked to be a real cut, then weighed; two weights compare
 * exactly or within a tolerance scaled by the graph's total.
 */
#include "TwoPlugins.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include <kestrin/BooleanAlgorithm.h>
#include <kestrin/Plugin.h>

namespace mincut {

std::string describe(const Threads& t) {
  return t.value ? "threads " + std::to_string(*t.value) : "threads not given";
}

RunOutcome runPlugin(const std::string& plugin, HostGraph& host, Metric metric, const Threads& t) {
  for (const ksn::edge e : host.edges) host.result->setEdgeValue(e, true);
  ksn::DataSet dataSet = dataSetFor(host, metric);
  // Tests presence, not the number: threads(0) still puts 0u into the data set.
  if (t.value) dataSet.set("threads", *t.value);
  ksn::AlgorithmContext context(host.graph.get(), &dataSet);
  RunOutcome outcome;
  // Declared after the context and data set, so it is destroyed before them; algorithm below only
  // borrows it.
  std::unique_ptr<ksn::Plugin> object(ksn::PluginLister::getPluginObject(plugin, &context));
  auto* algorithm = dynamic_cast<ksn::BooleanAlgorithm*>(object.get());
  EXPECT_NE(algorithm, nullptr) << "the registry gives no BooleanAlgorithm \"" << plugin << "\"";
  if (algorithm == nullptr) return outcome;
  outcome.ran = algorithm->run();
  outcome.selected = readSelection(host);
  return outcome;
}

double totalWeight(const CutGraph& graph) {
  double total = 0;
  for (const WeightedEdge& e : graph.edges)
    if (e.u != e.v) total += e.w;
  return total;
}

bool sameCutWeight(const CutGraph& graph, double a, double b) {
  bool whole = true;
  for (const WeightedEdge& e : graph.edges)
    if (e.u != e.v && e.w != std::floor(e.w)) whole = false;
  // Up to 2^53 the doubles that weigh a selection sum whole weights exactly.
  if (whole && totalWeight(graph) <= 9007199254740992.0) return a == b;
  // With one weight of 2.5 and a total of 8, cuts up to 8e-9 apart count as equal.
  return std::fabs(a - b) <= 1e-9 * totalWeight(graph);
}

double checkedCutWeight(const CutGraph& graph, const std::vector<bool>& selected) {
  if (graph.nodeCount < 2 || !isConnected(graph)) {
    EXPECT_EQ(selectedIndexes(selected), std::vector<unsigned>{}) << "a graph without a cut";
    return 0;
  }
  std::string reason;
  const auto side = partitionOfSelection(graph, selected, &reason);
  EXPECT_TRUE(side.has_value()) << reason << "; selected "
                                << ::testing::PrintToString(selectedIndexes(selected));
  // EXPECT_TRUE does not end the test, so a selection that failed it is still weighed.
  return selectedWeight(graph, selected);
}

}  // namespace mincut
