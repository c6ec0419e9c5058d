// The plugin works on a copy: the user's graph and weights are as they were after a run, and a
// second run (by the same object or a new one) selects the same edges.
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <kestrin/ForEach.h>
#include <kestrin/PropertyInterface.h>

#include "CutOracle.h"
#include "PluginHarness.h"

namespace mincut {
namespace {

// Everything of a host graph and its weight property that a reader can observe.
struct Snapshot {
  std::vector<unsigned> nodes;  // nodeIterator order
  std::vector<unsigned> edges;  // edgeIterator order
  std::vector<std::pair<unsigned, unsigned>> ends;
  std::vector<std::vector<unsigned>> incidence;  // per node of nodes, in the node's order
  unsigned nodeIdBound = 0;
  unsigned edgeIdBound = 0;
  std::vector<const ksn::PropertyInterface*> properties;
  std::vector<double> weights;  // by edge id, removed edges too
  double weightDefault = 0;

  bool operator==(const Snapshot& o) const {
    return nodes == o.nodes && edges == o.edges && ends == o.ends && incidence == o.incidence &&
           nodeIdBound == o.nodeIdBound && edgeIdBound == o.edgeIdBound &&
           properties == o.properties && weights == o.weights && weightDefault == o.weightDefault;
  }
};

Snapshot snapshotOf(const HostGraph& host) {
  const ksn::Graph& g = *host.graph;
  Snapshot s;
  ksn::node n;
  ksnForEach(n, g.nodeIterator()) {
    s.nodes.push_back(n.id);
    s.incidence.emplace_back();
    ksn::edge e;
    ksnForEach(e, g.incidentEdgeIterator(n)) s.incidence.back().push_back(e.id);
  }
  ksn::edge e;
  ksnForEach(e, g.edgeIterator()) {
    s.edges.push_back(e.id);
    s.ends.emplace_back(g.edgeSource(e).id, g.edgeTarget(e).id);
  }
  s.nodeIdBound = g.nodeIdBound();
  s.edgeIdBound = g.edgeIdBound();
  s.properties.assign(g.properties().begin(), g.properties().end());
  for (unsigned id = 0; id < g.edgeIdBound(); ++id)
    s.weights.push_back(host.weight->getEdgeValue(ksn::edge(id)));
  s.weightDefault = host.weight->getEdgeDefaultValue();
  return s;
}

struct Case {
  const char* name;
  CutGraph graph;
  bool idGaps;
  Metric metric;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class MinimumCutInput : public ::testing::TestWithParam<Case> {};

TEST_P(MinimumCutInput, IsUnchangedAndASecondRunSelectsTheSame) {
  const Case& c = GetParam();
  HostGraph host(c.graph, c.idGaps, 7);
  const Snapshot before = snapshotOf(host);
  ksn::DataSet dataSet = dataSetFor(host, c.metric);
  ksn::AlgorithmContext context(host.graph.get(), &dataSet);

  const std::unique_ptr<ksn::BooleanAlgorithm> plugin = createMinimumCut(&context);
  ASSERT_NE(plugin, nullptr);
  ASSERT_TRUE(plugin->run());
  const std::vector<bool> firstSelection = readSelection(host);
  EXPECT_TRUE(snapshotOf(host) == before);

  for (const ksn::edge e : host.edges) host.result->setEdgeValue(e, true);
  ASSERT_TRUE(plugin->run());
  EXPECT_EQ(readSelection(host), firstSelection);

  const std::unique_ptr<ksn::BooleanAlgorithm> another = createMinimumCut(&context);
  ASSERT_NE(another, nullptr);
  ASSERT_TRUE(another->run());
  EXPECT_EQ(readSelection(host), firstSelection);
  EXPECT_TRUE(snapshotOf(host) == before);
}

const Case CASES[] = {
    {"TwoPairs", {4, {{0, 1, 10}, {2, 3, 10}, {0, 2, 1}, {1, 3, 1}}}, false, Metric::Weights},
    // Parallel edges, self-loops, zero weights and ties, with ids that have holes.
    {"MultigraphWithHoles",
     {7,
      {{0, 1, 2},
       {1, 0, 1},
       {1, 2, 3},
       {2, 2, 4},
       {2, 3, 1},
       {3, 4, 2},
       {4, 5, 1},
       {5, 6, 3},
       {6, 4, 2},
       {6, 6, 1},
       {3, 5, 2},
       {0, 3, 1},
       {1, 1, 5},
       {5, 6, 0}}},
     true,
     Metric::Weights},
    {"UnitWeightsWithHoles",
     {6, {{0, 1, 4}, {1, 2, 4}, {2, 0, 4}, {2, 3, 9}, {3, 4, 4}, {4, 5, 4}, {5, 3, 4}}},
     true,
     Metric::Absent},
    {"Disconnected", {5, {{0, 1, 1}, {1, 2, 1}, {3, 4, 2}}}, false, Metric::Weights},
};

INSTANTIATE_TEST_SUITE_P(Graphs, MinimumCutInput, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace mincut
