// The machine-readable answers: the JSON document, the edge indexes and the GraphML written back,
// checked against each other and against the input rather than against stored copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CliSupport.h"
#include "CutOracle.h"
#include "Graphs.h"

namespace kestrin::test {
namespace {

using json = nlohmann::json;

// The position of an Edge in its vector is its edge index, the number the answers are compared by,
// so reordering a list changes what the tests expect.
struct Edge {
  std::string source, target;
  double weight;
};

// The edges of graphs::EDGE_LIST / CSV / GRAPHML / GML, in file order, weighed by 'weight'.
const std::vector<Edge> BRIDGED_TRIANGLES = {{"a", "b", 5}, {"a", "c", 4}, {"b", "c", 5},
                                             {"d", "e", 5}, {"d", "f", 4}, {"e", "f", 5},
                                             {"c", "d", 2}};

// Writes one line per edge with no header, so line i of the file holds edge i. The stream's
// default formatting keeps six significant digits, so weights should be short numbers such as 3,
// or the program would read a different value than the test holds.
std::string edgeListOf(const std::vector<Edge>& edges) {
  std::ostringstream text;
  for (const Edge& e : edges) text << e.source << ' ' << e.target << ' ' << e.weight << '\n';
  return text.str();
}

// A run that prints a warning fails here too, since standard error must be empty. The checks are
// EXPECT because an ASSERT cannot be used in a function that returns a value; the outcome is
// returned even after a failure, with the arguments and output already recorded.
Outcome mustSucceed(const ScratchFolder& folder, const std::vector<std::string>& arguments) {
  Outcome outcome = runKestrin(folder, arguments);
  EXPECT_EQ(outcome.exitCode, 0) << describe(arguments, outcome);
  EXPECT_EQ(outcome.standardError, "") << describe(arguments, outcome);
  return outcome;
}

json parseJson(const Outcome& outcome) {
  // The false turns exceptions off: bad text gives a discarded value, so the failure message can
  // show the whole output. A later at() on that value throws and ends the test.
  json document = json::parse(outcome.standardOutput, nullptr, false);
  EXPECT_FALSE(document.is_discarded()) << "not JSON:\n" << outcome.standardOutput;
  return document;
}

// Keeps the printed order and any repeats, so comparing the result with a vector checks the order
// of the lines as well as their content.
std::vector<std::size_t> indexesOf(const std::string& edgesOutput) {
  std::vector<std::size_t> indexes;
  std::istringstream lines(edgesOutput);
  for (std::string line; std::getline(lines, line);) {
    // An empty line or one with a sign or spaces fails this match. The loop still goes on to
    // stoul, which throws when a line does not begin with a number.
    EXPECT_TRUE(std::regex_match(line, std::regex("[0-9]+"))) << "not an index: '" << line << "'";
    indexes.push_back(std::stoul(line));
  }
  return indexes;
}

// The edge ids of a written GraphML whose 'selected' flag is true (ids are e<index>).
std::vector<std::size_t> selectedInGraphML(const std::string& graphml) {
  // The match refers into graphml instead of copying it, so the string must outlive every use of
  // key.
  std::smatch key;
  // The id of the 'selected' key is read from its declaration rather than assumed. The pattern
  // expects the attributes in exactly this order: id, for, attr.name, attr.type.
  const bool found = std::regex_search(
      graphml, key,
      std::regex(
          "<key id=\"([^\"]+)\" for=\"edge\" attr\\.name=\"selected\" attr\\.type=\"boolean\""));
  EXPECT_TRUE(found) << "no boolean 'selected' key:\n" << graphml;
  if (!found) return {};
  // Group 1 is the index and group 2 the content of an edge that has a body; the lazy match ends
  // at the first closing tag. The dot does not match a line break, so such an element has to stand
  // on one line. The second alternative fills group 3 instead, and the loop below skips it because
  // group 1 is unset.
  const std::regex edge("<edge id=\"e([0-9]+)\"[^>]*>(.*?)</edge>|<edge id=\"e([0-9]+)\"[^>]*/>");
  // Searched for as plain text, so the id needs no escaping for a regex.
  const std::string flag = "<data key=\"" + key[1].str() + "\">true</data>";
  std::vector<std::size_t> selected;
  for (auto it = std::sregex_iterator(graphml.begin(), graphml.end(), edge);
       it != std::sregex_iterator(); ++it) {
    if ((*it)[1].matched && (*it)[2].str().find(flag) != std::string::npos)
      selected.push_back(std::stoul((*it)[1].str()));
  }
  return selected;
}

// Checks the document against the input: the sides listed (the smaller one, the first node's on a
// tie, or both when allSides) hold each node once and the unlisted side every other node, as
// many as "side_sizes" says; the cut edges are exactly the input edges between the two sides,
// with their own ends and weights, and the weight is their sum.
void expectCutOfInput(const json& document, const std::vector<Edge>& input,
                      bool allSides = false) {
  const json& cut = document.at("cut");
  const json& sides = cut.at("sides");
  const json& sizes = cut.at("side_sizes");
  ASSERT_EQ(sides.size(), 2u);
  ASSERT_EQ(sizes.size(), 2u);
  std::set<std::string> nodes;
  for (const Edge& e : input) nodes.insert({e.source, e.target});
  std::map<std::string, int> sideOf;
  int unlisted = -1;
  for (int s = 0; s < 2; ++s) {
    EXPECT_GT(sizes[s].get<std::size_t>(), 0u) << "side " << s << " is empty";
    if (sides[s].is_null()) {
      EXPECT_FALSE(allSides) << "side " << s << " is not listed";
      EXPECT_EQ(unlisted, -1) << "neither side is listed";
      unlisted = s;
      continue;
    }
    EXPECT_EQ(sides[s].size(), sizes[s].get<std::size_t>()) << "side " << s;
    for (const json& label : sides[s]) {
      EXPECT_TRUE(sideOf.emplace(label.get<std::string>(), s).second) << label << " twice";
    }
  }
  if (!allSides) {
    ASSERT_NE(unlisted, -1) << "both sides are listed";
    const std::size_t listedSize = sizes[1 - unlisted].get<std::size_t>();
    const std::size_t unlistedSize = sizes[unlisted].get<std::size_t>();
    EXPECT_TRUE(listedSize < unlistedSize || (listedSize == unlistedSize && unlisted == 1))
        << "the listed side is not the smaller one (the first node's on a tie)";
    for (const std::string& node : nodes) sideOf.emplace(node, unlisted);
    EXPECT_EQ(std::count_if(sideOf.begin(), sideOf.end(),
                            [&](const auto& entry) { return entry.second == unlisted; }),
              static_cast<std::ptrdiff_t>(unlistedSize));
  }
  EXPECT_EQ(sideOf.size(), nodes.size());
  EXPECT_EQ(sideOf.size(), document.at("input").at("nodes").get<std::size_t>());

  std::set<std::size_t> crossing;
  double crossingWeight = 0;
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (sideOf.at(input[i].source) != sideOf.at(input[i].target)) {
      crossing.insert(i);
      crossingWeight += input[i].weight;
    }
  }
  std::set<std::size_t> reported;
  for (const json& e : cut.at("edges")) {
    const std::size_t index = e.at("index").get<std::size_t>();
    reported.insert(index);
    ASSERT_LT(index, input.size());
    EXPECT_EQ(e.at("source").get<std::string>(), input[index].source) << "edge " << index;
    EXPECT_EQ(e.at("target").get<std::string>(), input[index].target) << "edge " << index;
    EXPECT_DOUBLE_EQ(e.at("weight").get<double>(), input[index].weight) << "edge " << index;
  }
  EXPECT_EQ(reported, crossing);
  EXPECT_EQ(cut.at("edge_count").get<std::size_t>(), crossing.size());
  EXPECT_DOUBLE_EQ(cut.at("weight").get<double>(), crossingWeight);
}

TEST(JsonAnswer, HoldsEveryPartOfTheAnswer) {
  ScratchFolder folder;
  folder.write("g.csv", graphs::CSV);
  const Outcome outcome = mustSucceed(folder, {"mincut", "g.csv", "--output", "json"});
  const json document = parseJson(outcome);
  ASSERT_TRUE(document.is_object());

  EXPECT_EQ(document.at("plugin"), "Fast Minimum Cut");
  const json& input = document.at("input");
  EXPECT_EQ(input.at("file"), "g.csv");
  EXPECT_EQ(input.at("format"), "csv");
  EXPECT_EQ(input.at("nodes"), 6);
  EXPECT_EQ(input.at("edges"), 7);
  EXPECT_EQ(input.at("components"), 1);
  // "threads" was not given: the plugin's own default.
  EXPECT_EQ(document.at("parameters"), json({{"metric", "weight"}, {"threads", nullptr}}));
  EXPECT_EQ(document.at("connected"), true);
  // The edge c to d is the single link between the triangles and weighs 2. Splitting a triangle
  // costs far more: cutting off a alone takes 5 + 4 = 9.
  EXPECT_EQ(document.at("cut").at("weight"), 2.0);
  // Has to be an ASSERT, because indexing a const JSON array past its end is undefined.
  ASSERT_EQ(document.at("cut").at("edges").size(), 1u);
  EXPECT_EQ(document.at("cut").at("edges")[0],
            json({{"index", 6}, {"source", "c"}, {"target", "d"}, {"weight", 2.0}}));
  // Timings differ from run to run, so just their type and sign are checked. Two steps must be
  // present, and further ones are allowed.
  const json& seconds = document.at("seconds");
  ASSERT_TRUE(seconds.is_object());
  for (const auto& [step, value] : seconds.items()) {
    EXPECT_TRUE(value.is_number()) << step;
    EXPECT_GE(value.get<double>(), 0) << step;
  }
  EXPECT_TRUE(seconds.contains("reading"));
  EXPECT_TRUE(seconds.contains("running"));
  expectCutOfInput(document, BRIDGED_TRIANGLES);
}

TEST(JsonAnswer, ChosenColumnAndUnitWeightsShowInParameters) {
  ScratchFolder folder;
  folder.write("g.csv", graphs::CSV);
  const json byLength =
      parseJson(mustSucceed(folder, {"mincut", "g.csv", "--weight", "length", "--output", "json"}));
  // By length the lightest cut moves from the bridge to node a, which is cut off through edges 0
  // and 1 for a total of 3. A program that ignored the option would still answer 2.
  EXPECT_EQ(byLength.at("parameters").at("metric"), "length");
  EXPECT_EQ(byLength.at("weight_attribute"), "length");
  EXPECT_EQ(byLength.at("cut").at("weight"), 3.0);
  EXPECT_EQ(byLength.at("cut").at("sides")[0], json({"a"}));

  const json unit =
      parseJson(mustSucceed(folder, {"mincut", "g.csv", "--unweighted", "--output", "json"}));
  // Without weights every edge counts as 1, so the bridge costs 1 instead of 2, while splitting a
  // triangle takes at least two edges. The metric is null here, not the name of a column.
  EXPECT_TRUE(unit.at("parameters").at("metric").is_null());
  EXPECT_TRUE(unit.at("weight_attribute").is_null());
  EXPECT_EQ(unit.at("cut").at("weight"), 1.0);
  EXPECT_EQ(unit.at("cut").at("edges")[0].at("weight"), 1.0);
}

// No cut: "cut" is null and "reason" says why; a graph in pieces lists them (each piece against
// the rest is the zero-weight split users of other libraries expect), while the plugin's
// selection stays empty.
TEST(JsonAnswer, DisconnectedGraphSaysWhyAndListsItsComponents) {
  ScratchFolder folder;
  // The pieces are interleaved on purpose: b c comes after x y but still belongs to the piece of
  // a. Node z is known only through its loop, and it must still count as the third component.
  folder.write("d.txt", "a b 1\nx y 1\nb c 1\nz z 2\n");
  const json document = parseJson(mustSucceed(folder, {"mincut", "d.txt", "--output", "json"}));
  EXPECT_EQ(document.at("connected"), false);
  EXPECT_EQ(document.at("input").at("components"), 3);
  // at() throws when the key is missing, so this demands an explicit null rather than an absent
  // "cut".
  EXPECT_TRUE(document.at("cut").is_null());
  EXPECT_EQ(document.at("reason"), "disconnected");
  EXPECT_EQ(document.at("components"), json::parse(R"([["a", "b", "c"], ["x", "y"], ["z"]])"));
  EXPECT_EQ(document.at("selection").at("edges"), json::array());
  EXPECT_EQ(document.at("selection").at("edge_count"), 0);
  EXPECT_EQ(document.at("selection").at("weight"), 0.0);
}

TEST(JsonAnswer, SingleNodeSaysWhyThereIsNoCut) {
  ScratchFolder folder;
  // The loop is the only edge, so the graph has one node. It counts as connected, which is why the
  // reason differs from the disconnected case and no "components" list is expected.
  folder.write("one.txt", "a a 4\n");
  const json document = parseJson(mustSucceed(folder, {"mincut", "one.txt", "--output", "json"}));
  EXPECT_EQ(document.at("connected"), true);
  EXPECT_TRUE(document.at("cut").is_null());
  EXPECT_EQ(document.at("reason"), "fewer than two nodes");
  EXPECT_FALSE(document.contains("components"));
  EXPECT_EQ(document.at("selection").at("edge_count"), 0);
}

// A graph whose cut has edges spread over the file, so that order and index mapping matter:
// two cliques of six joined by three light edges listed first, in the middle and last.
std::vector<Edge> twoCliquesJoinedThreeTimes() {
  // A clique of six has 15 edges, so the joining edges get the indexes 0, 16 and 32 in a list of
  // 33. Cutting off a single node costs at least 5 * 3 = 15, so the three joining edges, weighing
  // 3 together, are the lightest cut.
  std::vector<Edge> edges;
  edges.push_back({"p5", "q0", 1});
  for (const char* side : {"p", "q"}) {
    for (int i = 0; i < 6; ++i)
      for (int j = i + 1; j < 6; ++j)
        edges.push_back({side + std::to_string(i), side + std::to_string(j), 3});
    if (side[0] == 'p') edges.push_back({"p2", "q3", 1});
  }
  edges.push_back({"q5", "p0", 1});
  return edges;
}

TEST(Answers, JsonEdgeIndexesAndWrittenGraphAgree) {
  const std::vector<Edge> input = twoCliquesJoinedThreeTimes();
  ScratchFolder folder;
  folder.write("g.txt", edgeListOf(input));

  // One run gives both the JSON on standard output and the GraphML file, so the two describe the
  // same cut.
  const json document =
      parseJson(mustSucceed(folder, {"mincut", "g.txt", "--output", "json", "-o", "cut.graphml"}));
  expectCutOfInput(document, input);
  EXPECT_EQ(document.at("cut").at("weight"), 3.0);

  // A separate run prints the bare indexes; it must arrive at the same cut as the run above.
  const std::vector<std::size_t> indexes =
      indexesOf(mustSucceed(folder, {"mincut", "g.txt", "--output", "edges"}).standardOutput);
  const std::vector<std::size_t> expected = {0, 16, input.size() - 1};
  EXPECT_EQ(indexes, expected) << "the indexes are those of the three joining edges, ascending";

  std::vector<std::size_t> fromJson;
  for (const json& e : document.at("cut").at("edges")) fromJson.push_back(e.at("index"));
  // Vectors are compared here and below, so the JSON, the index list and the GraphML must also
  // agree on ascending order.
  EXPECT_EQ(fromJson, indexes);

  EXPECT_EQ(selectedInGraphML(folder.read("cut.graphml")), indexes);
}

TEST(Answers, WrittenGraphReadsBackWithTheSameCut) {
  ScratchFolder folder;
  folder.write("g.csv", graphs::CSV);
  mustSucceed(folder, {"mincut", "g.csv", "--weight", "length", "-o", "cut.graphml"});
  const std::string graphml = folder.read("cut.graphml");
  // Edges 0 and 1 are a to b and a to c, the cut by length. The bridge, edge 6, would show that
  // the default column had been used.
  EXPECT_EQ(selectedInGraphML(graphml), (std::vector<std::size_t>{0, 1}));

  // Reads the written file back through the program itself. The patterns accept any number of
  // spaces between name and value, so column widths may change.
  const Outcome check = mustSucceed(folder, {"check", "cut.graphml"});
  EXPECT_TRUE(std::regex_search(check.standardOutput, std::regex("nodes +6\n")))
      << check.standardOutput;
  EXPECT_TRUE(std::regex_search(check.standardOutput, std::regex("edges +7\n")))
      << check.standardOutput;
  EXPECT_TRUE(std::regex_search(check.standardOutput, std::regex("attribute +length from 1 to 9")))
      << check.standardOutput;

  // Both weight columns went into the file: cutting it again gives both answers again.
  const json again = parseJson(
      mustSucceed(folder, {"mincut", "cut.graphml", "--weight", "length", "--output", "json"}));
  EXPECT_EQ(again.at("cut").at("weight"), 3.0);
  const json byWeight =
      parseJson(mustSucceed(folder, {"mincut", "cut.graphml", "--output", "json"}));
  EXPECT_EQ(byWeight.at("cut").at("weight"), 2.0);
}

TEST(Answers, MetisLabelsAreTheNodeNumbers) {
  ScratchFolder folder;
  folder.write("g.graph", graphs::METIS_WEIGHTED);
  const json document = parseJson(mustSucceed(folder, {"mincut", "g.graph", "--output", "json"}));
  EXPECT_EQ(document.at("input").at("format"), "metis");
  ASSERT_EQ(document.at("cut").at("edges").size(), 1u);
  // Labels are strings in the JSON even when the format numbers its nodes, so they are compared
  // with "3" and "4" and not with integers.
  const json& bridge = document.at("cut").at("edges")[0];
  EXPECT_EQ(bridge.at("source"), "3");
  EXPECT_EQ(bridge.at("target"), "4");
  EXPECT_EQ(bridge.at("weight"), 2.0);
  // Edges are numbered by their first listing: 1-2, 1-3, 2-3, then 3-4.
  EXPECT_EQ(bridge.at("index"), 3);
}

// The lightest cut by trying every split of the nodes.
double bruteForceMinimumCut(int nodes, const std::vector<std::pair<int, int>>& ends,
                            const std::vector<double>& weights) {
  // Expects ends and weights to have the same length and node numbers from 0 to nodes - 1. The
  // work doubles with each added node, so this suits small graphs only.
  mincut::CutGraph graph;
  graph.nodeCount = static_cast<unsigned>(nodes);
  for (std::size_t i = 0; i < ends.size(); ++i) {
    graph.edges.push_back(
        {static_cast<unsigned>(ends[i].first), static_cast<unsigned>(ends[i].second), weights[i]});
  }
  return mincut::lightestPartitionByEnumeration(graph).weight;
}

// Random small connected multigraphs with loops and parallel edges, through the whole program.
TEST(Answers, RandomGraphsGetTheLightestCut) {
  ScratchFolder folder;
  for (unsigned seed = 1; seed <= 12; ++seed) {
    std::mt19937 random(seed);
    const int nodes = 3 + static_cast<int>(seed % 7);
    std::vector<std::pair<int, int>> ends;
    std::vector<double> weights;
    std::vector<Edge> input;
    const auto add = [&](int u, int v) {
      ends.emplace_back(u, v);
      weights.push_back(static_cast<double>(random() % 10));
      input.push_back({"v" + std::to_string(u), "v" + std::to_string(v), weights.back()});
    };
    for (int v = 1; v < nodes; ++v) add(static_cast<int>(random() % v), v);  // a spanning tree
    const int extra = static_cast<int>(random() % (2 * nodes));
    for (int i = 0; i < extra; ++i)
      add(static_cast<int>(random() % nodes), static_cast<int>(random() % nodes));
    // The reader numbers nodes by first appearance; shuffling the lines changes that numbering.
    std::vector<std::size_t> order(input.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    std::vector<Edge> shuffled;
    std::vector<std::pair<int, int>> shuffledEnds;
    std::vector<double> shuffledWeights;
    for (const std::size_t i : order) {
      shuffled.push_back(input[i]);
      shuffledEnds.push_back(ends[i]);
      shuffledWeights.push_back(weights[i]);
    }
    folder.write("g.txt", edgeListOf(shuffled));

    SCOPED_TRACE("seed " + std::to_string(seed) + ":\n" + edgeListOf(shuffled));
    // Every other graph with both sides listed.
    const bool allSides = seed % 2 == 0;
    std::vector<std::string> arguments{"mincut", "g.txt", "--output", "json"};
    if (allSides) arguments.insert(arguments.end(), {"--sides", "all"});
    const json document = parseJson(mustSucceed(folder, arguments));
    EXPECT_EQ(document.at("cut").at("weight").get<double>(),
              bruteForceMinimumCut(nodes, shuffledEnds, shuffledWeights));
    expectCutOfInput(document, shuffled, allSides);
  }
}

TEST(Answers, AnswerThatCannotBeWrittenIsAnError) {
  ScratchFolder folder;
  folder.write("g.txt", graphs::EDGE_LIST);
  const std::vector<std::string> arguments = {"mincut", "g.txt"};
  // Writes to /dev/full fail for lack of space, so the run computes its answer but cannot deliver
  // it. The empty arguments leave standard input, the environment and the executable at their
  // defaults.
  const Outcome outcome = runKestrin(folder, arguments, "", {}, "", "/dev/full");
  EXPECT_EQ(outcome.exitCode, 74) << describe(arguments, outcome);
  EXPECT_NE(outcome.standardError.find("standard output"), std::string::npos)
      << describe(arguments, outcome);
}

TEST(Answers, ListThatCannotBeWrittenIsAnError) {
  ScratchFolder folder;
  const std::vector<std::string> arguments = {"list"};
  const Outcome outcome = runKestrin(folder, arguments, "", {}, "", "/dev/full");
  // The list command needs no graph, so this covers a failed write on a path that reads no input.
  EXPECT_EQ(outcome.exitCode, 74) << describe(arguments, outcome);
}

}  // namespace
}  // namespace kestrin::test
