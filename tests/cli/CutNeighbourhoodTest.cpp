// --draw on a graph too large to lay out: the picture shows the cut edges, their end nodes and
// as many of those nodes' neighbours as fit, and says so; when even the cut does not fit, or
// there is no cut edge, nothing is drawn and the reason is given.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "CliSupport.h"

namespace kestrin::test {
namespace {

// Two circulant rings of `n` nodes (each node joined to the next two, so four edges meet at
// each node and a ring has no cut lighter than 4), joined by the one bridge a0-b0: the only
// minimum cut. The bridge is listed in the middle, so that input order matters.
std::string twoRingsAndABridge(int n) {
  std::vector<std::string> lines;
  for (const char* ring : {"a", "b"}) {
    for (int i = 0; i < n; ++i) {
      const std::string node = ring + std::to_string(i);
      lines.push_back(node + " " + ring + std::to_string((i + 1) % n));
      lines.push_back(node + " " + ring + std::to_string((i + 2) % n));
    }
  }
  lines.insert(lines.begin() + n, "a0 b0");
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t found = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++found;
  return found;
}

struct DrawCase {
  const char* name;
  std::string graph;
  std::vector<std::string> options;  // before the command ("{plugins}": the tests' plugins)
  std::vector<std::string> extra;    // after the input
  int exitCode;
  std::string stdoutPattern;
  std::string stderrPattern;
  std::size_t nodes;  // drawn, or 0 when no picture is made
  std::size_t edges;
  std::size_t boldEdges;
};

void PrintTo(const DrawCase& c, std::ostream* out) {
  *out << c.name;
}

std::string pathOf(int edges, const std::string& prefix = "") {
  std::string text;
  for (int i = 0; i < edges; ++i)
    text += prefix + std::to_string(i) + " " + prefix + std::to_string(i + 1) + "\n";
  return text;
}

// Chords from each node of ring a to the nodes 3 to `far` places on.
std::string chords(int n, int far) {
  std::string text;
  for (int i = 0; i < n; ++i)
    for (int k = 3; k <= far; ++k)
      text += "a" + std::to_string(i) + " a" + std::to_string((i + k) % n) + "\n";
  return text;
}

const DrawCase CASES[] = {
    // 2,200 nodes: the bridge, its ends, their four ring neighbours each, and the 15 edges among
    // those ten nodes (the bridge, 8 to the ends, 3 in each ring among the neighbours).
    {"BridgeBetweenTwoRings",
     twoRingsAndABridge(1100),
     {},
     {},
     0,
     "^weight 1\nedges 1\n",
     "^kestrin: cut\\.svg: note: the graph is too large to draw \\(2200 nodes, 4401 edges; a "
     "picture shows at most 2000 nodes and 10000 edges\\); drawn instead: the 1 cut edge, its 2 "
     "end nodes and 8 of their 8 neighbours \\(10 of 2200 nodes, 15 of 4401 edges\\)\n$",
     10,
     15,
     1},
    // 1,800 nodes but 10,801 edges: over the edge limit only. a0 has 20 neighbours in its ring.
    {"BridgeBetweenRingsOfManyEdges",
     twoRingsAndABridge(900) + chords(900, 10),
     {},
     {},
     0,
     "^weight 1\nedges 1\n",
     "^kestrin: cut\\.svg: note: the graph is too large to draw \\(1800 nodes, 10801 edges;.*; "
     "drawn instead: the 1 cut edge, its 2 end nodes and 24 of their 24 neighbours \\(26 of "
     "1800 nodes, ",
     26,
     0,
     1},
    // Every edge of a path of 2,001 nodes selected: its ends alone are over the limit.
    {"CutWhoseEndsAreOverTheLimit",
     pathOf(2000),
     {"--plugins", "{plugins}"},
     {"--plugin", "Every Edge"},
     64,
     "^edges 2000$",
     "^kestrin: cut\\.svg: not drawn: the graph is too large to draw \\(2001 nodes, 2000 edges",
     0,
     0,
     0},
    // Two paths and no edge between them: no cut edge to show.
    {"NoCutEdge",
     pathOf(1200) + pathOf(1200, "z"),
     {},
     {},
     64,
     "^the graph is not connected \\(2 components\\): it has no cut$",
     "^kestrin: cut\\.svg: not drawn: the graph is too large to draw \\(2402 nodes",
     0,
     0,
     0},
};

class DrawnNeighbourhood : public testing::TestWithParam<DrawCase> {};

TEST_P(DrawnNeighbourhood, ShowsTheCutOrSaysWhyNot) {
  const DrawCase& c = GetParam();
  ScratchFolder folder;
  folder.write("g.txt", c.graph);
  std::vector<std::string> arguments;
  for (const std::string& option : c.options)
    arguments.push_back(option == "{plugins}" ? std::string(KESTRIN_TEST_PLUGIN_FOLDER) : option);
  for (const char* argument : {"mincut", "g.txt", "--draw", "cut.svg", "--quiet"})
    arguments.push_back(argument);
  arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
  const Outcome outcome = runKestrin(folder, arguments);
  EXPECT_EQ(outcome.exitCode, c.exitCode) << describe(arguments, outcome);
  EXPECT_TRUE(std::regex_search(
      outcome.standardError,
      std::regex(c.stderrPattern, std::regex::ECMAScript | std::regex::multiline)))
      << outcome.standardError;
  EXPECT_TRUE(std::regex_search(
      outcome.standardOutput,
      std::regex(c.stdoutPattern, std::regex::ECMAScript | std::regex::multiline)))
      << "the answer is shown whatever the picture: " << outcome.standardOutput;
  if (c.nodes == 0) {
    EXPECT_FALSE(fs::exists(folder / "cut.svg"));
    return;
  }
  const std::string svg = folder.read("cut.svg");
  EXPECT_EQ(count(svg, "class=\"node\""), c.nodes);
  if (c.edges != 0) {
    EXPECT_EQ(count(svg, "class=\"edge\""), c.edges);
  }
  EXPECT_LE(count(svg, "class=\"edge\""), 10000u);
  EXPECT_EQ(count(svg, "stroke=\"#d62728\""), c.boldEdges) << "the cut edges are drawn bold";
  EXPECT_NE(svg.find("<title>n0</title>"), std::string::npos);
  EXPECT_NE(svg.find(">a0</text>"), std::string::npos);
  EXPECT_NE(svg.find(">b0</text>"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Kestrin, DrawnNeighbourhood, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<DrawCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kestrin::test
