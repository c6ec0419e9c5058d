// kestrin mincut --all through the whole program: the count, the listed cuts, the cactus of the
// JSON answer and the per-edge counts of -o against every bipartition of small random graphs,
// and the shapes of the text answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CliSupport.h"

namespace kestrin::test {
namespace {

using json = nlohmann::json;

struct Edge {
  int u, v, w;
};

struct SmallGraph {
  int nodes = 0;
  std::vector<Edge> edges;
  std::string text() const {
    std::ostringstream out;
    for (const Edge& e : edges) out << 'v' << e.u << " v" << e.v << ' ' << e.w << '\n';
    return out.str();
  }
};

// Connected: a random tree first, then more edges; weights 1..3, loops and parallels allowed.
SmallGraph randomGraph(unsigned seed) {
  std::mt19937 random(seed);
  SmallGraph g;
  g.nodes = 3 + static_cast<int>(random() % 9);
  const auto weight = [&]() { return 1 + static_cast<int>(random() % 3); };
  for (int v = 1; v < g.nodes; ++v) g.edges.push_back({static_cast<int>(random() % v), v, weight()});
  for (int i = static_cast<int>(random() % g.nodes); i > 0; --i)
    g.edges.push_back({static_cast<int>(random() % g.nodes), static_cast<int>(random() % g.nodes),
                       weight()});
  return g;
}

// Every lightest bipartition, as the set of labels of the side without v0.
struct Lightest {
  int weight = 0;
  std::set<std::set<std::string>> cuts;
  std::vector<int> perEdge;  // how many of them each edge crosses
};

Lightest lightest(const SmallGraph& g) {
  Lightest out;
  std::vector<unsigned> sides;
  out.weight = -1;
  for (unsigned side = 2; side < (1u << g.nodes); side += 2) {
    int w = 0;
    for (const Edge& e : g.edges) w += ((side >> e.u) & 1) != ((side >> e.v) & 1) ? e.w : 0;
    if (out.weight < 0 || w < out.weight) out.weight = w, sides.clear();
    if (w == out.weight) sides.push_back(side);
  }
  out.perEdge.assign(g.edges.size(), 0);
  for (const unsigned side : sides) {
    std::set<std::string> labels;
    for (int v = 0; v < g.nodes; ++v)
      if ((side >> v) & 1) labels.insert("v" + std::to_string(v));
    out.cuts.insert(labels);
    for (std::size_t i = 0; i < g.edges.size(); ++i)
      out.perEdge[i] += ((side >> g.edges[i].u) & 1) != ((side >> g.edges[i].v) & 1);
  }
  return out;
}

TEST(AllCuts, JsonAnswerHoldsEveryLightestBipartitionOnce) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    const SmallGraph g = randomGraph(seed);
    SCOPED_TRACE("seed " + std::to_string(seed) + ":\n" + g.text());
    const Lightest expected = lightest(g);
    ScratchFolder folder;
    folder.write("g.txt", g.text());
    const std::vector<std::string> arguments{"mincut", "g.txt", "--all", "--output", "json",
                                             "-q", "-o", "out.graphml"};
    const Outcome outcome = runKestrin(folder, arguments);
    ASSERT_EQ(outcome.exitCode, 0) << describe(arguments, outcome);
    const json answer = json::parse(outcome.standardOutput);
    const json& all = answer.at("minimum_cuts");
    EXPECT_EQ(all.at("weight").get<double>(), expected.weight);
    EXPECT_EQ(all.at("count").get<std::size_t>(), expected.cuts.size());
    std::set<std::set<std::string>> listed;
    for (const json& side : all.at("cuts")) listed.insert(side.get<std::set<std::string>>());
    EXPECT_EQ(listed, expected.cuts);
    EXPECT_EQ(all.at("cuts").size(), expected.cuts.size()) << "a cut listed twice";
    // Every node in exactly one cactus node.
    std::multiset<std::string> members;
    for (const json& node : all.at("cactus").at("nodes"))
      for (const json& label : node) members.insert(label.get<std::string>());
    EXPECT_EQ(members.size(), static_cast<std::size_t>(g.nodes));
    EXPECT_EQ(std::set<std::string>(members.begin(), members.end()).size(), members.size());

    // -o: each edge's number of minimum cuts, in input order.
    std::ifstream written(folder.path() / "out.graphml");
    const std::string graphml((std::istreambuf_iterator<char>(written)), {});
    std::smatch key;
    ASSERT_TRUE(std::regex_search(graphml, key,
                                  std::regex("<key id=\"([^\"]+)\" for=\"edge\" "
                                             "attr.name=\"minimum_cuts\"")))
        << graphml;
    const std::regex value("<data key=\"" + key[1].str() + "\">([0-9]+)</data>");
    std::vector<int> perEdge;
    std::istringstream lines(graphml);
    for (std::string line; std::getline(lines, line);) {
      std::smatch found;
      if (line.find("<edge ") != std::string::npos && std::regex_search(line, found, value))
        perEdge.push_back(std::stoi(found[1].str()));
    }
    EXPECT_EQ(perEdge, expected.perEdge);
  }
}

TEST(AllCuts, TextListsUpToTheLimitAndSaysHowManyMore) {
  std::ostringstream cycle;
  for (int i = 0; i < 2000; ++i) cycle << 'c' << i << " c" << (i + 1) % 2000 << '\n';
  ScratchFolder folder;
  folder.write("cycle.txt", cycle.str());
  for (const auto& [limit, lines] : std::vector<std::pair<std::string, std::size_t>>{
           {"", 100}, {"3", 3}, {"0", 0}}) {
    std::vector<std::string> arguments{"mincut", "cycle.txt", "--all", "-q"};
    if (!limit.empty()) arguments.insert(arguments.end(), {"--limit", limit});
    const Outcome outcome = runKestrin(folder, arguments);
    ASSERT_EQ(outcome.exitCode, 0) << describe(arguments, outcome);
    std::istringstream text(outcome.standardOutput);
    std::vector<std::string> all;
    for (std::string line; std::getline(text, line);) all.push_back(line);
    ASSERT_GE(all.size(), 6u) << outcome.standardOutput;
    EXPECT_EQ(all[0], "weight 2");
    EXPECT_EQ(all[1], "minimum cuts 1999000");
    EXPECT_EQ(all[2], "cactus nodes 2000");
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [](const std::string& l) { return l.rfind("cut ", 0) == 0; }),
              static_cast<long>(lines));
    EXPECT_EQ(all.back(), "more " + std::to_string(1999000 - lines) + " (--limit N lists more)");
  }
}

TEST(AllCuts, CountsTheSplitsOfComponentsBeyondAnyIntegerType) {
  // 70 components: 2^69 - 1 splits into two sides.
  std::ostringstream text;
  for (int i = 0; i < 70; ++i) text << 'a' << i << " b" << i << '\n';
  ScratchFolder folder;
  folder.write("pairs.txt", text.str());
  const std::vector<std::string> arguments{"mincut", "pairs.txt", "--all", "--output", "json", "-q"};
  const Outcome outcome = runKestrin(folder, arguments);
  ASSERT_EQ(outcome.exitCode, 0) << describe(arguments, outcome);
  EXPECT_NE(outcome.standardOutput.find("\"count\": 590295810358705651711"), std::string::npos)
      << outcome.standardOutput;
  const json answer = json::parse(outcome.standardOutput);
  EXPECT_EQ(answer.at("connected"), false);
  EXPECT_EQ(answer.at("minimum_cuts").at("weight").get<double>(), 0);
}

TEST(AllCuts, OptionsThatDoNotGoWithItAreRefused) {
  ScratchFolder folder;
  folder.write("g.txt", "a b\nb c\nc a\n");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"mincut", "g.txt", "--all", "--plugin", "Minimum Cut"},
        std::vector<std::string>{"mincut", "g.txt", "--limit", "3"}}) {
    const Outcome outcome = runKestrin(folder, arguments);
    EXPECT_EQ(outcome.exitCode, 64) << describe(arguments, outcome);
  }
}

}  // namespace
}  // namespace kestrin::test

namespace kestrin::test {
namespace {

// Without --all the JSON answer says whether the cut is the only minimum cut when the nodes'
// own edges tell: another node of the cut's weight, two nodes, or not known.
TEST(AllCuts, OneCutAnswerSaysWhenItIsNotTheOnlyOne) {
  struct Case {
    const char* edges;
    json only;
    json another;
  };
  const std::vector<Case> cases = {
      {"a b 1\nb c 1\nc a 1\n", false, json::array({"b"})},  // every node alone is a cut
      {"a b 3\n", true, nullptr},
      // Two triangles and a bridge: the bridge is the only minimum cut, which no degree shows.
      {"a b 5\nb c 5\nc a 5\nd e 5\ne f 5\nf d 5\nc d 1\n", nullptr, nullptr},
      {"a b 0.5\nb c 0.5\nc a 0.5\n", nullptr, nullptr},  // not whole: not judged
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    folder.write("g.txt", c.edges);
    const std::vector<std::string> arguments{"mincut", "g.txt", "--output", "json", "-q"};
    const Outcome outcome = runKestrin(folder, arguments);
    ASSERT_EQ(outcome.exitCode, 0) << describe(arguments, outcome);
    const json answer = json::parse(outcome.standardOutput);
    EXPECT_EQ(answer.at("only_minimum_cut"), c.only) << c.edges;
    if (c.another.is_null()) {
      EXPECT_TRUE(answer.at("another_minimum_cut").is_null()) << c.edges;
    } else {
      // Which node is named depends on which cut was shown; it is not the shown side.
      ASSERT_TRUE(answer.at("another_minimum_cut").is_array()) << c.edges;
      EXPECT_EQ(answer.at("another_minimum_cut").size(), 1u);
    }
  }
}

}  // namespace
}  // namespace kestrin::test
