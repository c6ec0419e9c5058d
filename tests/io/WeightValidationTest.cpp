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

}  // namespace
}  // namespace kestrin::io::test
