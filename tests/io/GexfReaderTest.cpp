#include <gtest/gtest.h>

#include "IoTestSupport.h"

namespace kestrin::io::test {
namespace {

struct GexfCase {
  ReadCase read;
  bool directed;
};

void PrintTo(const GexfCase& c, std::ostream* out) {
  *out << c.read.name;
}

class GexfReads : public ::testing::TestWithParam<GexfCase> {};

TEST_P(GexfReads, GivesExactGraph) {
  expectReads(GraphFormat::Gexf, GetParam().read);
  EXPECT_EQ(readText(GraphFormat::Gexf, GetParam().read.text).directed, GetParam().directed);
}

const GexfCase READS[] = {
    // What networkx's write_gexf writes: weights as the edge's attribute, others as attvalues.
    {{"Networkx12Draft",
      "<?xml version='1.0' encoding='utf-8'?>\n"
      "<gexf xmlns=\"http://www.gexf.net/1.2draft\" version=\"1.2\">\n"
      "  <graph defaultedgetype=\"undirected\" mode=\"static\" name=\"\">\n"
      "    <attributes mode=\"static\" class=\"edge\">\n"
      "      <attribute id=\"1\" title=\"kind\" type=\"string\" />\n"
      "      <attribute id=\"2\" title=\"cost\" type=\"long\" />\n"
      "    </attributes>\n"
      "    <attributes mode=\"static\" class=\"node\">\n"
      "      <attribute id=\"0\" title=\"color\" type=\"string\" />\n"
      "    </attributes>\n"
      "    <nodes>\n"
      "      <node id=\"a\" label=\"A\"><attvalues><attvalue for=\"0\" value=\"red\" />"
      "</attvalues></node>\n"
      "      <node id=\"b\" label=\"B\" />\n"
      "      <node id=\"c\" />\n"
      "    </nodes>\n"
      "    <edges>\n"
      "      <edge source=\"a\" target=\"b\" id=\"0\" weight=\"3\"><attvalues>"
      "<attvalue for=\"1\" value=\"road\" /></attvalues></edge>\n"
      "      <edge source=\"b\" target=\"c\" id=\"1\" weight=\"2.5\"><attvalues>"
      "<attvalue for=\"2\" value=\"4\" /></attvalues></edge>\n"
      "      <edge source=\"c\" target=\"a\" id=\"2\" />\n"
      "    </edges>\n"
      "  </graph>\n"
      "</gexf>\n",
      {{"A", "B", "c"},
       {{0, 1}, {1, 2}, {2, 0}},
       {{"cost", {NOT_A_NUMBER, 4, NOT_A_NUMBER}}, {"weight", {3, 2.5, NOT_A_NUMBER}}},
       {17, 18, 19},
       {"kind"}}},
     false},
    // Gephi's 1.3 with viz elements, a default, and an edge directed on its own; GEXF 1.1's
    // attvalue 'id'.
    {{"Gephi13WithVizAndDefaults",
      "<gexf xmlns=\"http://gexf.net/1.3\" xmlns:viz=\"http://gexf.net/1.3/viz\" version=\"1.3\">"
      "<graph defaultedgetype=\"undirected\">"
      "<attributes class=\"edge\"><attribute id=\"c\" title=\"capacity\" type=\"double\">"
      "<default>1.5</default></attribute></attributes>"
      "<nodes><node id=\"0\" label=\"x\"><viz:color r=\"1\" g=\"2\" b=\"3\"/>"
      "<viz:position x=\"1\" y=\"2\"/></node><node id=\"1\" label=\"y\"/></nodes>"
      "<edges><edge id=\"0\" source=\"0\" target=\"1\" type=\"directed\" weight=\"2\">"
      "<attvalues><attvalue id=\"c\" value=\"7\"/></attvalues><viz:thickness value=\"3\"/>"
      "</edge><edge id=\"1\" source=\"1\" target=\"0\"/></edges></graph></gexf>",
      {{"x", "y"}, {{0, 1}, {1, 0}}, {{"capacity", {7, 1.5}}, {"weight", {2, NOT_A_NUMBER}}},
       {1, 1}}},
     true},
    {{"DirectedByDefaultWithoutNamespace",
      "<gexf><graph defaultedgetype=\"directed\"><nodes><node id=\"n\"/></nodes>"
      "<edges><edge source=\"n\" target=\"n\"/></edges></graph></gexf>",
      {{"n"}, {{0, 0}}, {}, {1}}},
     true},
};

INSTANTIATE_TEST_SUITE_P(Gexf, GexfReads, ::testing::ValuesIn(READS),
                         [](const ::testing::TestParamInfo<GexfCase>& info) {
                           return std::string(info.param.read.name);
                         });

// Node attributes are kept for writing back, with their type.
TEST(GexfReader, KeepsNodeAttributes) {
  const GraphData graph = readText(
      GraphFormat::Gexf,
      "<gexf><graph><attributes class=\"node\"><attribute id=\"0\" title=\"big\" "
      "type=\"boolean\"/></attributes><nodes><node id=\"a\"><attvalues><attvalue for=\"0\" "
      "value=\"true\"/></attvalues></node><node id=\"b\"/></nodes><edges><edge source=\"a\" "
      "target=\"b\"/></edges></graph></gexf>");
  EXPECT_EQ(graph.nodeAttributes, std::vector<std::string>{"big"});
  ASSERT_EQ(graph.keptAttributes.size(), 1u);
  EXPECT_EQ(graph.keptAttributes[0].of, KeptAttribute::Of::Node);
  EXPECT_EQ(graph.keptAttributes[0].type, ValueType::Boolean);
  ASSERT_EQ(graph.keptAttributes[0].values.size(), 1u);
  EXPECT_EQ(graph.keptAttributes[0].values.textAt(0), "true");
}

class GexfErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(GexfErrors, ReportsFirstProblemWhereItIs) {
  expectError(GraphFormat::Gexf, GetParam());
}

const std::string OPEN = "<gexf xmlns=\"http://www.gexf.net/1.2draft\"><graph>";
const std::string CLOSE = "</graph></gexf>";

const ErrorCase ERRORS[] = {
    {"EmptyFile", "  \n", 1, 0, "empty file"},
    {"OtherRoot", "<graphml/>", 1, 1, "root element is 'graphml', not 'gexf'"},
    {"OtherNamespace", "<gexf xmlns=\"http://example.org\"/>", 1, 1, "which is not GEXF's"},
    {"NoGraph", "<gexf/>", 1, 0, "no graph element"},
    {"Doctype", "<!DOCTYPE gexf [<!ENTITY x \"y\">]><gexf/>", 1, 16, "a DOCTYPE in a GEXF file"},
    {"UndefinedNode", OPEN + "<nodes><node id=\"a\"/></nodes><edges><edge source=\"a\" "
                             "target=\"b\"/></edges>" + CLOSE,
     1, 87, "edge names node 'b', which is never defined"},
    {"NodeTwice", OPEN + "<nodes><node id=\"a\"/><node id=\"a\"/></nodes>" + CLOSE, 1, 72,
     "node 'a' defined twice"},
    {"NestedNodes", OPEN + "<nodes><node id=\"a\"><nodes><node id=\"b\"/></nodes></node>" + CLOSE,
     1, 71, "nested nodes"},
    {"WeightNotANumber", OPEN + "<nodes><node id=\"a\"/></nodes><edges><edge source=\"a\" "
                                "target=\"a\" weight=\"x\"/></edges>" + CLOSE,
     1, 87, "weight 'x' is not a number"},
    {"IntegerAttributeOfAReal",
     OPEN + "<attributes class=\"edge\"><attribute id=\"0\" title=\"n\" type=\"integer\"/>"
            "</attributes><nodes><node id=\"a\"/></nodes><edges><edge source=\"a\" target=\"a\">"
            "<attvalues><attvalue for=\"0\" value=\"2.5\"/></attvalues></edge></edges>" + CLOSE,
     1, 208, "n '2.5' is not an integer"},
    {"UndeclaredAttribute",
     OPEN + "<nodes><node id=\"a\"/></nodes><edges><edge source=\"a\" target=\"a\"><attvalues>"
            "<attvalue for=\"9\" value=\"1\"/></attvalues></edge></edges>" + CLOSE,
     1, 126, "attvalue for the undeclared edge attribute '9'"},
    {"WeightDeclaredAsAnAttribute",
     OPEN + "<attributes class=\"edge\"><attribute id=\"0\" title=\"weight\" type=\"double\"/>" +
         "</attributes>" + CLOSE,
     1, 76, "edge attribute 'weight' declared twice"},
    {"UnknownEdgeType", OPEN + "<nodes><node id=\"a\"/></nodes><edges><edge source=\"a\" "
                               "target=\"a\" type=\"odd\"/></edges>" + CLOSE,
     1, 87, "edge type 'odd'"},
    {"TooDeep", "<gexf>" + std::string(70, ' ') + "<a><a><a><a><a><a><a><a><a><a><a><a><a><a>"
                "<a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a>"
                "<a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a>"
                "<a><a><a><a><a><a><a><a><a><a><a>",
     1, 266, "elements nested deeper than 64"},
};

INSTANTIATE_TEST_SUITE_P(Gexf, GexfErrors, ::testing::ValuesIn(ERRORS), nameOf<ErrorCase>);

}  // namespace
}  // namespace kestrin::io::test
