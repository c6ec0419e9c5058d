// The minimum cut of a graph file, through an installed kestrin: the formats library reads the
// file and chooses its weights, the host library loads the plugins and runs the minimum cut.
//   cut-of-file PLUGIN_FOLDER GRAPH_FILE
#include <exception>
#include <functional>
#include <iostream>
#include <optional>

#include <kestrin/PluginLister.h>
#include <kestrin/host/MinimumCutRun.h>
#include <kestrin/host/PluginCatalog.h>
#include <kestrin/io/GraphReader.h>
#include <kestrin/io/WeightChoice.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: cut-of-file PLUGIN_FOLDER GRAPH_FILE\n";
    return 64;
  }
  try {
    kestrin::loadPlugins({}, {argv[1]}, nullptr);
    kestrin::io::GraphData graph = kestrin::io::readGraphFile(argv[2], std::nullopt);
    const kestrin::io::WeightChoice weights = kestrin::io::chooseWeights(graph, {});
    const kestrin::MinimumCutPlan plan =
        kestrin::planMinimumCut("", std::nullopt, kestrin::ThreadsWithoutParameter::Ignore);
    const kestrin::MinimumCutInput input{static_cast<std::uint32_t>(graph.nodeCount()),
                                         &graph.edges, {weights.weights(), weights.attribute}};
    for (const std::string& warning : kestrin::minimumCutWarnings(plan, input))
      std::cerr << "cut-of-file: warning: " << warning << '\n';
    const kestrin::CutAnswer answer = kestrin::runMinimumCut(
        plan, input, [](const std::function<void()>& run) { run(); });
    std::cout << "weight " << answer.cut.weight << "\nedges " << answer.cut.edgeCount
              << "\nplugin " << answer.plugin << '\n';
  } catch (const std::exception& failure) {
    std::cerr << "cut-of-file: " << failure.what() << '\n';
    return 1;
  }
  ksn::PluginLister::unloadPluginLibraries();
  return 0;
}
