// Finds the "Minimum Cut" plugin in a folder of plugin libraries, runs it on a weighted edge list
// ("u v w" lines, '#' comments) and prints the selected edges. It knows the plugin only by name:
// any selection plugin with a "metric" parameter runs the same way.
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <kestrin/BooleanAlgorithm.h>
#include <kestrin/BooleanProperty.h>
#include <kestrin/DataSet.h>
#include <kestrin/DoubleProperty.h>
#include <kestrin/ForEach.h>
#include <kestrin/Graph.h>
#include <kestrin/PluginContext.h>
#include <kestrin/PluginLister.h>

// Each kind of failure has its own exit status, from 64 for a wrong argument count to 70 for a
// plugin that did not run.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: find-minimum-cut PLUGIN_FOLDER EDGE_LIST\n";
    return 64;
  }
  const ksn::PluginLoadReport report = ksn::PluginLister::loadPluginsFromDirectory(argv[1]);
  // Problems with single libraries are only printed; the run goes on as long as the wanted plugin
  // was registered.
  for (const ksn::PluginProblem& problem : report.problems)
    std::cerr << "find-minimum-cut: " << problem.file << ": " << problem.reason << '\n';
  if (!ksn::PluginLister::pluginExists("Minimum Cut")) {
    std::cerr << "find-minimum-cut: no plugin named \"Minimum Cut\" in " << argv[1] << '\n';
    return 69;
  }

  std::ifstream input(argv[2]);
  if (!input) {
    std::cerr << "find-minimum-cut: " << argv[2] << ": cannot open\n";
    return 66;
  }
  std::unique_ptr<ksn::Graph> graph(ksn::newGraph());
  auto* weight = new ksn::DoubleProperty(graph.get(), "weight");  // owned by the graph
  auto* selection = new ksn::BooleanProperty(graph.get(), "selection");
  std::map<std::string, ksn::node> nodes;
  std::vector<std::string> labels;
  const auto nodeOf = [&](const std::string& label) {
    auto it = nodes.find(label);
    if (it != nodes.end()) return it->second;
    // Label and node are added together, so that labels can be indexed by node id when printing.
    // This relies on a new graph numbering its nodes from 0 in creation order.
    labels.push_back(label);
    return nodes.emplace(label, graph->createNode()).first->second;
  };
  std::string line;
  for (int lineNumber = 1; std::getline(input, line); ++lineNumber) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string u, v;
    double w = 1.0;
    if (!(fields >> u >> v)) {
      std::cerr << "find-minimum-cut: " << argv[2] << ':' << lineNumber << ": expected 'u v [w]'\n";
      return 65;
    }
    // The weight is optional. When it is missing the stream is already at its end and w keeps 1.0:
    // "a b" weighs 1, "a b 2.5" weighs 2.5.
    fields >> w;
    weight->setEdgeValue(graph->createEdge(nodeOf(u), nodeOf(v)), w);
  }

  ksn::DataSet parameters;
  parameters.set("metric", weight);
  parameters.set("result", selection);
  ksn::AlgorithmContext context(graph.get(), &parameters);
  // Declared after the graph, the parameters and the context, so it is destroyed before the
  // objects it was given pointers to.
  std::unique_ptr<ksn::Plugin> plugin(ksn::PluginLister::getPluginObject("Minimum Cut", &context));
  // The cast of a null pointer is null too, so one test covers both a missing object and a plugin
  // that is not an algorithm.
  auto* algorithm = dynamic_cast<ksn::Algorithm*>(plugin.get());
  if (algorithm == nullptr || !algorithm->run()) {
    std::cerr << "find-minimum-cut: the plugin did not run\n";
    return 70;
  }

  double total = 0;
  ksn::edge e;
  ksnForEach(e, graph->edgeIterator()) {
    // The selection was handed over as "result"; edges marked true in it form the cut. Two such
    // edges of weight 2 and 1.5 give a total of 3.5.
    if (!selection->getEdgeValue(e)) continue;
    total += weight->getEdgeValue(e);
    std::cout << labels[graph->edgeSource(e).id] << ' ' << labels[graph->edgeTarget(e).id] << ' '
              << weight->getEdgeValue(e) << '\n';
  }
  std::cout << "cut weight " << total << '\n';
  return 0;
}
