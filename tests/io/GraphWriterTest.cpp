// Every format a graph is written back in, read back by this library's own readers: the same
// labels, edges in the same order, every attribute value, and the answer's flag as a column or
// key of its own. Labels are chosen to need every kind of quoting a format has.
#include <kestrin/io/GraphWriter.h>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <kestrin/io/GmlWriter.h>
#include <kestrin/io/GraphFormat.h>
#include <kestrin/io/GraphReader.h>

#include "IoTestSupport.h"

namespace kestrin::io::test {
namespace {

struct FormatCase {
  const char* name;
  WrittenFormat written;
  GraphFormat read;
  std::vector<std::string> labels;
  bool keepsNodeValues;
};

// A backslash before a letter was read back by GML as an escape ("C:\new" as a line break).
const std::vector<std::string> AWKWARD = {"Youngstown, OH", "say \"hi\"", "a&b; c<d> C:\\new",
                                          "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", "#not a comment"};
const std::vector<std::string> PLAIN = {"a", "b-2", "\xC3\xA9t\xC3\xA9", "x_y", "99"};

const FormatCase FORMATS[] = {
    {"GraphML", WrittenFormat::GraphML, GraphFormat::GraphML, AWKWARD, true},
    {"Gml", WrittenFormat::Gml, GraphFormat::Gml, AWKWARD, true},
    {"Csv", WrittenFormat::Csv, GraphFormat::Csv, AWKWARD, false},
    {"Tsv", WrittenFormat::Tsv, GraphFormat::Tsv, AWKWARD, false},
    {"EdgeList", WrittenFormat::EdgeList, GraphFormat::EdgeList, PLAIN, false},
};

void PrintTo(const FormatCase& c, std::ostream* out) {
  *out << c.name;
}

GraphData sample(const std::vector<std::string>& labels) {
  GraphData graph;
  graph.nodeLabels = labels;
  // Parallel edges, a loop, and an order that is not the order of the nodes.
  graph.edges = {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 3}, {2, 3}, {3, 3}};
  graph.edgeAttributes = {{"weight", {5, 4, 5, 0.1, 1e300, 2, 7}},
                          {"length", {1, 2, 9, 9, 9, 0.5, 3}}};
  return graph;
}

class WrittenGraph : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WrittenGraph, ReadsBackWithTheSameGraphAndAnswer) {
  const FormatCase& c = GetParam();
  const GraphData graph = sample(c.labels);
  const std::vector<bool> selected = {false, false, false, false, false, true, false};
  const std::vector<std::uint8_t> side = {0, 0, 0, 1, 1};
  GraphAnswer answer;
  answer.edgeFlagName = "selected";
  answer.edgeFlags = &selected;
  answer.nodeValueName = "side";
  answer.nodeValues = &side;

  std::ostringstream out;
  writeGraph(out, graph, answer, c.written);
  std::istringstream in(out.str());
  const GraphData back = readGraph(in, "written", c.read);
  SCOPED_TRACE(out.str());

  ASSERT_EQ(back.nodeLabels.size(), graph.nodeLabels.size());
  // Readers number nodes by first appearance, so labels are compared edge by edge.
  ASSERT_EQ(back.edges.size(), graph.edges.size());
  for (std::size_t e = 0; e < graph.edges.size(); ++e) {
    EXPECT_EQ(back.nodeLabels[back.edges[e].first], graph.nodeLabels[graph.edges[e].first]);
    EXPECT_EQ(back.nodeLabels[back.edges[e].second], graph.nodeLabels[graph.edges[e].second]);
  }
  for (const EdgeAttribute& attribute : graph.edgeAttributes) {
    const EdgeAttribute* read = back.findAttribute(attribute.name);
    ASSERT_NE(read, nullptr) << attribute.name;
    EXPECT_EQ(read->values.toVector(), attribute.values.toVector()) << attribute.name;
  }
  const EdgeAttribute* flag = back.findAttribute("selected");
  if (flag != nullptr) {
    EXPECT_EQ(flag->values.toVector(), (std::vector<double>{0, 0, 0, 0, 0, 1, 0}));
  } else {
    // GraphML keeps it as a boolean key, which the reader does not take as a number: it must be
    // written out on every edge.
    EXPECT_EQ(c.written, WrittenFormat::GraphML);
    const std::string text = out.str();
    std::size_t flags = 0;
    for (std::size_t at = text.find("\">false</data>"); at != std::string::npos;
         at = text.find("\">false</data>", at + 1))
      ++flags;
    EXPECT_EQ(flags, 6u) << "every unselected edge says so";
  }
  const bool hasSide = out.str().find("side") != std::string::npos;
  EXPECT_EQ(hasSide, c.keepsNodeValues);
}

INSTANTIATE_TEST_SUITE_P(Formats, WrittenGraph, ::testing::ValuesIn(FORMATS),
                         [](const ::testing::TestParamInfo<FormatCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(WrittenGraph, GmlIsSevenBitAsciiWithCharacterReferences) {
  GraphData graph;
  graph.nodeLabels = {"\xC3\xA9", "\"&\x1b"};
  graph.edges = {{0, 1}};
  std::ostringstream out;
  writeGraph(out, graph, GraphAnswer{}, WrittenFormat::Gml);
  const std::string text = out.str();
  for (const char c : text) EXPECT_LT(static_cast<unsigned char>(c), 0x80u) << text;
  EXPECT_NE(text.find("label \"&#233;\""), std::string::npos) << text;
  EXPECT_NE(text.find("label \"&quot;&amp;&#27;\""), std::string::npos) << text;
}

struct Refusal {
  const char* name;
  WrittenFormat format;
  std::vector<std::string> labels;
  std::vector<EdgeAttribute> attributes;
};

void PrintTo(const Refusal& c, std::ostream* out) {
  *out << c.name;
}

// What a format cannot hold is refused, never written so that it reads back as something else.
const Refusal REFUSALS[] = {
    {"BlankInAPlainEdgeList", WrittenFormat::EdgeList, {"a b", "c"}, {}},
    {"CommaInAPlainEdgeList", WrittenFormat::EdgeList, {"a,b", "c"}, {}},
    {"CommentStartInAPlainEdgeList", WrittenFormat::EdgeList, {"%a", "c"}, {}},
    {"EmptyLabelInAPlainEdgeList", WrittenFormat::EdgeList, {"", "c"}, {}},
    {"MissingValueInAPlainEdgeList", WrittenFormat::EdgeList, {"a", "c"}, {{"w", {NOT_A_NUMBER}}}},
    // A name GML uses itself is no name to rename.
    {"AttributeThatGmlUses", WrittenFormat::Gml, {"a", "c"}, {{"source", {1}}}},
    {"AttributeNamedLikeTheFlag", WrittenFormat::Csv, {"a", "c"}, {{"selected", {1}}}},
    {"ControlCharacterInGraphML", WrittenFormat::GraphML, {"a\x01", "c"}, {}},
    // Written quoted over two lines, which the readers, a row a line, refused to read back.
    {"LineBreakInCsv", WrittenFormat::Csv, {"a\nb", "c"}, {}},
    {"CarriageReturnInTsv", WrittenFormat::Tsv, {"a\rb", "c"}, {}},
};

class UnwritableGraph : public ::testing::TestWithParam<Refusal> {};

TEST_P(UnwritableGraph, IsRefused) {
  GraphData graph;
  graph.nodeLabels = GetParam().labels;
  graph.edges = {{0, 1}};
  graph.edgeAttributes = GetParam().attributes;
  const std::vector<bool> selected = {true};
  GraphAnswer answer;
  answer.edgeFlagName = "selected";
  answer.edgeFlags = &selected;
  std::ostringstream out;
  EXPECT_THROW(writeGraph(out, graph, answer, GetParam().format), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(Formats, UnwritableGraph, ::testing::ValuesIn(REFUSALS),
                         [](const ::testing::TestParamInfo<Refusal>& info) {
                           return std::string(info.param.name);
                         });

// Names GML cannot hold as keys are written under keys made of them, which read back: igraph's
// graph from networkx has a node attribute "_nx_name", a CSV a column "my weight".
TEST(WrittenGraph, GmlWritesNamesThatAreNoKeysUnderKeysMadeOfThem) {
  GraphData graph;
  graph.nodeLabels = {"a", "b"};
  graph.edges = {{0, 1}};
  graph.edgeLines = {1};
  graph.edgeAttributes.push_back(EdgeAttribute{"my weight", {2.5}});
  graph.edgeAttributes.push_back(EdgeAttribute{"my_weight", {3}});
  KeptAttribute name;
  name.name = "_nx_name";
  name.of = KeptAttribute::Of::Node;
  name.values.add(0, "x");
  graph.keptAttributes.push_back(std::move(name));
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"my weight", "my_weight2"}, {"_nx_name", "x_nx_name"}};
  EXPECT_EQ(gmlKeys(graph), expected);
  std::ostringstream out;
  writeGraph(out, graph, GraphAnswer{}, WrittenFormat::Gml);
  std::istringstream in(out.str());
  const GraphData back = readGraph(in, "back", GraphFormat::Gml);
  ASSERT_NE(back.findAttribute("my_weight2"), nullptr) << out.str();
  EXPECT_EQ(back.findAttribute("my_weight2")->values[0], 2.5);
  EXPECT_EQ(back.findAttribute("my_weight")->values[0], 3);
  ASSERT_EQ(back.keptAttributes.size(), 1u) << out.str();
  EXPECT_EQ(back.keptAttributes[0].name, "x_nx_name");
  EXPECT_EQ(back.keptAttributes[0].values.textAt(0), "x");
}

// For Gephi: the weight as GEXF's own, the other attributes declared, the cut's sides as an
// integer node attribute that Gephi's partition colours by, the selection as a boolean.
TEST(WrittenGraph, GexfHoldsTheCutForGephi) {
  const GraphData graph = sample(AWKWARD);
  const std::vector<bool> selected = {false, false, false, false, false, true, false};
  const std::vector<std::uint8_t> side = {0, 0, 0, 1, 1};
  GraphAnswer answer{"selected", &selected, "side", &side};
  std::ostringstream out;
  writeGraph(out, graph, answer, WrittenFormat::Gexf);
  const std::string text = out.str();
  SCOPED_TRACE(text);
  EXPECT_NE(text.find("<attribute id=\"answer\" title=\"side\" type=\"integer\"/>"),
            std::string::npos);
  EXPECT_NE(text.find("weight=\"1e+300\""), std::string::npos);
  std::istringstream in(text);
  const GraphData back = readGraph(in, "written", GraphFormat::Gexf);
  EXPECT_EQ(back.nodeLabels, graph.nodeLabels);
  EXPECT_EQ(back.edges, graph.edges);
  for (const EdgeAttribute& attribute : graph.edgeAttributes) {
    const EdgeAttribute* read = back.findAttribute(attribute.name);
    ASSERT_NE(read, nullptr) << attribute.name;
    EXPECT_EQ(read->values.toVector(), attribute.values.toVector()) << attribute.name;
  }
  ASSERT_EQ(back.keptAttributes.size(), 2u);
  const KeptAttribute& sides = back.keptAttributes[0];
  EXPECT_EQ(sides.name, "side");
  EXPECT_EQ(sides.of, KeptAttribute::Of::Node);
  ASSERT_EQ(sides.values.size(), 5u);
  EXPECT_EQ(sides.values.textAt(3), "1");
  const KeptAttribute& flags = back.keptAttributes[1];
  EXPECT_EQ(flags.name, "selected");
  EXPECT_EQ(flags.type, ValueType::Boolean);
  EXPECT_EQ(flags.fill, "false");
  EXPECT_EQ(flags.values.textAt(5), "true");
}

// Pajek holds labels and the weight: what it holds reads back, quoted labels with blanks too.
TEST(WrittenGraph, PajekHoldsLabelsAndTheWeight) {
  GraphData graph = sample({"a b", "c", "d&e", "f", "\xC3\xA9"});
  graph.edgeAttributes[0].values = {5, 4, NOT_A_NUMBER, 0.1, 1e300, 2, 7};
  graph.directed = true;
  std::ostringstream out;
  writeGraph(out, graph, GraphAnswer{}, WrittenFormat::Pajek);
  std::istringstream in(out.str());
  const GraphData back = readGraph(in, "written", GraphFormat::Pajek);
  SCOPED_TRACE(out.str());
  EXPECT_EQ(back.nodeLabels, graph.nodeLabels);
  EXPECT_EQ(back.edges, graph.edges);
  EXPECT_TRUE(back.directed);
  ASSERT_EQ(back.edgeAttributes.size(), 1u);
  expectValues(back.edgeAttributes[0].values, graph.edgeAttributes[0].values);
  GraphData quote = sample({"say \"hi\"", "b", "c", "d", "e"});
  std::ostringstream ignored;
  EXPECT_THROW(writeGraph(ignored, quote, GraphAnswer{}, WrittenFormat::Pajek),
               std::invalid_argument);
}

TEST(WrittenFormatOfAPath, FollowsTheExtension) {
  EXPECT_EQ(writtenFormatFromPath("cut.graphml"), WrittenFormat::GraphML);
  EXPECT_EQ(writtenFormatFromPath("dir.d/CUT.GML"), WrittenFormat::Gml);
  EXPECT_EQ(writtenFormatFromPath("cut.txt"), WrittenFormat::EdgeList);
  EXPECT_EQ(writtenFormatFromPath("cut.edges"), WrittenFormat::EdgeList);
  EXPECT_EQ(writtenFormatFromPath("cut.csv"), WrittenFormat::Csv);
  EXPECT_EQ(writtenFormatFromPath("cut.tsv"), WrittenFormat::Tsv);
  EXPECT_EQ(writtenFormatFromPath("cut.GEXF"), WrittenFormat::Gexf);
  EXPECT_EQ(writtenFormatFromPath("cut.net"), WrittenFormat::Pajek);
  EXPECT_EQ(writtenFormatFromPath("dir.d/cut"), WrittenFormat::GraphML);
  EXPECT_EQ(writtenFormatFromPath("-"), WrittenFormat::GraphML);
  EXPECT_EQ(writtenFormatFromPath("cut.json"), std::nullopt);
  EXPECT_EQ(writtenFormatFromPath("cut.dot"), std::nullopt);
}

}  // namespace
}  // namespace kestrin::io::test
