// `kestrin mincut FILE -o OUT` where FILE already holds an edge attribute 'selected' or a node
// attribute 'side': kestrin's own output read again, or a file a user marked. The new answer
// takes their place in OUT, the cut is the one FILE gives without -o, and stderr says once what
// was replaced. (Refusing these files made kestrin unable to read its own output again.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <kestrin/io/GraphData.h>
#include <kestrin/io/GraphReader.h>

#include "CliSupport.h"

namespace kestrin::test {
namespace {

// Two triangles joined by the bridge c-d, the only lightest cut: its sides are {a,b,c}, {d,e,f}.
const std::string TRIANGLES = "a b 3\na c 3\nb c 3\nc d 1\nd e 3\nd f 3\ne f 3\n";

const std::string MARKED_GRAPHML_HEAD =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">\n"
    "  <key id=\"w\" for=\"edge\" attr.name=\"weight\" attr.type=\"int\"/>\n";

// The triangles as GraphML with a user's 'selected' of `type` (the same value on every edge)
// and, when `side` is given, a text 'side' on every node.
std::string markedGraphml(const std::string& type, const std::string& value,
                          const std::string& side) {
  std::ostringstream out;
  out << MARKED_GRAPHML_HEAD << "  <key id=\"s\" for=\"edge\" attr.name=\"selected\" attr.type=\""
      << type << "\"/>\n";
  if (!side.empty())
    out << "  <key id=\"n\" for=\"node\" attr.name=\"side\" attr.type=\"string\"/>\n";
  out << "  <graph edgedefault=\"undirected\">\n";
  for (const char* node : {"a", "b", "c", "d", "e", "f"}) {
    out << "    <node id=\"" << node << "\">";
    if (!side.empty()) out << "<data key=\"n\">" << side << "</data>";
    out << "</node>\n";
  }
  std::istringstream edges(TRIANGLES);
  std::string u, v, w;
  while (edges >> u >> v >> w)
    out << "    <edge source=\"" << u << "\" target=\"" << v << "\"><data key=\"w\">" << w
        << "</data><data key=\"s\">" << value << "</data></edge>\n";
  out << "  </graph>\n</graphml>\n";
  return out.str();
}

std::string markedCsv(const std::string& value) {
  std::string out = "source,target,weight,selected\n";
  std::istringstream edges(TRIANGLES);
  std::string u, v, w;
  while (edges >> u >> v >> w) out += u + "," + v + "," + w + "," + value + "\n";
  return out;
}

std::string markedGml(const std::string& value, const std::string& side) {
  // Nodes a..f are ids 1..6.
  std::string out = "graph [\n";
  for (const char node : std::string("abcdef"))
    out += "  node [ id " + std::to_string(node - 'a' + 1) + " label \"" + node + "\" side " +
           side + " ]\n";
  std::istringstream edges(TRIANGLES);
  char u, v;
  std::string w;
  while (edges >> u >> v >> w)
    out += "  edge [ source " + std::to_string(u - 'a' + 1) + " target " +
           std::to_string(v - 'a' + 1) + " weight " + w + " selected " + value + " ]\n";
  return out + "]\n";
}

const std::string BOTH = "edge attribute 'selected' and node attribute 'side' are";
const std::string EDGES = "edge attribute 'selected' is";
const std::string NODES = "node attribute 'side' is";

struct ReplacedCase {
  const char* name;
  // Either kestrin's own output: `first` is written from TRIANGLES by a first run...
  std::string first;
  // ... or a file a user marked (then `first` is empty).
  std::string marked;
  std::string markedName;
  std::string output;    // of the second run; its extension chooses the format
  std::string replaced;  // what the note says was replaced
};

void PrintTo(const ReplacedCase& c, std::ostream* out) {
  *out << c.name;
}

const ReplacedCase CASES[] = {
    // GraphML writes 'selected' as booleans, GML and CSV as 0 and 1 (numbers when read again).
    {"OwnGraphmlToGraphml", "cut.graphml", "", "", "again.graphml", BOTH},
    {"OwnGmlToGml", "cut.gml", "", "", "again.gml", BOTH},
    {"OwnCsvToCsv", "cut.csv", "", "", "again.csv", EDGES},
    {"OwnGraphmlToGml", "cut.graphml", "", "", "again.gml", BOTH},
    {"OwnGmlToGraphml", "cut.gml", "", "", "again.graphml", BOTH},
    // A CSV holds no node attributes: the input's 'side' is left out (and said so), not replaced.
    {"OwnGraphmlToCsv", "cut.graphml", "", "", "again.csv", EDGES},
    {"OwnCsvToGraphml", "cut.csv", "", "", "again.graphml", EDGES},
    {"MarkedBooleanGraphml", "", markedGraphml("boolean", "true", "left"), "m.graphml",
     "again.graphml", BOTH},
    {"MarkedNumericGraphml", "", markedGraphml("int", "5", ""), "m.graphml", "again.gml", EDGES},
    {"MarkedTextGraphml", "", markedGraphml("string", "maybe", ""), "m.graphml", "again.csv",
     EDGES},
    {"MarkedTextCsv", "", markedCsv("yes"), "m.csv", "again.csv", EDGES},
    {"MarkedNumericCsv", "", markedCsv("7"), "m.csv", "again.graphml", EDGES},
    {"MarkedTextGml", "", markedGml("\"yes\"", "\"left\""), "m.gml", "again.gml", BOTH},
    {"MarkedNumericGml", "", markedGml("1", "2"), "m.gml", "again.graphml", BOTH},
    {"MarkedSideOnlyGml", "",
     "graph [\n  node [ id 1 side 9 ]\n  node [ id 2 side 9 ]\n"
     "  edge [ source 1 target 2 weight 4 ]\n]\n",
     "m.gml", "again.gml", NODES},
};

bool holdsNodes(const std::string& output) {
  return output.find(".csv") == std::string::npos;
}

// Every edge's flag in 'selected', numeric or kept ("true"/"1"); fails the test unless there is
// exactly one attribute of that name.
std::vector<bool> flagsOf(const io::GraphData& graph) {
  std::vector<bool> flags(graph.edgeCount(), false);
  int found = 0;
  if (const io::EdgeAttribute* attribute = graph.findAttribute("selected")) {
    ++found;
    for (std::size_t e = 0; e < graph.edgeCount(); ++e) flags[e] = attribute->values[e] == 1;
  }
  for (const io::KeptAttribute& attribute : graph.keptAttributes) {
    if (attribute.of != io::KeptAttribute::Of::Edge || attribute.name != "selected") continue;
    ++found;
    for (std::size_t i = 0; i < attribute.values.size(); ++i)
      flags[attribute.values.indexAt(i)] = attribute.values.textAt(i) == "true";
  }
  EXPECT_EQ(found, 1) << "one edge attribute 'selected'";
  return flags;
}

// Every node's 'side' as written, "" for none; fails the test unless there is exactly one.
std::vector<std::string> sidesOf(const io::GraphData& graph) {
  std::vector<std::string> sides(graph.nodeCount());
  int found = 0;
  for (const io::KeptAttribute& attribute : graph.keptAttributes) {
    if (attribute.of != io::KeptAttribute::Of::Node || attribute.name != "side") continue;
    ++found;
    for (std::size_t i = 0; i < attribute.values.size(); ++i)
      sides[attribute.values.indexAt(i)] = std::string(attribute.values.textAt(i));
  }
  EXPECT_EQ(found, 1) << "one node attribute 'side'";
  return sides;
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class AnswerReplaced : public testing::TestWithParam<ReplacedCase> {};

TEST_P(AnswerReplaced, ByTheNewAnswerWithOneNote) {
  const ReplacedCase& c = GetParam();
  ScratchFolder folder;
  std::string input = c.markedName;
  std::string firstCut;
  if (!c.first.empty()) {
    folder.write("g.txt", TRIANGLES);
    const std::vector<std::string> first = {"mincut",   "g.txt", "-o",     c.first,
                                            "--output", "edges", "--quiet"};
    const Outcome made = runKestrin(folder, first);
    ASSERT_EQ(made.exitCode, 0) << describe(first, made);
    input = c.first;
    firstCut = made.standardOutput;
  } else {
    folder.write(input, c.marked);
  }

  // The cut the input gives when nothing is written.
  const std::vector<std::string> plain = {"mincut", input, "--output", "edges", "--quiet"};
  const Outcome expected = runKestrin(folder, plain);
  ASSERT_EQ(expected.exitCode, 0) << describe(plain, expected);
  ASSERT_FALSE(expected.standardOutput.empty());

  const std::vector<std::string> again = {"mincut",   input,   "-o",     c.output,
                                          "--output", "edges", "--quiet"};
  const Outcome outcome = runKestrin(folder, again);
  ASSERT_EQ(outcome.exitCode, 0) << describe(again, outcome);
  EXPECT_EQ(outcome.standardOutput, expected.standardOutput) << "the same cut";
  if (!firstCut.empty()) {
    EXPECT_EQ(outcome.standardOutput, firstCut) << "as the first run's";
  }
  EXPECT_EQ(count(outcome.standardError, "replaced"), 1u) << outcome.standardError;
  EXPECT_NE(outcome.standardError.find("kestrin: " + c.output + ": note: the input's " +
                                       c.replaced + " replaced by this cut's\n"),
            std::string::npos)
      << outcome.standardError;

  const io::GraphData before = io::readGraphFile(folder.file(input));
  const io::GraphData written = io::readGraphFile(folder.file(c.output));
  ASSERT_EQ(written.edges, before.edges);
  std::vector<bool> cut(written.edgeCount(), false);
  std::istringstream indexes(outcome.standardOutput);
  for (std::size_t e; indexes >> e;) cut.at(e) = true;
  EXPECT_EQ(flagsOf(written), cut) << "'selected' holds the new answer, on every edge";
  if (holdsNodes(c.output)) {
    const std::vector<std::string> sides = sidesOf(written);
    for (std::size_t e = 0; e < written.edgeCount(); ++e) {
      const auto [u, v] = written.edges[e];
      EXPECT_TRUE(sides[u] == "0" || sides[u] == "1") << "node " << u << ": " << sides[u];
      EXPECT_EQ(sides[u] != sides[v], cut[e]) << "edge " << e;
    }
  }
  // The weight is never what gives way.
  ASSERT_NE(written.findAttribute("weight"), nullptr);
  EXPECT_EQ(written.findAttribute("weight")->values.toVector(),
            before.findAttribute("weight")->values.toVector());
}

INSTANTIATE_TEST_SUITE_P(Kestrin, AnswerReplaced, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<ReplacedCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kestrin::test
