/*
 * Runs the GML reader over tables of small documents and compares what comes back with a
 * hand-written graph or a hand-written error. A row of READS goes to expectReads and a row of
 * ERRORS to expectError, both from the shared support header, so a new case is a new row and needs
 * no new test. The node attributes and the directed flag are checked by two separate tests, which
 * reuse texts of READS by position. Inserting or reordering rows in READS therefore changes what
 * those two tests read.
 */
#include <gtest/gtest.h>

#include "IoTestSupport.h"

namespace kestrin::io::test {
namespace {

class GmlReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(GmlReads, GivesExactGraph) {
  expectReads(GraphFormat::Gml, GetParam());
}

const ReadCase READS[] = {
    {"LabelsEscapesNestedListsAndAttributes",
     "Creator \"test\"\n"
     "graph [\n"
     "  directed 0\n"
     "  # a comment with [ brackets ]\n"
     "  node [ id 1 label \"a \\\"quoted\\\" &amp; b\" ]\n"
     "  node [ id 2 ]\n"
     "  node [ id -3 label \"multi\nline\" graphics [ x 1.0 y 2.0 ] ]\n"
     "  edge [ source 1 target 2 weight 3.5 capacity 2 ]\n"
     "  edge [ source 2 target -3 label \"e\" graphics [ weight 9 ] ]\n"
     "  edge [\n    source -3\n    target -3\n    weight -1e2\n  ]\n"
     "]\n",
     {{"a \"quoted\" & b", "2", "multi\nline"},
      {{0, 1}, {1, 2}, {2, 2}},
      {{"weight", {3.5, NOT_A_NUMBER, -100}}, {"capacity", {2, NOT_A_NUMBER, NOT_A_NUMBER}}},
      {9, 10, 11},
      {"label"}}},
    {"EdgesBeforeNodesAndCharacterReferences",
     "graph [ directed 1 edge [ source 5 target 6 ] node [ id 6 label \"&#233;t&#xE9;\" ] node [ "
     "id 5 ] ]",
     {{"5", "\xC3\xA9t\xC3\xA9"}, {{0, 1}}, {}, {1}}},
    {"UnknownEntitiesAndEscapesKeptAsWritten",
     "graph [ node [ id 0 label \"a&b; &#0; \\q\" ] edge [ source 0 target 0 ] ]",
     {{"a&b; &#0; \\q"}, {{0, 0}}, {}, {1}}},
    {"QuotedNumbersCountAndTextKeysAreListed",
     "graph [\n node [ id 1 ] node [ id 2 ]\n"
     " edge [ source 1 target 2 weight \"5\" label \"1\" kind \"road\" cost \"\" ]\n"
     " edge [ source 2 target 1 weight 2.5 label \"x\" note \"\" cost \"-1e1\" ]\n]\n",
     {{"1", "2"},
      {{0, 1}, {1, 0}},
      {{"weight", {5, 2.5}}, {"cost", {NOT_A_NUMBER, -10}}},
      {3, 4},
      {"label", "kind", "note"}}},
    // The name where a node has one (igraph), else its label (networkx), else its id.
    {"NodeNamesThenLabelsThenIds",
     "graph [\n node [ id 0 label \"JEAN\" name \"Valjean\" ]\n node [ id 1 label \"Javert\" ]\n"
     " node [ id 2 weight 3 name 7 ]\n node [ id 3 ]\n edge [ source 0 target 1 ]\n]\n",
     {{"Valjean", "Javert", "7", "3"}, {{0, 1}}, {}, {6}}},
    // Infinities as networkx ("+INF") and the GML writer write them, and igraph ("Inf"); a NaN
    // (networkx's "NAN") is no value. "-Inf" names the infinity, not a key "Inf".
    {"InfinitiesAndNanAsToolsWriteThem",
     "graph [ node [ id 1 size Inf ]\n"
     " edge [ source 1 target 1 w +INF ] edge [ source 1 target 1 w -INF ]\n"
     " edge [ source 1 target 1 w Inf ] edge [ source 1 target 1 w -Inf ]\n"
     " edge [ source 1 target 1 w NAN ] ]",
     {{"1"},
      {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
      {{"w", {INFINITE, -INFINITE, INFINITE, -INFINITE, NOT_A_NUMBER}}},
      {2, 2, 3, 3, 4}}},
    // A NaN on an edge, quoted or not, is no value: it neither makes a key numeric (so that text
    // under it clashed) nor leaves a numeric key of no values, which no writer writes back.
    {"NanOnAnEdgeIsNoValue",
     "graph [ node [ id 1 ]\n edge [ source 1 target 1 w NAN v \"nan\" ]\n"
     " edge [ source 1 target 1 v \"x\" ] ]",
     {{"1"}, {{0, 0}, {0, 0}}, {}, {2, 3}, {"v", "w"}}},
};

// ValuesIn takes the size from the array, so added rows run without a count to update. Test names
// must be unique within the suite, and gtest accepts only letters, digits and underscores in them.
INSTANTIATE_TEST_SUITE_P(Gml, GmlReads, ::testing::ValuesIn(READS), nameOf<ReadCase>);

TEST(GmlReader, ListsNodeAttributes) {
  // Index 4 is NodeNamesThenLabelsThenIds. Its node 2 has "weight 3 name 7", and only the weight
  // is expected here: the keys that can name a node, name and label, are not listed as attributes.
  EXPECT_EQ(readText(GraphFormat::Gml, READS[4].text).nodeAttributes,
            std::vector<std::string>{"weight"});
  // The third node of this row holds x and y inside "graphics [ ]". Keys of a nested list do not
  // count as attributes of the node, so the list is empty.
  EXPECT_EQ(readText(GraphFormat::Gml, READS[0].text).nodeAttributes, std::vector<std::string>{});
}

TEST(GmlReader, ReadsDirectedFlag) {
  // Index 1 says "directed 1" and index 0 says "directed 0", so a reader that ignored the key
  // would fail one of the two checks.
  EXPECT_TRUE(readText(GraphFormat::Gml, READS[1].text).directed);
  EXPECT_FALSE(readText(GraphFormat::Gml, READS[0].text).directed);
}

class GmlErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(GmlErrors, ReportsFirstProblemWhereItIs) {
  expectError(GraphFormat::Gml, GetParam());
}

std::string nestedLists(int depth) {
  std::string text = "graph [\n";
  for (int i = 0; i < depth; ++i) text += "a [ ";
  return text;
}

// A row holds name, text, line, column and expected message. Columns count from 1, and column 0
// goes with problems found only at the end of the input, such as an unclosed list. A bad value is
// reported at its first character, the opening quote if it has one: "heavy" begins at column 34.
// When text and numbers clash under one key, the text is blamed even if it came first. The NulByte
// row passes its length of 9, because a string built from the bare literal would end at the zero
// byte.
const ErrorCase ERRORS[] = {
    {"EmptyFile", "", 1, 0, "empty file"},
    {"OnlyComment", "# nothing\n", 2, 0, "empty file"},
    {"NoGraph", "Creator \"x\"\n", 2, 0, "no graph"},
    {"Unclosed", "graph [\n node [ id 1 ]\n", 3, 0, "the list opened on line 1 is not closed"},
    {"StrayBracket", "graph [ ] ]", 1, 11, "']' without a matching '['"},
    {"KeyWithoutValue", "graph [ node [ id ] ]", 1, 16, "key 'id' has no value"},
    // Only "inf" and "nan" pass for a value among the words.
    {"WordForAValue", "graph [ edge [ source 1 target 1 w infinity ] ]", 1, 34,
     "key 'w' has no value"},
    {"ValueWithoutKey", "graph [ 5 ]", 1, 9, "expected a key"},
    {"IdNotInteger", "graph [ node [ id 1.5 ] ]", 1, 19, "node id must be an integer"},
    {"SourceNotInteger", "graph [ edge [ source \"a\" target 1 ] ]", 1, 23,
     "edge source must be an integer"},
    {"NodeWithoutId", "graph [\n node [ label \"x\" ] ]", 2, 2, "node without an id"},
    {"EdgeWithoutTarget", "graph [ edge [ source 1 ] ]", 1, 9,
     "edge without a source and a target"},
    {"UndefinedNode", "graph [ node [ id 1 ]\n edge [ source 1 target 9 ] ]", 2, 25,
     "node id 9, which is never defined"},
    {"DuplicateId", "graph [ node [ id 1 ]\n node [ id 1 ] ]", 2, 2,
     "node id 1 defined twice (first on line 1)"},
    {"TwoGraphs", "graph [ ] graph [ ]", 1, 11, "more than one graph"},
    {"UnterminatedString", "graph [ node [ id 1 label \"abc ]\n]\n", 1, 27,
     "string is never closed"},
    {"UnexpectedCharacter", "graph [ @ ]", 1, 9, "unexpected character '@'"},
    {"JunkAfterNumber", "graph [ node [ id 1x ] ]", 1, 20, "unexpected character 'x'"},
    {"MalformedNumber", "graph [ edge [ source 1 target 1 weight 1.2.3 ] ]", 1, 41,
     "weight '1.2.3' is not a number"},
    {"TextInANumericKey",
     "graph [ node [ id 1 ]\n edge [ source 1 target 1 weight 2 ]\n edge [ source 1 target 1 "
     "weight \"heavy\" ] ]",
     3, 34, "weight 'heavy' is not a number, but the key has one on line 2"},
    {"TextBeforeTheNumbersOfAKey",
     "graph [ node [ id 1 ]\n edge [ source 1 target 1 cost \"high\" ]\n edge [ source 1 target 1 "
     "cost \"3\" ] ]",
     2, 32, "cost 'high' is not a number, but the key has one on line 3"},
    // The value kept of a key given twice on one edge is the last: that is the one named.
    {"TextGivenTwiceBeforeTheNumbersOfAKey",
     "graph [ node [ id 1 ]\n edge [ source 1 target 1 cost \"high\" cost \"low\" ]\n"
     " edge [ source 1 target 1 cost \"3\" ] ]",
     2, 44, "cost 'low' is not a number, but the key has one on line 3"},
    {"TextOnALaterEdgeBeforeTheNumbersOfAKey",
     "graph [ node [ id 1 ]\n edge [ source 1 target 1 cost \"high\" ]\n"
     " edge [ source 1 target 1 cost \"low\" ]\n edge [ source 1 target 1 cost 3 ] ]",
     2, 32, "cost 'high' is not a number, but the key has one on line 4"},
    // A node's values weigh nothing, but one that is no number does not pass for one.
    {"NodeValueThatIsNoNumber", "graph [ node [ id 7 size - ] ]", 1, 26,
     "size '-' is not a number"},
    {"NodeValueOutOfRange", "graph [ node [ id 7 size 1e999 ] ]", 1, 26,
     "size '1e999' is out of range"},
    {"QuotedNumberOutOfRange", "graph [ edge [ source 1 target 1 weight \"1e999\" ] ]", 1, 41,
     "weight '1e999' is out of range"},
    {"IntegerOutOfRange", "graph [ node [ id 99999999999999999999 ] ]", 1, 19,
     "node id must be an integer"},
    {"DeepNesting", nestedLists(1000), 2, 253, "lists nested deeper than 64"},
    {"NulByte", std::string("graph [\0]", 9), 1, 8, "nul byte"},
    {"InvalidUtf8InString", "graph [ node [ id 1 label \"\xFF\" ] ]", 1, 28, "invalid utf-8"},
};

INSTANTIATE_TEST_SUITE_P(Gml, GmlErrors, ::testing::ValuesIn(ERRORS), nameOf<ErrorCase>);

}  // namespace
}  // namespace kestrin::io::test
