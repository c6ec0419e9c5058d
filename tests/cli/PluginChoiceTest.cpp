// kestrin mincut with each of its plugins and thread counts, through the whole program: the same
// weight from every choice, the answer naming the plugin that gave it and the threads it was
// given, on the bundled graphs of known minimum cut and on random multigraphs.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CliSupport.h"

namespace kestrin::test {
namespace {

using json = nlohmann::json;

struct Graph {
  std::string name;
  std::string edgeList;
  double weight;  // of its minimum cut; -1 when only the plugins' agreement is checked
};

// A bundled data file ("# expect_weight W", a line "n m", then "u v w" lines) as an edge list.
Graph dataFile(const std::string& name) {
  std::ifstream in(std::string(KESTRIN_MINCUT_DATA_DIR) + "/" + name);
  EXPECT_TRUE(in) << name;
  Graph graph{name, "", -1};
  bool sizesSeen = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("# expect_weight ", 0) == 0) graph.weight = std::stod(line.substr(16));
    if (line.empty() || line[0] == '#') continue;
    if (!sizesSeen) {
      sizesSeen = true;
      continue;
    }
    graph.edgeList += line + "\n";
  }
  return graph;
}

// Connected random multigraphs with loops, parallel edges and zero weights.
Graph randomGraph(unsigned seed) {
  std::mt19937 random(seed);
  const int nodes = 20 + static_cast<int>(random() % 40);
  std::ostringstream text;
  const auto add = [&](int u, int v) {
    text << 'v' << u << " v" << v << ' ' << random() % 10 << '\n';
  };
  for (int v = 1; v < nodes; ++v) add(static_cast<int>(random() % v), v);
  for (int i = 0; i < 3 * nodes; ++i)
    add(static_cast<int>(random() % nodes), static_cast<int>(random() % nodes));
  return {"random seed " + std::to_string(seed), text.str(), -1};
}

struct Choice {
  std::vector<std::string> options;
  std::string plugin;   // the name the answer must give
  std::string threads;  // the parameter the answer must show ("" for none)
};

const std::vector<Choice> CHOICES = {
    {{}, "Fast Minimum Cut", ""},
    {{"--threads", "1"}, "Fast Minimum Cut", "1"},
    {{"--threads", "3"}, "Fast Minimum Cut", "3"},
    {{"--plugin", "Fast Minimum Cut", "--threads", "0"}, "Fast Minimum Cut", "0"},
    {{"--plugin", "Minimum Cut"}, "Minimum Cut", ""},
};

void expectSameWeightFromEveryChoice(const Graph& graph) {
  SCOPED_TRACE(graph.name);
  ScratchFolder folder;
  folder.write("g.txt", graph.edgeList);
  double first = -1;
  for (const Choice& choice : CHOICES) {
    std::vector<std::string> arguments{"mincut", "g.txt", "--output", "json"};
    arguments.insert(arguments.end(), choice.options.begin(), choice.options.end());
    const Outcome outcome = runKestrin(folder, arguments);
    ASSERT_EQ(outcome.exitCode, 0) << describe(arguments, outcome);
    const json answer = json::parse(outcome.standardOutput, nullptr, false);
    ASSERT_FALSE(answer.is_discarded()) << outcome.standardOutput;
    EXPECT_EQ(answer.at("plugin"), choice.plugin) << describe(arguments, outcome);
    const json& parameters = answer.at("parameters");
    if (choice.threads.empty()) {
      EXPECT_TRUE(!parameters.contains("threads") || parameters.at("threads").is_null())
          << describe(arguments, outcome);
    } else {
      EXPECT_EQ(parameters.at("threads"), choice.threads) << describe(arguments, outcome);
    }
    const double weight = answer.at("cut").at("weight").get<double>();
    if (graph.weight >= 0) {
      EXPECT_EQ(weight, graph.weight) << describe(arguments, outcome);
    }
    if (first < 0) first = weight;
    EXPECT_EQ(weight, first) << describe(arguments, outcome);
  }
}

TEST(PluginChoice, BundledGraphsGetTheirKnownWeightFromEveryChoice) {
  for (const char* name :
       {"bgl_prgen_20_70_2.txt", "bgl_prgen_50_40_2.txt", "bgl_prgen_50_70_2.txt"}) {
    const Graph graph = dataFile(name);
    ASSERT_GT(graph.weight, 0) << name << " names no expected weight";
    expectSameWeightFromEveryChoice(graph);
  }
}

TEST(PluginChoice, RandomMultigraphsGetOneWeightFromEveryChoice) {
  for (unsigned seed = 1; seed <= 6; ++seed) expectSameWeightFromEveryChoice(randomGraph(seed));
}

}  // namespace
}  // namespace kestrin::test
