/*
 * Checks the values, defaults and lifetime of properties attached to a graph. A property joins the
 * graph passed to its constructor and is deleted with it, so the tests create properties with new
 * and delete one only where early deletion is the point. Value tests share a small fixture graph.
 * Lifetime tests use a subclass that writes each destruction to a log living outside the graph.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <kestrin/BooleanProperty.h>
#include <kestrin/DoubleProperty.h>
#include <kestrin/Graph.h>

namespace {

using ksn::edge;
using ksn::Graph;
using ksn::node;

// Records its destruction and the graph it still saw then.
class CountedProperty : public ksn::DoubleProperty {
 public:
  struct Log {
    int destructions = 0;
    std::vector<const Graph*> graphsSeen;
  };
  CountedProperty(Graph* graph, const std::string& name, Log& log)
      : ksn::DoubleProperty(graph, name), log(log) {}
  // Runs before the base destructor, so getGraph still gives what the base holds at that moment:
  // null when the graph is being deleted, the graph itself when the property goes first.
  ~CountedProperty() override {
    ++log.destructions;
    log.graphsSeen.push_back(getGraph());
  }

 private:
  // Held by reference and written during destruction, so the log must outlive every property that
  // uses it. The tests declare it ahead of the graph for that reason.
  Log& log;
};

class PropertyTest : public ::testing::Test {
 protected:
  // Builds the path a to b to c. The creation order matters: b and bc are each the second of their
  // kind and receive the same id, which the check on coinciding ids relies on.
  void SetUp() override {
    a = graph->createNode();
    b = graph->createNode();
    c = graph->createNode();
    ab = graph->createEdge(a, b);
    bc = graph->createEdge(b, c);
  }
  std::unique_ptr<Graph> graph{ksn::newGraph()};
  node a, b, c;
  edge ab, bc;
};

TEST_F(PropertyTest, ValuesAreReadBackAndOthersKeepTheDefault) {
  // Not deleted here, because the fixture's graph owns it.
  auto* weight = new ksn::DoubleProperty(graph.get(), "weight");
  auto* selected = new ksn::BooleanProperty(graph.get(), "selected");
  EXPECT_EQ(weight->getNodeValue(a), 0.0);
  EXPECT_EQ(weight->getEdgeValue(ab), 0.0);
  EXPECT_FALSE(selected->getNodeValue(a));

  weight->setNodeValue(b, -1.5);
  weight->setEdgeValue(bc, 3.0);
  selected->setEdgeValue(ab, true);
  selected->setNodeValue(c, true);

  EXPECT_EQ(weight->getNodeValue(b), -1.5);
  EXPECT_EQ(weight->getNodeValue(a), 0.0);
  EXPECT_EQ(weight->getEdgeValue(bc), 3.0);
  EXPECT_EQ(weight->getEdgeValue(ab), 0.0);
  EXPECT_TRUE(selected->getEdgeValue(ab));
  EXPECT_FALSE(selected->getEdgeValue(bc));
  EXPECT_TRUE(selected->getNodeValue(c));
  EXPECT_FALSE(selected->getNodeValue(b));
  // Node and edge values are kept apart even where the ids coincide.
  EXPECT_EQ(weight->getEdgeValue(edge(b.id)), 3.0);
  // Looks up the node through the edge's id and still gets the node's -1.5, not the edge's 3.0.
  EXPECT_EQ(weight->getNodeValue(node(bc.id)), -1.5);

  // Writing the default value back has to read like an element that was never set.
  weight->setEdgeValue(bc, 0.0);
  EXPECT_EQ(weight->getEdgeValue(bc), 0.0);
}

TEST_F(PropertyTest, NameTypeAndGraphAreAnswered) {
  auto* weight = new ksn::DoubleProperty(graph.get(), "weight");
  // The name is optional, and a property made without one answers an empty string.
  auto* selected = new ksn::BooleanProperty(graph.get());
  EXPECT_EQ(weight->getName(), "weight");
  EXPECT_EQ(selected->getName(), "");
  EXPECT_EQ(weight->getTypename(), "double");
  EXPECT_EQ(selected->getTypename(), "bool");
  EXPECT_EQ(weight->getGraph(), graph.get());
}

TEST_F(PropertyTest, SetAllEdgeValueCoversPresentAndFutureEdgesOnly) {
  auto* weight = new ksn::DoubleProperty(graph.get(), "weight");
  // Set beforehand to show that setAllEdgeValue also replaces values given to single edges.
  weight->setEdgeValue(ab, 5.0);
  weight->setNodeValue(a, 2.0);
  weight->setAllEdgeValue(1.0);
  // Created after the call, so its value can only come from the new edge default.
  const edge later = graph->createEdge(c, a);
  EXPECT_EQ(weight->getEdgeValue(ab), 1.0);
  EXPECT_EQ(weight->getEdgeValue(bc), 1.0);
  EXPECT_EQ(weight->getEdgeValue(later), 1.0);
  EXPECT_EQ(weight->getEdgeDefaultValue(), 1.0);
  EXPECT_EQ(weight->getNodeValue(a), 2.0) << "node values are not touched";
  EXPECT_EQ(weight->getNodeValue(b), 0.0);
  EXPECT_EQ(weight->getNodeDefaultValue(), 0.0);

  // A single value set afterwards wins for that edge alone, and the others keep the common value.
  weight->setEdgeValue(bc, 7.0);
  EXPECT_EQ(weight->getEdgeValue(bc), 7.0);
  EXPECT_EQ(weight->getEdgeValue(ab), 1.0);

  auto* selected = new ksn::BooleanProperty(graph.get(), "selected");
  selected->setAllEdgeValue(true);
  selected->setEdgeValue(ab, false);
  EXPECT_FALSE(selected->getEdgeValue(ab));
  EXPECT_TRUE(selected->getEdgeValue(later));
  selected->setAllNodeValue(true);
  EXPECT_TRUE(selected->getNodeValue(c));
}

TEST(Property, DeletingTheGraphDeletesEachPropertyOnce) {
  CountedProperty::Log log;
  Graph* graph = ksn::newGraph();
  auto* first = new CountedProperty(graph, "first", log);
  auto* second = new CountedProperty(graph, "second", log);
  auto* third = new CountedProperty(graph, "third", log);
  // Properties are listed in the order in which they were created.
  EXPECT_EQ(graph->properties(), (std::vector<ksn::PropertyInterface*>{first, second, third}));
  delete graph;
  EXPECT_EQ(log.destructions, 3);
  // While the graph goes away, the properties no longer see it.
  EXPECT_EQ(log.graphsSeen, (std::vector<const Graph*>{nullptr, nullptr, nullptr}));
}

TEST(Property, PropertyDeletedEarlyLeavesItsGraph) {
  CountedProperty::Log log;
  Graph* graph = ksn::newGraph();
  auto* first = new CountedProperty(graph, "first", log);
  auto* second = new CountedProperty(graph, "second", log);
  auto* third = new CountedProperty(graph, "third", log);
  // Takes the one in the middle, so the list has to close the gap and keep the order of the rest.
  delete second;
  EXPECT_EQ(log.destructions, 1);
  // Unlike in the test above, the graph is still there and the property still sees it.
  EXPECT_EQ(log.graphsSeen.front(), graph);
  EXPECT_EQ(graph->properties(), (std::vector<ksn::PropertyInterface*>{first, third}));
  delete third;
  EXPECT_EQ(graph->properties(), (std::vector<ksn::PropertyInterface*>{first}));
  delete graph;
  // One deletion comes from the graph and two from the test. A graph that kept a pointer to an
  // early-deleted property would delete it a second time.
  EXPECT_EQ(log.destructions, 3);
}

TEST(Property, PropertiesOfTwoGraphsStayWithTheirOwn) {
  CountedProperty::Log log;
  // Declared after the log, so it is destroyed first and its property can still write its entry.
  std::unique_ptr<Graph> kept(ksn::newGraph());
  Graph* dropped = ksn::newGraph();
  auto* onKept = new CountedProperty(kept.get(), "kept", log);
  // The pointer is not kept, because the graph takes ownership in the constructor.
  new CountedProperty(dropped, "dropped", log);
  delete dropped;
  EXPECT_EQ(log.destructions, 1);
  EXPECT_EQ(kept->properties(), std::vector<ksn::PropertyInterface*>{onKept});
  EXPECT_EQ(onKept->getGraph(), kept.get());
}

}  // namespace
