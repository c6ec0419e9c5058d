/*
 * Parses short inline texts into graphs, then checks that validateWeights reports an unusable
 * weight at the line it came from and that fillMissingWeights changes missing values alone. Each
 * table row runs through one parameterised body, where a zero line or an empty filled list selects
 * the branch that expects no error or no numeric attribute. Filled graphs are passed to
 * validateWeights as well, so the two functions must agree on what counts as missing.
 */
#include <kestrin/io/WeightValidation.h>

#include <gtest/gtest.h>

#include "IoTestSupport.h"

namespace kestrin::io::test {
namespace {

struct WeightCase {
  const char* name;
  GraphFormat format;
  std::string text;
  const char* attribute;
  std::uint64_t line;   // 0: the weights are fine
  const char* message;  // part of the message
};

void PrintTo(const WeightCase& c, std::ostream* out) {
  *out << c.name;
}

class ValidateWeights : public ::testing::TestWithParam<WeightCase> {};

TEST_P(ValidateWeights, RefusesUnusableWeightsAtTheirLine) {
  const WeightCase& c = GetParam();
  const GraphData graph = readText(c.format, c.text);
  if (c.line == 0) {
    EXPECT_NO_THROW(validateWeights(graph, c.attribute));
    return;
  }
  const ParseError error = parseErrorOf([&] { validateWeights(graph, c.attribute); });
  EXPECT_EQ(error.file(), "test");
  EXPECT_EQ(error.line(), c.line);
  EXPECT_NE(error.message().find(c.message), std::string::npos) << error.what();
}

const WeightCase CASES[] = {
    {"ZeroAndPositiveAreFine", GraphFormat::EdgeList, "a b 1\nb c 0\nc a -0\n", "weight", 0, ""},
    {"NoWeightsAreFine", GraphFormat::EdgeList, "a b\n", "weight", 0, ""},
    {"Negative", GraphFormat::EdgeList, "a b 1\n\nb c -2\n", "weight", 3,
     "edge 'b'-'c': weight -2 is negative"},
    {"NaN", GraphFormat::EdgeList, "a b nan\n", "weight", 1, "weight is missing or not a number"},
    {"Infinite", GraphFormat::EdgeList, "a b 1\na c inf\n", "weight", 2, "weight inf is infinite"},
    {"OtherAttribute", GraphFormat::Csv, "u,v,capacity\n1,2,4\n2,3,-1\n", "capacity", 3,
     "capacity -1 is negative"},
    {"OtherAttributeLeavesWeightAlone", GraphFormat::Csv, "u,v,capacity\n2,3,-1\n", "weight", 0,
     ""},
    {"MetisLineOfFirstListing", GraphFormat::Metis, "3 2 1\n2 1\n1 1 3 -5\n2 -5\n", "weight", 3,
     "edge '2'-'3': weight -5 is negative"},
    {"GraphMLMissingValueWithoutDefault", GraphFormat::GraphML,
     "<graphml><key id='w' for='edge' attr.name='weight' attr.type='double'/>\n"
     "<graph edgedefault='undirected'><node id='a'/>\n<edge source='a' target='a'><data "
     "key='w'>1</data></edge>\n"
     "<edge source='a' target='a'/></graph></graphml>",
     "weight", 4, "missing or not a number"},
};

INSTANTIATE_TEST_SUITE_P(Weights, ValidateWeights, ::testing::ValuesIn(CASES), nameOf<WeightCase>);

// The empty CSV cell of a-b is a missing weight, so the message carries the hint; -1 is present
// but unusable, so it must not.
TEST(ValidateWeights, HintFollowsOnlyAMissingWeight) {
  const char* const hint = " (give it one)";
  const GraphData missing = readText(GraphFormat::Csv, "u,v,weight\nb,c,1\na,b,\n");
  EXPECT_NE(parseErrorOf([&] { validateWeights(missing, "weight", hint); }).message().find(hint),
            std::string::npos);
  const GraphData negative = readText(GraphFormat::Csv, "u,v,weight\na,b,-1\n");
  EXPECT_EQ(parseErrorOf([&] { validateWeights(negative, "weight", hint); }).message().find(hint),
            std::string::npos);
}

struct FillCase {
  const char* name;
  GraphFormat format;
  std::string text;
  const char* attribute;
  std::vector<double> filled;  // the attribute's values afterwards; empty: no such attribute
};

void PrintTo(const FillCase& c, std::ostream* out) {
  *out << c.name;
}

class FillMissingWeights : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillMissingWeights, GivesTheDefaultToEdgesWithoutAValueOnly) {
  const FillCase& c = GetParam();
  GraphData graph = readText(c.format, c.text);
  // Copied before the call because fillMissingWeights changes the graph in place.
  const std::vector<std::string> text = graph.textAttributes;
  fillMissingWeights(graph, c.attribute, 2.5);
  const EdgeAttribute* attribute = graph.findAttribute(c.attribute);
  // An attribute held as text is not found by findAttribute, and the fill must neither turn it
  // into numbers nor drop its name from textAttributes.
  if (c.filled.empty()) {
    EXPECT_EQ(attribute, nullptr);
    EXPECT_EQ(graph.textAttributes, text);
    return;
  }
  ASSERT_NE(attribute, nullptr);
  EXPECT_EQ(attribute->values.toVector(), c.filled);
  EXPECT_NO_THROW(validateWeights(graph, c.attribute));
}

// With a default of 2.5, the cells empty, 0, empty become 2.5, 0, 2.5: a written zero is a value
// and stays. An attribute that no edge has is created, with the default on both edges.
const FillCase FILLS[] = {
    {"EmptyCells", GraphFormat::Csv, "u,v,w\na,b,\nb,c,0\nc,a,\n", "w", {2.5, 0, 2.5}},
    // Most edges without the key: the values are held sparsely.
    {"DictionaryKeyOnFewEdges",
     GraphFormat::EdgeList,
     "a b {}\nb c {}\nc d {'weight': 7}\nd a {}\na c {}\n",
     "weight",
     {2.5, 2.5, 7, 2.5, 2.5}},
    {"NoSuchAttribute", GraphFormat::EdgeList, "a b\nb c\n", "weight", {2.5, 2.5}},
    {"TextAttributeLeftAlone", GraphFormat::Csv, "u,v,weight\na,b,heavy\n", "weight", {}},
};

INSTANTIATE_TEST_SUITE_P(Weights, FillMissingWeights, ::testing::ValuesIn(FILLS), nameOf<FillCase>);

}  // namespace
}  // namespace kestrin::io::test
