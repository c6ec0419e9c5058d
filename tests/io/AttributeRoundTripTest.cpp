// Writing a graph back keeps every attribute its reader kept: files that networkx, igraph and
// Gephi wrote themselves are read, written in a format, and read again, and every node and edge
// attribute comes back with the same values (and, where the format declares types, the same
// type). Then text that every writer must escape or refuse.
#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <kestrin/io/GraphFormat.h>
#include <kestrin/io/GraphReader.h>
#include <kestrin/io/GraphWriter.h>

#include "IoTestSupport.h"

namespace kestrin::io::test {
namespace {

std::string dataFile(const std::string& name) {
  return std::string(KESTRIN_IO_TEST_DATA) + "/" + name;
}

GraphFormat readFormatOf(WrittenFormat format) {
  switch (format) {
    case WrittenFormat::GraphML:
      return GraphFormat::GraphML;
    case WrittenFormat::Gml:
      return GraphFormat::Gml;
    case WrittenFormat::EdgeList:
      return GraphFormat::EdgeList;
    case WrittenFormat::Csv:
      return GraphFormat::Csv;
    case WrittenFormat::Tsv:
      return GraphFormat::Tsv;
    case WrittenFormat::Gexf:
      return GraphFormat::Gexf;
    case WrittenFormat::Pajek:
      return GraphFormat::Pajek;
  }
  return GraphFormat::GraphML;
}

bool holdsNodes(WrittenFormat format) {
  return format == WrittenFormat::GraphML || format == WrittenFormat::Gml ||
         format == WrittenFormat::Gexf;
}

bool declaresTypes(WrittenFormat format) {
  return format == WrittenFormat::GraphML;
}

GraphData writtenAndRead(const GraphData& graph, WrittenFormat format) {
  std::ostringstream out;
  writeGraph(out, graph, GraphAnswer{}, format);
  return readText(readFormatOf(format), out.str());
}

// Every value of a kept attribute as element -> text, with its fill applied to the elements
// that hold none, since formats without defaults write the fill out on each.
std::vector<std::pair<std::size_t, std::string>> valuesOf(const KeptAttribute& attribute,
                                                          std::size_t count) {
  std::vector<std::pair<std::size_t, std::string>> values;
  std::size_t held = 0;
  for (std::size_t element = 0; element < count; ++element) {
    if (held < attribute.values.size() && attribute.values.indexAt(held) == element) {
      values.emplace_back(element, std::string(attribute.values.textAt(held++)));
    } else if (attribute.hasFill) {
      values.emplace_back(element, attribute.fill);
    }
  }
  return values;
}

const KeptAttribute* findKept(const GraphData& graph, const std::string& name,
                              KeptAttribute::Of of) {
  for (const KeptAttribute& attribute : graph.keptAttributes)
    if (attribute.name == name && attribute.of == of) return &attribute;
  return nullptr;
}

// `again` holds everything of `first` that `format` can carry.
void expectSameAttributes(const GraphData& first, const GraphData& again, WrittenFormat format) {
  if (holdsNodes(format)) {
    EXPECT_EQ(again.nodeLabels, first.nodeLabels);
    EXPECT_EQ(again.edges, first.edges);
  } else {
    // An edge list names nodes as its edges meet them: the edges stay, by their ends' labels.
    ASSERT_EQ(again.edges.size(), first.edges.size());
    for (std::size_t e = 0; e < first.edges.size(); ++e) {
      EXPECT_EQ(again.nodeLabels[again.edges[e].first], first.nodeLabels[first.edges[e].first]);
      EXPECT_EQ(again.nodeLabels[again.edges[e].second], first.nodeLabels[first.edges[e].second]);
    }
  }
  ASSERT_EQ(again.edgeAttributes.size(), first.edgeAttributes.size());
  for (std::size_t a = 0; a < first.edgeAttributes.size(); ++a) {
    const EdgeAttribute& was = first.edgeAttributes[a];
    const EdgeAttribute* is = again.findAttribute(was.name);
    ASSERT_NE(is, nullptr) << was.name;
    if (declaresTypes(format)) {
      EXPECT_EQ(is->type, was.type) << was.name;
    }
    expectValues(is->values, was.values);
  }
  std::size_t expectedKept = 0;
  for (const KeptAttribute& was : first.keptAttributes) {
    const bool node = was.of == KeptAttribute::Of::Node;
    if (node && !holdsNodes(format)) continue;
    ++expectedKept;
    const KeptAttribute* is = findKept(again, was.name, was.of);
    ASSERT_NE(is, nullptr) << (node ? "node " : "edge ") << was.name;
    if (declaresTypes(format) || was.type == ValueType::String) {
      EXPECT_EQ(is->type, was.type) << was.name;
    }
    const std::size_t count = node ? first.nodeCount() : first.edgeCount();
    EXPECT_EQ(valuesOf(*is, count), valuesOf(was, count)) << was.name;
  }
  EXPECT_EQ(again.keptAttributes.size(), expectedKept);
}

struct ToolCase {
  const char* name;
  std::string file;  // in tests/io/data, or the text itself when `text` is set
  WrittenFormat format;
  std::vector<std::string> kept;  // names the first read must keep ("node:" or "edge:" first)
  std::string text = {};
  GraphFormat textFormat = GraphFormat::Csv;
};

void PrintTo(const ToolCase& c, std::ostream* out) {
  *out << c.name;
}

// A Gephi edge export, as the edge list reader's tests hold it: text columns, one mostly empty.
const std::string GEPHI_EDGES =
    "Source,Target,Type,Id,Label,Weight\n1,2,Undirected,0,,3\n2,3,Undirected,1,,1.5\n"
    "3,1,Undirected,2,road,\n";
// networkx's write_edgelist with data: numbers, strings and a boolean in one dictionary.
const std::string NETWORKX_DICTS =
    "a b {'weight': 3, 'colour': 'red', 'bridge': False}\n"
    "b c {'weight': 2.5, 'colour': 'blue'}\n"
    "a c {'weight': 4, 'bridge': True}\n";

const ToolCase TOOL_CASES[] = {
    {"KarateNetworkxGraphmlToGraphml",
     "karate-networkx.graphml",
     WrittenFormat::GraphML,
     {"node:club"}},
    {"KarateNetworkxGraphmlToGml", "karate-networkx.graphml", WrittenFormat::Gml, {"node:club"}},
    {"KarateNetworkxGmlToGml", "karate-networkx.gml", WrittenFormat::Gml, {"node:club"}},
    {"KarateNetworkxGraphmlToGexf", "karate-networkx.graphml", WrittenFormat::Gexf, {"node:club"}},
    {"NetworkxGexfToGexf", "networkx.gexf", WrittenFormat::Gexf, {}},
    {"KarateNetworkxGmlToGraphml", "karate-networkx.gml", WrittenFormat::GraphML, {"node:club"}},
    {"KarateNetworkxGraphmlToCsv", "karate-networkx.graphml", WrittenFormat::Csv, {"node:club"}},
    {"KarateIgraphGmlToGraphml", "karate-igraph.gml", WrittenFormat::GraphML, {}},
    {"NetworkxNodeWeightToGraphml",
     "networkx-node-weight.graphml",
     WrittenFormat::GraphML,
     {"node:weight"}},
    {"NetworkxNodeWeightToGml",
     "networkx-node-weight.graphml",
     WrittenFormat::Gml,
     {"node:weight"}},
    {"NetworkxIntAndFloatToGraphml", "networkx-int-and-float.graphml", WrittenFormat::GraphML, {}},
    {"NetworkxStringWeightToGraphml", "networkx-string-weight.graphml", WrittenFormat::GraphML, {}},
    {"NetworkxGmlToGml", "networkx.gml", WrittenFormat::Gml, {}},
    {"NetworkxDirectedGraphmlToGml", "networkx-directed.graphml", WrittenFormat::Gml, {}},
    {"IgraphNamesGraphmlToGraphml", "igraph-names.graphml", WrittenFormat::GraphML, {}},
    {"IgraphNameAndLabelGmlToGml", "igraph-name-and-label.gml", WrittenFormat::Gml, {}},
    {"GephiCsvToCsv", "", WrittenFormat::Csv, {"edge:Type", "edge:Label"}, GEPHI_EDGES},
    {"GephiCsvToTsv", "", WrittenFormat::Tsv, {"edge:Type", "edge:Label"}, GEPHI_EDGES},
    {"GephiCsvToGraphml", "", WrittenFormat::GraphML, {"edge:Type", "edge:Label"}, GEPHI_EDGES},
    {"GephiCsvToGml", "", WrittenFormat::Gml, {"edge:Type", "edge:Label"}, GEPHI_EDGES},
    {"NetworkxDictionariesToCsv",
     "",
     WrittenFormat::Csv,
     {"edge:colour", "edge:bridge"},
     NETWORKX_DICTS,
     GraphFormat::EdgeList},
    {"NetworkxDictionariesToGraphml",
     "",
     WrittenFormat::GraphML,
     {"edge:colour", "edge:bridge"},
     NETWORKX_DICTS,
     GraphFormat::EdgeList},
};

class ToolFileWrittenBack : public ::testing::TestWithParam<ToolCase> {};

TEST_P(ToolFileWrittenBack, KeepsEveryAttribute) {
  const ToolCase& c = GetParam();
  GraphData first;
  if (c.text.empty()) {
    first = readGraphFile(dataFile(c.file));
  } else {
    first = readText(c.textFormat, c.text);
  }
  // The first read keeps what the tool wrote, so that the round trip has something to lose.
  for (const std::string& kept : c.kept) {
    const bool node = kept.rfind("node:", 0) == 0;
    const KeptAttribute* attribute =
        findKept(first, kept.substr(5), node ? KeptAttribute::Of::Node : KeptAttribute::Of::Edge);
    ASSERT_NE(attribute, nullptr) << kept;
    EXPECT_FALSE(attribute->values.empty()) << kept;
  }
  expectSameAttributes(first, writtenAndRead(first, c.format), c.format);
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolFileWrittenBack, ::testing::ValuesIn(TOOL_CASES),
                         [](const ::testing::TestParamInfo<ToolCase>& info) {
                           return std::string(info.param.name);
                         });

// Values the first read must give, so that the round trips above compare what the tools meant.
TEST(ToolFileWrittenBack, FirstReadsKeepTheToolsValuesAndTypes) {
  const GraphData karate = readGraphFile(dataFile("karate-networkx.graphml"));
  const KeptAttribute* club = findKept(karate, "club", KeptAttribute::Of::Node);
  ASSERT_NE(club, nullptr);
  EXPECT_EQ(club->type, ValueType::String);
  ASSERT_EQ(club->values.size(), karate.nodeCount());
  EXPECT_EQ(club->values.textAt(0), "Mr. Hi");
  EXPECT_EQ(karate.edgeAttributes.at(0).type, ValueType::Long);

  const GraphData nodeWeight = readGraphFile(dataFile("networkx-node-weight.graphml"));
  const KeptAttribute* weight = findKept(nodeWeight, "weight", KeptAttribute::Of::Node);
  ASSERT_NE(weight, nullptr);
  EXPECT_EQ(weight->type, ValueType::Long);
  // One long and one double key of the name "cost": doubles.
  EXPECT_EQ(nodeWeight.findAttribute("cost")->type, ValueType::Double);

  const GraphData fromDicts = readText(GraphFormat::EdgeList, NETWORKX_DICTS);
  const KeptAttribute* colour = findKept(fromDicts, "colour", KeptAttribute::Of::Edge);
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(valuesOf(*colour, 3),
            (std::vector<std::pair<std::size_t, std::string>>{{0, "red"}, {1, "blue"}}));
  const KeptAttribute* bridge = findKept(fromDicts, "bridge", KeptAttribute::Of::Edge);
  ASSERT_NE(bridge, nullptr);
  EXPECT_EQ(valuesOf(*bridge, 3),
            (std::vector<std::pair<std::size_t, std::string>>{{0, "False"}, {2, "True"}}));
}

// GraphML keeps what the other formats cannot: a key's default, booleans, values on nodes that
// come in another order than the nodes were first named, and empty texts.
TEST(GraphMLWrittenBack, KeepsDefaultsBooleansAndNodeOrder) {
  const std::string text =
      "<?xml version=\"1.0\"?>\n"
      "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">\n"
      "  <key id=\"c\" for=\"node\" attr.name=\"colour\" attr.type=\"string\">"
      "<default>grey</default></key>\n"
      "  <key id=\"x\" for=\"node\" attr.name=\"x\" attr.type=\"double\"/>\n"
      "  <key id=\"b\" for=\"edge\" attr.name=\"bridge\" attr.type=\"boolean\"/>\n"
      "  <key id=\"n\" for=\"all\" attr.name=\"note\" attr.type=\"string\"/>\n"
      "  <graph edgedefault=\"undirected\">\n"
      "    <edge source=\"q\" target=\"p\"><data key=\"b\">true</data>"
      "<data key=\"n\"></data></edge>\n"
      "    <node id=\"p\"><data key=\"x\">1.50</data><data key=\"n\">on p</data></node>\n"
      "    <node id=\"q\"><data key=\"c\">red</data><data key=\"x\">-2</data></node>\n"
      "  </graph>\n"
      "</graphml>\n";
  const GraphData first = readText(GraphFormat::GraphML, text);
  ASSERT_EQ(first.keptAttributes.size(), 5u);
  const KeptAttribute* colour = findKept(first, "colour", KeptAttribute::Of::Node);
  ASSERT_NE(colour, nullptr);
  EXPECT_TRUE(colour->hasFill);
  EXPECT_EQ(colour->fill, "grey");
  // q was named first (by the edge), so it is node 0.
  EXPECT_EQ(valuesOf(*findKept(first, "x", KeptAttribute::Of::Node), 2),
            (std::vector<std::pair<std::size_t, std::string>>{{0, "-2"}, {1, "1.50"}}));
  EXPECT_EQ(valuesOf(*findKept(first, "note", KeptAttribute::Of::Edge), 1),
            (std::vector<std::pair<std::size_t, std::string>>{{0, ""}}));

  const GraphData again = writtenAndRead(first, WrittenFormat::GraphML);
  expectSameAttributes(first, again, WrittenFormat::GraphML);
  const KeptAttribute* colourAgain = findKept(again, "colour", KeptAttribute::Of::Node);
  ASSERT_NE(colourAgain, nullptr);
  EXPECT_TRUE(colourAgain->hasFill);
  EXPECT_EQ(colourAgain->values.size(), 1u) << "the default is declared, not written on each node";
  EXPECT_EQ(findKept(again, "bridge", KeptAttribute::Of::Edge)->type, ValueType::Boolean);
  EXPECT_EQ(findKept(again, "x", KeptAttribute::Of::Node)->type, ValueType::Double);

  // GML has no defaults: the default is written on each node, and the numbers stay numbers.
  std::ostringstream gml;
  writeGraph(gml, first, GraphAnswer{}, WrittenFormat::Gml);
  EXPECT_NE(gml.str().find("    colour \"grey\"\n    x 1.50\n"), std::string::npos) << gml.str();
}

// A node key given twice on one node keeps its last value, and its type is that of the values
// kept: "x 1.5 x 2" typed x as a real while keeping 2, which GML wrote as 2 and read back as an
// integer.
TEST(GmlWrittenBack, NodeKeyGivenTwiceHasTheTypeOfTheValueKept) {
  const GraphData first = readText(
      GraphFormat::Gml, "graph [ node [ id 1 x 1.5 x 2 y 7 y \"q\" ] node [ id 2 x 3 y \"r\" ] ]");
  const KeptAttribute* x = findKept(first, "x", KeptAttribute::Of::Node);
  const KeptAttribute* y = findKept(first, "y", KeptAttribute::Of::Node);
  ASSERT_NE(x, nullptr);
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(x->type, ValueType::Long);
  EXPECT_EQ(valuesOf(*x, 2),
            (std::vector<std::pair<std::size_t, std::string>>{{0, "2"}, {1, "3"}}));
  EXPECT_EQ(y->type, ValueType::String);
  for (const WrittenFormat format : {WrittenFormat::Gml, WrittenFormat::GraphML}) {
    const GraphData again = writtenAndRead(first, format);
    expectSameAttributes(first, again, format);
    EXPECT_EQ(findKept(again, "x", KeptAttribute::Of::Node)->type, ValueType::Long);
  }
}

// The same on an edge: "w 1.5 w 2" kept 2 but typed w as a real, which a round trip through
// GraphML declared as a double and GML read back as an integer.
TEST(GmlWrittenBack, EdgeKeyGivenTwiceHasTheTypeOfTheNumberKept) {
  const GraphData first = readText(GraphFormat::Gml,
                                   "graph [ node [ id 1 ]\n"
                                   "  edge [ source 1 target 1 w 1.5 w 2 v 3 v 0.5 ]\n"
                                   "  edge [ source 1 target 1 w 3 v 4 ] ]");
  const EdgeAttribute* w = first.findAttribute("w");
  const EdgeAttribute* v = first.findAttribute("v");
  ASSERT_NE(w, nullptr);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(w->type, ValueType::Long);
  expectValues(w->values, {2, 3});
  EXPECT_EQ(v->type, ValueType::Double);
  expectValues(v->values, {0.5, 4});
  for (const WrittenFormat format : {WrittenFormat::Gml, WrittenFormat::GraphML}) {
    const GraphData again = writtenAndRead(first, format);
    expectSameAttributes(first, again, format);
    EXPECT_EQ(again.findAttribute("w")->type, ValueType::Long);
    EXPECT_EQ(again.findAttribute("v")->type, ValueType::Double);
  }
}

// A real whose value is integral is written as a GML real ("2.0", "1.0e+300"): written as "2" it
// read back as an integer, and networkx reads "1e+300" as the integer 1 and a key "e".
TEST(GmlWrittenBack, RealsReadBackAsReals) {
  const std::vector<double> values = {2, -0.0, 1e300, -1e-300, 1e21, 0.5, INFINITE, -INFINITE};
  GraphData graph;
  graph.nodeLabels = {"a", "b"};
  graph.edges.assign(values.size(), {0, 1});
  graph.edgeAttributes = {{"whole", AttributeValues(values.size(), 2), ValueType::Double},
                          {"float", AttributeValues(values), ValueType::Float},
                          {"real", AttributeValues(values), ValueType::Double}};
  // Kept reals as the GraphML reader keeps them: their text as written.
  KeptAttribute& kept = graph.keptAttributes.emplace_back();
  kept.name = "size";
  kept.of = KeptAttribute::Of::Node;
  kept.type = ValueType::Double;
  kept.values.add(0, "2");
  kept.values.add(1, "-inf");
  std::ostringstream out;
  writeGraph(out, graph, GraphAnswer{}, WrittenFormat::Gml);
  EXPECT_NE(out.str().find("    whole 2.0\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("    real 1.0e+300\n"), std::string::npos) << out.str();
  const GraphData again = readText(GraphFormat::Gml, out.str());
  for (const EdgeAttribute& attribute : graph.edgeAttributes) {
    const EdgeAttribute* read = again.findAttribute(attribute.name);
    ASSERT_NE(read, nullptr) << attribute.name;
    EXPECT_EQ(read->type, ValueType::Double) << attribute.name;
    expectValues(read->values, attribute.values);
  }
  const KeptAttribute* size = findKept(again, "size", KeptAttribute::Of::Node);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->type, ValueType::Double);
  EXPECT_EQ(valuesOf(*size, 2),
            (std::vector<std::pair<std::size_t, std::string>>{{0, "2.0"}, {1, "-INF"}}));
}

// networkx writes a key per type for one name: a double and a string "cost" stay two keys, the
// numbers one attribute and the texts kept beside it, and GML and CSV, one key a name, refuse.
TEST(GraphMLWrittenBack, NumbersAndTextUnderOneNameStayApart) {
  const GraphData first =
      readText(GraphFormat::GraphML,
               "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">\n"
               "  <key id=\"d\" for=\"edge\" attr.name=\"cost\" attr.type=\"double\"/>\n"
               "  <key id=\"s\" for=\"edge\" attr.name=\"cost\" attr.type=\"string\"/>\n"
               "  <graph edgedefault=\"undirected\"><node id=\"a\"/><node id=\"b\"/>\n"
               "    <edge source=\"a\" target=\"b\"><data key=\"d\">2.5</data></edge>\n"
               "    <edge source=\"b\" target=\"a\"><data key=\"s\">high</data></edge>\n"
               "  </graph></graphml>\n");
  ASSERT_NE(first.findAttribute("cost"), nullptr);
  ASSERT_NE(findKept(first, "cost", KeptAttribute::Of::Edge), nullptr);
  expectSameAttributes(first, writtenAndRead(first, WrittenFormat::GraphML),
                       WrittenFormat::GraphML);
  for (const WrittenFormat format : {WrittenFormat::Gml, WrittenFormat::Csv}) {
    std::ostringstream out;
    EXPECT_THROW(writeGraph(out, first, GraphAnswer{}, format), std::invalid_argument);
  }
}

// A GML edge's label is text whatever it holds, so numbers and "" there are written as text.
TEST(GmlWrittenBack, EdgeLabelsThatReadAsNumbersStayText) {
  const GraphData first = readText(GraphFormat::Gml,
                                   "graph [ node [ id 1 ] node [ id 2 ]\n"
                                   "  edge [ source 1 target 2 label 3 ]\n"
                                   "  edge [ source 2 target 1 label \"\" ]\n"
                                   "  edge [ source 1 target 1 label \"007\" ] ]\n");
  const KeptAttribute* label = findKept(first, "label", KeptAttribute::Of::Edge);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(valuesOf(*label, 3),
            (std::vector<std::pair<std::size_t, std::string>>{{0, "3"}, {1, ""}, {2, "007"}}));
  expectSameAttributes(first, writtenAndRead(first, WrittenFormat::Gml), WrittenFormat::Gml);
}

// Text that needs escaping in every format that can hold it, on nodes and edges.
const std::vector<std::string> HOSTILE = {
    "say \"hi\"",
    "<tag attr='x'>&amp; & </tag>",
    "tab\there",
    " padded ",
    "#not a comment",
    "%not either",
    "comma, semicolon; pipe|",
    "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x90\xA6",
    "back\\slash \\n not a newline",
    "&#65; stays as written",
};
const std::vector<std::string> LINE_BREAKS = {"two\nlines", "carriage\rreturn", "both\r\n"};

GraphData hostileGraph(const std::vector<std::string>& texts) {
  GraphData graph;
  for (std::size_t i = 0; i <= texts.size(); ++i)
    graph.nodeLabels.push_back("n" + std::to_string(i));
  KeptAttribute onNodes;
  onNodes.name = "note";
  onNodes.of = KeptAttribute::Of::Node;
  KeptAttribute onEdges;
  onEdges.name = "note";
  onEdges.of = KeptAttribute::Of::Edge;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    graph.edges.emplace_back(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i + 1));
    onNodes.values.add(i + 1, texts[i]);
    onEdges.values.add(i, texts[i]);
  }
  graph.keptAttributes.push_back(std::move(onNodes));
  graph.keptAttributes.push_back(std::move(onEdges));
  return graph;
}

struct HostileCase {
  const char* name;
  WrittenFormat format;
  bool lineBreaks;  // the format holds them
};

void PrintTo(const HostileCase& c, std::ostream* out) {
  *out << c.name;
}

const HostileCase HOSTILE_CASES[] = {
    {"GraphML", WrittenFormat::GraphML, true},
    {"Gml", WrittenFormat::Gml, true},
    {"Csv", WrittenFormat::Csv, false},
    {"Tsv", WrittenFormat::Tsv, false},
};

class HostileText : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileText, ReadsBackAsItWas) {
  const HostileCase& c = GetParam();
  std::vector<std::string> texts = HOSTILE;
  if (c.lineBreaks) texts.insert(texts.end(), LINE_BREAKS.begin(), LINE_BREAKS.end());
  const GraphData graph = hostileGraph(texts);
  expectSameAttributes(graph, writtenAndRead(graph, c.format), c.format);
}

INSTANTIATE_TEST_SUITE_P(Writers, HostileText, ::testing::ValuesIn(HOSTILE_CASES),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                           return std::string(info.param.name);
                         });

// A line break in a text cannot be written in a row, so the writer refuses it rather than write
// a file its own reader refuses.
TEST(HostileText, LineBreakIsRefusedWhereARowIsALine) {
  for (const WrittenFormat format : {WrittenFormat::Csv, WrittenFormat::Tsv}) {
    for (const std::string& text : LINE_BREAKS) {
      const GraphData graph = hostileGraph({text});
      std::ostringstream out;
      EXPECT_THROW(writeGraph(out, graph, GraphAnswer{}, format), std::invalid_argument) << text;
    }
  }
}

// A plain edge list cannot quote: text it cannot hold bare is refused, text it can is written.
TEST(HostileText, PlainEdgeListWritesBareTextAndRefusesTheRest) {
  const GraphData bare = hostileGraph({"red", "\xC3\xA9t\xC3\xA9", "a&b<c>"});
  expectSameAttributes(bare, writtenAndRead(bare, WrittenFormat::EdgeList),
                       WrittenFormat::EdgeList);
  // Each refusal gives its own reason: '#hash' was said to be empty or to hold a blank.
  for (const auto& [text, reason] : std::vector<std::pair<const char*, const char*>>{
           {"two words", "(it holds a blank)"},
           {"a,b", "(it holds a comma)"},
           {"say\"", "(it holds a quote)"},
           {"#hash", "(it starts with '#', which starts a comment there)"},
           {"%x", "(it starts with '%', which starts a comment there)"},
           {"bell\a", "(it holds a control character)"},
           {"", "which a plain edge list cannot leave empty"},
       }) {
    const GraphData graph = hostileGraph({text});
    std::ostringstream out;
    try {
      writeGraph(out, graph, GraphAnswer{}, WrittenFormat::EdgeList);
      ADD_FAILURE() << "written: " << text;
    } catch (const std::invalid_argument& refused) {
      EXPECT_NE(std::string(refused.what()).find(reason), std::string::npos) << refused.what();
    }
  }
}

// What would read back as something else is refused, never written.
struct KeptRefusal {
  const char* name;
  WrittenFormat format;
  std::string attribute;
  KeptAttribute::Of of;
  std::string value;
  std::vector<EdgeAttribute> numeric = {};
};

void PrintTo(const KeptRefusal& c, std::ostream* out) {
  *out << c.name;
}

const KeptRefusal KEPT_REFUSALS[] = {
    // The readers take a number for a number: "007" would come back as 7.
    {"NumberAsTextInCsv", WrittenFormat::Csv, "zip", KeptAttribute::Of::Edge, "007"},
    {"NumberAsTextInGml", WrittenFormat::Gml, "zip", KeptAttribute::Of::Edge, "007"},
    {"NanAsTextInTsv", WrittenFormat::Tsv, "zip", KeptAttribute::Of::Edge, "nan"},
    // One column or key per name in these formats.
    {"TextAndNumbersOfOneNameInCsv",
     WrittenFormat::Csv,
     "cost",
     KeptAttribute::Of::Edge,
     "high",
     {{"cost", {1}}}},
    {"TextAndNumbersOfOneNameInGml",
     WrittenFormat::Gml,
     "cost",
     KeptAttribute::Of::Edge,
     "high",
     {{"cost", {1}}}},
    {"NodeAttributeThatGmlUses", WrittenFormat::Gml, "id", KeptAttribute::Of::Node, "x"},
    // Read back as the nodes' labels.
    {"NodeAttributeNamedNameInGml", WrittenFormat::Gml, "name", KeptAttribute::Of::Node, "x"},
    {"NodeAttributeNamedLabelInGraphml", WrittenFormat::GraphML, "label", KeptAttribute::Of::Node,
     "x"},
    {"ControlCharacterInGraphml", WrittenFormat::GraphML, "note", KeptAttribute::Of::Edge,
     "bell\x07"},
    {"BrokenUtf8InCsv", WrittenFormat::Csv, "note", KeptAttribute::Of::Edge, "\xC3("},
    {"BrokenUtf8InGml", WrittenFormat::Gml, "note", KeptAttribute::Of::Node, "\xC3("},
    {"AttributeNamedLikeTheFlag", WrittenFormat::GraphML, "selected", KeptAttribute::Of::Edge, "x"},
    {"NodeAttributeNamedLikeTheNodeValues", WrittenFormat::Gml, "side", KeptAttribute::Of::Node,
     "x"},
};

class UnwritableKeptAttribute : public ::testing::TestWithParam<KeptRefusal> {};

TEST_P(UnwritableKeptAttribute, IsRefused) {
  const KeptRefusal& c = GetParam();
  GraphData graph;
  graph.nodeLabels = {"a", "b"};
  graph.edges = {{0, 1}};
  graph.edgeAttributes = c.numeric;
  KeptAttribute attribute;
  attribute.name = c.attribute;
  attribute.of = c.of;
  attribute.values.add(0, c.value);
  graph.keptAttributes.push_back(std::move(attribute));
  const std::vector<bool> selected = {true};
  const std::vector<std::uint8_t> side = {0, 1};
  GraphAnswer answer;
  answer.edgeFlagName = "selected";
  answer.edgeFlags = &selected;
  answer.nodeValueName = "side";
  answer.nodeValues = &side;
  std::ostringstream out;
  EXPECT_THROW(writeGraph(out, graph, answer, c.format), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(Writers, UnwritableKeptAttribute, ::testing::ValuesIn(KEPT_REFUSALS),
                         [](const ::testing::TestParamInfo<KeptRefusal>& info) {
                           return std::string(info.param.name);
                         });

// Integers declared as such stay integers where the format says so, and fall back to doubles
// once a value is not one, rather than be written as an integer that reads back another value.
TEST(IntegerAttributeWrittenBack, KeepsItsTypeWhileEveryValueIsAnInteger) {
  GraphData graph;
  graph.nodeLabels = {"a", "b"};
  graph.edges = {{0, 1}, {1, 0}};
  graph.edgeAttributes = {{"count", {3, -4}, ValueType::Long},
                          {"mixed", {3, 0.5}, ValueType::Long},
                          {"huge", {1e300, 1}, ValueType::Int}};
  const GraphData again = writtenAndRead(graph, WrittenFormat::GraphML);
  EXPECT_EQ(again.findAttribute("count")->type, ValueType::Long);
  EXPECT_EQ(again.findAttribute("mixed")->type, ValueType::Double);
  EXPECT_EQ(again.findAttribute("huge")->type, ValueType::Double);
  for (const EdgeAttribute& attribute : graph.edgeAttributes)
    expectValues(again.findAttribute(attribute.name)->values, attribute.values);
}

}  // namespace
}  // namespace kestrin::io::test
