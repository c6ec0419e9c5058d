#include <gtest/gtest.h>

#include "IoTestSupport.h"

namespace kestrin::io::test {
namespace {

struct JsonCase {
  ReadCase read;
  bool directed;
};

void PrintTo(const JsonCase& c, std::ostream* out) {
  *out << c.read.name;
}

class JsonReads : public ::testing::TestWithParam<JsonCase> {};

TEST_P(JsonReads, GivesExactGraph) {
  expectReads(GraphFormat::Json, GetParam().read);
  EXPECT_EQ(readText(GraphFormat::Json, GetParam().read.text).directed, GetParam().directed);
}

const JsonCase READS[] = {
    // networkx's node_link_data: ids of any JSON type, attributes beside source and target.
    {{"Networkx",
      "{\"directed\": false, \"multigraph\": false, \"graph\": {\"name\": [1, {\"x\": 2}]},\n"
      " \"nodes\": [{\"color\": \"red\", \"id\": \"a\"}, {\"id\": \"b\"}, {\"id\": 2}],\n"
      " \"links\": [{\"weight\": 3, \"source\": \"a\", \"target\": \"b\"},\n"
      "           {\"weight\": 2.5, \"kind\": \"x\", \"source\": \"b\", \"target\": 2}]}\n",
      {{"a", "b", "2"}, {{0, 1}, {1, 2}}, {{"weight", {3, 2.5}}}, {3, 4}, {"kind"}}},
     false},
    // d3: nodes without ids, links by index, the weight called "value".
    {{"D3ByIndex",
      "{\"nodes\":[{\"name\":\"Myriel\",\"group\":1},{\"name\":\"Napoleon\",\"group\":1},"
      "{\"group\":2}],\n\"links\":[{\"source\":1,\"target\":0,\"value\":1},"
      "{\"source\":2,\"target\":0,\"value\":8}]}",
      {{"Myriel", "Napoleon", "2"}, {{1, 0}, {2, 0}}, {{"value", {1, 8}}}, {2, 2}}},
     false},
    // Links before nodes, under networkx 3's "edges", directed, a null and a nested value.
    {{"EdgesBeforeNodesDirected",
      "{\"edges\": [{\"source\": 2, \"target\": 1, \"w\": null, \"path\": [1, 2]},\n"
      "{\"source\": 1, \"target\": 1, \"w\": -1e3}],\n"
      "\"directed\": true, \"nodes\": [{\"id\": 1, \"label\": \"one\"}, {\"id\": 2}]}",
      {{"2", "one"}, {{0, 1}, {1, 1}}, {{"w", {NOT_A_NUMBER, -1000}}}, {1, 2}}},
     true},
    {{"IndexedLinksBeforeTheirNodes",
      "{\"links\": [{\"source\": 1, \"target\": 0}], \"nodes\": [{\"name\": \"x\"}, {}]}",
      {{"x", "1"}, {{1, 0}}, {}, {1}}},
     false},
};

INSTANTIATE_TEST_SUITE_P(Json, JsonReads, ::testing::ValuesIn(READS),
                         [](const ::testing::TestParamInfo<JsonCase>& info) {
                           return std::string(info.param.read.name);
                         });

class JsonErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(JsonErrors, ReportsFirstProblemWhereItIs) {
  expectError(GraphFormat::Json, GetParam());
}

const ErrorCase ERRORS[] = {
    {"NotJson", "{\"nodes\": [x]}", 1, 13, "syntax error"},
    {"Empty", "", 1, 1, "unexpected end of input"},
    {"TopLevelArray", "[1, 2]", 1, 2, "not an array"},
    {"NoNodesNorLinks", "{\"graph\": {}}", 1, 14, "no 'nodes' and no 'links'"},
    {"LinkWithoutTarget", "{\"nodes\": [{\"id\": 1}],\n\"links\": [{\"source\": 1}]}", 2, 12,
     "a link without a source and a target"},
    {"UndefinedNode", "{\"nodes\": [{\"id\": 1}], \"links\": [{\"source\": 1, \"target\": 3}]}",
     1, 35, "a link names node '3', which is never defined"},
    {"IndexBeyondTheNodes", "{\"nodes\": [{}], \"links\": [{\"source\": 0, \"target\": 1}]}", 1,
     28, "the node at index '1', which is beyond the 1 nodes"},
    {"SomeNodesWithoutId", "{\"nodes\": [{\"id\": 1}, {\"name\": \"x\"}]}", 1, 36,
     "this node has no 'id', unlike the first one"},
    {"NodeTwice", "{\"nodes\": [{\"id\": 1}, {\"id\": 1}]}", 1, 32, "node '1' defined twice"},
    {"NumbersThenText",
     "{\"nodes\": [{\"id\": 1}], \"links\": [{\"source\": 1, \"target\": 1, \"w\": 2},\n"
     "{\"source\": 1, \"target\": 1, \"w\": \"x\"}]}",
     2, 36, "w 'x' is not a number, but the key has one on line 1"},
    {"KeyTwice", "{\"nodes\": [{\"id\": 1}], \"links\": [{\"source\": 1, \"target\": 1, "
                 "\"w\": 2, \"w\": 3}]}",
     1, 76, "key 'w' appears twice"},
    {"TooDeep", "{\"graph\": " + std::string(70, '[') + std::string(70, ']') + "}", 1, 75,
     "nested deeper than 64"},
    {"LinkThatIsNoObject", "{\"links\": [1]}", 1, 14, "a link that is not an object"},
};

INSTANTIATE_TEST_SUITE_P(Json, JsonErrors, ::testing::ValuesIn(ERRORS), nameOf<ErrorCase>);

}  // namespace
}  // namespace kestrin::io::test
