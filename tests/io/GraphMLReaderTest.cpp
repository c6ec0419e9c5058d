#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "IoTestSupport.h"

namespace kestrin::io::test {
namespace {

class GraphMLReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(GraphMLReads, GivesExactGraph) {
  expectReads(GraphFormat::GraphML, GetParam());
}

const ReadCase READS[] = {
    {"KeysDefaultsAndEscapedIds",
     R"(<?xml version="1.0" encoding="UTF-8"?>
<graphml xmlns="http://graphml.graphdrawing.org/xmlns">
  <key id="w" for="edge" attr.name="weight" attr.type="double"><default>1.5</default></key>
  <key id="c" for="edge" attr.name="capacity" attr.type="int"/>
  <key id="n" for="node" attr.name="size" attr.type="double"/>
  <key id="s" for="edge" attr.name="label" attr.type="string"/>
  <graph id="G" edgedefault="undirected">
    <node id="a&amp;b"><data key="n">3</data></node>
    <node id="c"/>
    <edge source="a&amp;b" target="c"><data key="w"> 2.5 </data><data key="s">x</data></edge>
    <edge source="c" target="a&amp;b"><data key="c"> +7 </data></edge>
    <edge source="c" target="c"/>
  </graph>
</graphml>
)",
     {{"a&b", "c"},
      {{0, 1}, {1, 0}, {1, 1}},
      {{"weight", {2.5, 1.5, 1.5}}, {"capacity", {NOT_A_NUMBER, 7, NOT_A_NUMBER}}},
      {10, 11, 12},
      {"label"}}},
    {"ForeignElementsIgnoredAndEdgeBeforeNodes",
     R"(<graphml xmlns="http://graphml.graphdrawing.org/xmlns" xmlns:y="http://www.yworks.com/xml/graphml">
<key id="d0" for="node" yfiles.type="nodegraphics"/>
<graph edgedefault="directed"><!-- a comment -->
<edge source="n1" target="n0"/>
<node id="n0"><data key="d0"><y:ShapeNode><y:node id="fake"/></y:ShapeNode></data></node>
<node id="n1"/>
<y:edge source="fake" target="fake"/>
</graph></graphml>)",
     {{"n1", "n0"}, {{0, 1}}, {}, {4}}},
    {"NoNamespaceAndKeyForAll",
     "<graphml><key id='k' for='all' attr.type='long'/><graph edgedefault='undirected'>"
     "<node id='1'/><node id='2'/><edge source='1' target='2'><data key='k'>-4</data></edge>"
     "</graph></graphml>",
     {{"1", "2"}, {{0, 1}}, {{"k", {-4}}}, {1}}},
    {"ExternalDtdNamedButNeverRead",
     "<?xml version='1.0'?>\n<!DOCTYPE graphml SYSTEM 'graphml.dtd'>\n<graphml><graph "
     "edgedefault='undirected'>"
     "<node id='a&amp;&#98;'/><edge source='a&amp;b' target='a&amp;b'/></graph></graphml>",
     {{"a&b"}, {{0, 0}}, {}, {3}}},
    // networkx declares one key per Python type: weights 1 and 2.5 give a long and a double
    // key, both named weight. They are one attribute, and each key keeps its own rules.
    {"KeysOfOneNameAreOneAttribute",
     "<graphml><key id='d1' for='edge' attr.name='weight' attr.type='double'/>\n"
     "<key id='d0' for='all' attr.name='weight' attr.type='long'><default>4</default></key>\n"
     "<graph edgedefault='undirected'><node id='a'/><node id='b'/>\n"
     "<edge source='a' target='b'><data key='d0'>1</data></edge>\n"
     "<edge source='a' target='b'><data key='d1'>2.5</data></edge>\n"
     "<edge source='b' target='a'/></graph></graphml>",
     {{"a", "b"}, {{0, 1}, {0, 1}, {1, 0}}, {{"weight", {1, 2.5, 4}}}, {4, 5, 6}}},
    // A weight written as text is still a weight; other text keys are listed as text.
    {"StringWeightHoldingNumbers",
     "<graphml><key id='w' for='edge' attr.name='Weight' attr.type='string'/>\n"
     "<key id='c' for='edge' attr.name='colour'/>\n"
     "<graph edgedefault='undirected'><node id='a'/><node id='b'/>\n"
     "<edge source='a' target='b'><data key='w'> 2.5 </data><data key='c'>red</data></edge>\n"
     "<edge source='a' target='b'><data key='w'></data></edge>\n"
     "<edge source='a' target='b'><data key='w'>1e3</data></edge></graph></graphml>",
     {{"a", "b"},
      {{0, 1}, {0, 1}, {0, 1}},
      {{"Weight", {2.5, NOT_A_NUMBER, 1000}}},
      {4, 5, 6},
      {"colour"}}},
    {"StringWeightHoldingText",
     "<graphml><key id='w' for='edge' attr.name='weight' attr.type='string'/>\n"
     "<graph edgedefault='undirected'><node id='a'/>\n"
     "<edge source='a' target='a'><data key='w'>heavy</data></edge></graph></graphml>",
     {{"a"}, {{0, 0}}, {}, {3}, {"weight"}}},
    // The name where a node has one, else its label, else its id (igraph keeps names in a
    // 'name' key and ids n0, n1, ...). A name written empty is the empty name (networkx writes
    // name "" so): it was shown as the id.
    {"NodeNamesThenLabelsThenIds",
     "<graphml><key id='v_name' for='node' attr.name='name' attr.type='string'/>\n"
     "<key id='v_label' for='all' attr.name='label' attr.type='string'/>\n"
     "<key id='v_size' for='node' attr.name='weight' attr.type='double'/>\n"
     "<graph edgedefault='undirected'>\n"
     "<node id='n0'><data key='v_label'>Jean</data><data key='v_name'>Valjean</data></node>\n"
     "<node id='n1'><data key='v_label'>Javert</data><data key='v_size'>2</data></node>\n"
     "<node id='n2'><data key='v_name'></data></node>\n"
     "<edge source='n0' target='n1'/><edge source='n1' target='n2'/></graph></graphml>",
     {{"Valjean", "Javert", ""}, {{0, 1}, {1, 2}}, {}, {8, 8}, {"label"}}},
    // A type GraphML does not define is text, so a weight of one is as a string weight: it was
    // kept as text, then written back as a string key, which read back as numbers.
    {"WeightOfATypeGraphmlDoesNotDefine",
     "<graphml><key id='w' for='edge' attr.name='weight' attr.type='decimal'/>\n"
     "<graph edgedefault='undirected'><node id='a'/><node id='b'/>\n"
     "<edge source='a' target='b'><data key='w'>2.5</data></edge></graph></graphml>",
     {{"a", "b"}, {{0, 1}}, {{"weight", {2.5}}}, {3}}},
    // Keys declared in the graph, ahead of its nodes: they were ignored, and the data was then
    // refused as naming an undeclared key.
    {"KeysInsideTheGraph",
     "<graphml><graph edgedefault='undirected'>\n"
     "<key id='w' for='edge' attr.name='weight' attr.type='double'><default>4</default></key>\n"
     "<key id='n' for='node' attr.name='name' attr.type='string'/>\n"
     "<node id='a'><data key='n'>Ann</data></node><node id='b'/>\n"
     "<edge source='a' target='b'><data key='w'>2</data></edge>\n"
     "<edge source='b' target='a'/></graph></graphml>",
     {{"Ann", "b"}, {{0, 1}, {1, 0}}, {{"weight", {2, 4}}}, {5, 6}}},
};

INSTANTIATE_TEST_SUITE_P(GraphML, GraphMLReads, ::testing::ValuesIn(READS), nameOf<ReadCase>);

TEST(GraphMLReader, ListsNodeAttributes) {
  // Index 7 is NodeNamesThenLabelsThenIds. The attribute is reported by its attr.name, "weight",
  // not by its key id, "v_size". The name and label keys, which supply node names, are left out.
  EXPECT_EQ(readText(GraphFormat::GraphML, READS[7].text).nodeAttributes,
            std::vector<std::string>{"weight"});
  // The first row declares four keys, but only the one with for='node' belongs here; the weight,
  // capacity and label keys are for edges.
  EXPECT_EQ(readText(GraphFormat::GraphML, READS[0].text).nodeAttributes,
            std::vector<std::string>{"size"});
}

TEST(GraphMLReader, ReadsEdgeDefaultDirection) {
  // The direction comes from edgedefault on the graph element: "directed" in row 1 and
  // "undirected" in row 0. Moving these rows would make the test read other documents.
  EXPECT_TRUE(readText(GraphFormat::GraphML, READS[1].text).directed);
  EXPECT_FALSE(readText(GraphFormat::GraphML, READS[0].text).directed);
}

// Separate from GraphMLReads because a gtest fixture has one parameter type, and these rows are
// ErrorCase instead of ReadCase.
class GraphMLErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(GraphMLErrors, ReportsFirstProblemWhereItIs) {
  expectError(GraphFormat::GraphML, GetParam());
}

// The result is closed properly, so depth is what stops the reader, not a missing end tag.
// "<graphml>" takes 9 columns and each "<x>" takes 3, so the 64th x begins at column 10 + 63 * 3 =
// 199. With graphml as level 1 that element is level 65, the first beyond 64. The error must come
// there, ahead of the complaint that the document has no graph.
std::string nested(int depth) {
  std::string text = "<graphml>";
  for (int i = 0; i < depth; ++i) text += "<x>";
  for (int i = 0; i < depth; ++i) text += "</x>";
  return text + "</graphml>";
}

// Lowers the length limit so that a token of 1000 characters is enough to exceed it. The chunk
// size is a quarter of the limit, so such a token is spread over several chunks and its length has
// to be tracked across them.
ReadOptions smallTokens() {
  ReadOptions options;
  options.maxLineLength = 64;
  options.chunkSize = 16;
  return options;
}

// This prefix is 41 characters long, so an element placed right after it starts at column 42, and
// one after a further "<node id='a'/>" at column 56. Changing the text shifts the expected columns
// of the rows built on it. Those rows wrap it in std::string because two character pointers cannot
// be added.
const char* const GRAPH_OPEN = "<graphml><graph edgedefault='undirected'>";

const ErrorCase ERRORS[] = {
    {"EmptyFile", "", 1, 0, "empty file"},
    {"OnlyWhitespace", " \n\t\n", 1, 0, "empty file"},
    {"NotWellFormed", "<graphml><graph></graphml>", 1, 19, "mismatched tag"},
    {"Truncated", std::string(GRAPH_OPEN) + "<node id='a'/>", 1, 56, "no element found"},
    {"NulByte", std::string("<graphml>\0</graphml>", 20), 1, 10, "not well-formed"},
    {"InvalidUtf8", "<graphml>\n<graph id='\xC3\x28'/></graphml>", 2, 12, "not well-formed"},
    {"WrongRoot", "<html/>", 1, 1, "root element is 'html'"},
    {"WrongNamespace", "<graphml xmlns='http://graphml.graphdrawing.org/xmlns/1.1'/>", 1, 1,
     "root element 'graphml' is in the namespace 'http://graphml.graphdrawing.org/xmlns/1.1', "
     "not 'http://graphml.graphdrawing.org/xmlns'"},
    {"NoGraph", "<graphml>\n</graphml>\n", 3, 0, "no graph element"},
    {"UndefinedNode",
     std::string(GRAPH_OPEN) + "<node id='a'/>\n<edge source='a' target='zz'/></graph></graphml>",
     2, 1, "node 'zz', which is never defined"},
    {"DuplicateNode", std::string(GRAPH_OPEN) + "<node id='a'/>\n<node id='a'/></graph></graphml>",
     2, 1, "node 'a' defined twice (first on line 1)"},
    {"NodeWithoutId", std::string(GRAPH_OPEN) + "<node/></graph></graphml>", 1, 42,
     "node without an id"},
    {"EdgeWithoutTarget",
     std::string(GRAPH_OPEN) + "<node id='a'/><edge source='a'/></graph></graphml>", 1, 56,
     "edge without a source and a target"},
    {"DataNotANumber",
     "<graphml><key id='w' for='edge' attr.name='weight' attr.type='float'/>\n"
     "<graph edgedefault='undirected'><node id='a'/>\n"
     "<edge source='a' target='a'><data key='w'>abc</data></edge></graph></graphml>",
     3, 29, "weight 'abc' is not a number"},
    {"DefaultNotANumber",
     "<graphml><key id='w' for='edge' attr.type='double'><default>x</default></key></graphml>", 1,
     52, "default 'x' is not a number"},
    {"IntDataNotAnInteger",
     "<graphml><key id='c' for='edge' attr.name='capacity' attr.type='int'/>\n"
     "<graph edgedefault='undirected'><node id='a'/>\n"
     "<edge source='a' target='a'><data key='c'>2.5</data></edge></graph></graphml>",
     3, 29, "capacity '2.5' is not an integer"},
    {"LongDefaultNotAnInteger",
     "<graphml><key id='c' for='edge' attr.type='long'><default>1e3</default></key></graphml>", 1,
     50, "default '1e3' is not an integer"},
    {"UndeclaredKey",
     std::string(GRAPH_OPEN) +
         "<node id='a'/><edge source='a' target='a'><data key='q'>1</data></edge>"
         "</graph></graphml>",
     1, 84, "undeclared key 'q'"},
    {"DuplicateKey", "<graphml><key id='k'/><key id='k'/></graphml>", 1, 23,
     "key 'k' declared twice"},
    {"KeyAfterGraph", std::string(GRAPH_OPEN) + "</graph><key id='k'/></graphml>", 1, 50,
     "key declared after the graph"},
    {"TwoGraphs", std::string(GRAPH_OPEN) + "</graph><graph/></graphml>", 1, 50,
     "more than one graph"},
    {"BadEdgeDefault", "<graphml><graph edgedefault='sideways'/></graphml>", 1, 10,
     "edgedefault 'sideways'"},
    {"NestedGraph",
     std::string(GRAPH_OPEN) +
         "<node id='a'><graph edgedefault='directed'/></node></graph></graphml>",
     1, 55, "nested graphs are not supported"},
    {"Hyperedge", std::string(GRAPH_OPEN) + "<hyperedge/></graph></graphml>", 1, 42,
     "hyperedges are not supported"},
    {"DeepNesting", nested(100000), 1, 199, "elements nested deeper than 64"},
    {"EntityExpansion",
     "<?xml version='1.0'?>\n<!DOCTYPE graphml [\n<!ENTITY lol 'lol'>\n"
     "<!ENTITY lol2 '&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;'>\n]>\n"
     "<graphml>&lol2;</graphml>",
     3, 14, "entity 'lol' declared"},
    {"ParameterEntity",
     "<!DOCTYPE graphml [\n<!ENTITY % p SYSTEM 'http://localhost/x.dtd'> %p;\n]><graphml/>", 2, 45,
     "parameter entity 'p' declared"},
    {"UndefinedEntityInAttributeWithExternalDtd",
     "<!DOCTYPE graphml SYSTEM 'graphml.dtd'><graphml><graph edgedefault='undirected'><node "
     "id='a&foo;'/>"
     "</graph></graphml>",
     1, 81, "entity 'foo' is not defined"},
    {"UndefinedEntityInTextWithExternalDtd",
     "<!DOCTYPE graphml SYSTEM 'graphml.dtd'>\n<graphml><graph "
     "edgedefault='undirected'>&bar;</graph></graphml>",
     2, 42, "entity 'bar' is not defined"},
    // What a DTD's <!ATTLIST> declares was applied although no DTD is read: a default supplied
    // a missing source or a namespace, an ID type folded the blanks of ids.
    {"AttributeDefaultFromTheDtd",
     "<!DOCTYPE graphml [\n<!ATTLIST edge source CDATA 'a'>\n]>\n" + std::string(GRAPH_OPEN) +
         "<node id='a'/><edge target='a'/></graph></graphml>",
     2, 29,
     "the DTD declares the attribute 'source' of 'edge' with a default ('a'); attribute defaults "
     "from a DTD are not read"},
    {"NamespaceDefaultFromTheDtd",
     "<!DOCTYPE graphml [<!ATTLIST graphml xmlns CDATA #FIXED "
     "'http://graphml.graphdrawing.org/xmlns'>]><graphml/>",
     1, 57, "the DTD declares the attribute 'xmlns' of 'graphml' with a default"},
    {"AttributeTypeFromTheDtd", "<!DOCTYPE graphml [<!ATTLIST node id ID #IMPLIED>]><graphml/>", 1,
     41, "the DTD declares the attribute 'id' of 'node' of type ID, which changes its values"},
    {"KeyInsideTheGraphAfterNodes",
     std::string(GRAPH_OPEN) + "<node id='a'/><key id='k'/></graph></graphml>", 1, 56,
     "key declared after nodes or edges; keys come before them"},
    {"KeysOfOneNameDisagreeOnTheDefault",
     "<graphml><key id='d0' for='edge' attr.name='weight' attr.type='long'><default>1</default>"
     "</key>\n<key id='d1' for='edge' attr.name='weight' attr.type='double'><default>2.5"
     "</default></key></graphml>",
     2, 63, "keys 'd0' and 'd1' both name 'weight' but default to 1 and 2.5"},
    {"StringWeightTextAfterNumbers",
     "<graphml><key id='w' for='edge' attr.name='weight'/>\n"
     "<graph edgedefault='undirected'><node id='a'/>\n"
     "<edge source='a' target='a'><data key='w'>3</data></edge>\n"
     "<edge source='a' target='a'><data key='w'>x</data></edge></graph></graphml>",
     4, 29, "weight 'x' is not a number, but the key has one on line 3"},
    {"NumberAfterTextInAKeyOfTheSameName",
     "<graphml><key id='s' for='edge' attr.name='weight' attr.type='string'/>\n"
     "<key id='n' for='edge' attr.name='weight' attr.type='float'/>\n"
     "<graph edgedefault='undirected'><node id='a'/>\n"
     "<edge source='a' target='a'><data key='s'>heavy</data></edge>\n"
     "<edge source='a' target='a'><data key='n'>2</data></edge></graph></graphml>",
     4, 29, "weight 'heavy' is not a number, but the key has one on line 5"},
    {"HugeAttribute", "<graphml><graph id='" + std::string(1000, 'x') + "'/></graphml>", 1, 10,
     "markup or text longer than", smallTokens()},
    {"HugeDataValue",
     "<graphml><key id='w' for='edge' attr.type='double'><default>" + std::string(1000, '1') +
         "</default></key></graphml>",
     1, 52, "value longer than 64 bytes", smallTokens()},
};

// nameOf supplies the test names, so a failure can be run alone by its name in a gtest filter.
INSTANTIATE_TEST_SUITE_P(GraphML, GraphMLErrors, ::testing::ValuesIn(ERRORS), nameOf<ErrorCase>);

// A document that asks for a local file's content through an external entity must be refused,
// and the content must not leak into the graph or the message.
TEST(GraphMLReader, NeverResolvesExternalEntities) {
  // The process id keeps test processes that run at the same time from writing and deleting each
  // other's file.
  const std::filesystem::path secret = std::filesystem::path(::testing::TempDir()) /
                                       ("kestrin-io-secret-" + std::to_string(::getpid()) + ".txt");
  { std::ofstream(secret) << "TOP-SECRET-CONTENT"; }
  const std::string uri = "file://" + std::filesystem::absolute(secret).string();
  // The entity is used once in an attribute value and once in element text, since a parser handles
  // the two places differently.
  for (const std::string& use :
       {std::string("<node id='&xxe;'/>"), std::string("<desc>&xxe;</desc>")}) {
    SCOPED_TRACE(use);
    const std::string text = "<?xml version='1.0'?>\n<!DOCTYPE graphml [\n<!ENTITY xxe SYSTEM '" +
                             uri + "'>\n]>\n<graphml><graph edgedefault='undirected'>" + use +
                             "</graph></graphml>";
    // The graph is thrown away because reading must end in a ParseError, which parseErrorOf hands
    // back for the checks below.
    const ParseError error = parseErrorOf([&] { readText(GraphFormat::GraphML, text); });
    EXPECT_EQ(error.line(), 3u);
    EXPECT_NE(error.message().find("entity 'xxe' declared"), std::string::npos) << error.what();
    // The search runs over what(), the full text a user may see. It is case-sensitive, so a path
    // containing "secret" in lower case does not match and only the file's content would.
    EXPECT_EQ(std::string(error.what()).find("TOP-SECRET"), std::string::npos);
  }
  // EXPECT checks let the test go on after a failure, so the file is removed even when one of them
  // fails.
  std::filesystem::remove(secret);
}

}  // namespace
}  // namespace kestrin::io::test
