#include <gtest/gtest.h>

#include "IoTestSupport.h"

namespace kestrin::io::test {
namespace {

class AdjListReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(AdjListReads, GivesExactGraph) {
  expectReads(GraphFormat::AdjList, GetParam());
}

const std::string NETWORKX_HEADER = "#/usr/bin/python3 -c\n# GMT Sat Jan  2 22:19:43 2027\n# \n";

const ReadCase READS[] = {
    // networkx's write_adjlist: each edge once, under the node written first.
    {"Networkx",
     NETWORKX_HEADER + "a b c\nb c\nc d\nd\niso\n",
     {{"a", "b", "c", "d", "iso"}, {{0, 1}, {0, 2}, {1, 2}, {2, 3}}, {}, {4, 4, 5, 6}}},
};

INSTANTIATE_TEST_SUITE_P(AdjList, AdjListReads, ::testing::ValuesIn(READS), nameOf<ReadCase>);

class MultilineAdjListReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(MultilineAdjListReads, GivesExactGraph) {
  expectReads(GraphFormat::MultilineAdjList, GetParam());
}

const ReadCase MULTILINE_READS[] = {
    {"NetworkxWeighted",
     NETWORKX_HEADER + "a 2\nb {'weight': 3}\nc {'weight': 4}\nb 1\nc {'weight': 2.5}\nc 0\n",
     {{"a", "b", "c"}, {{0, 1}, {0, 2}, {1, 2}}, {{"weight", {3, 4, 2.5}}}, {5, 6, 8}}},
    // Text keys are text; a neighbour without a dictionary has no value.
    {"TextKeysAndNeighboursWithout",
     "a 3\nb {'kind': 'road', 'w': 1}\nc\nd {'w': None}\n",
     {{"a", "b", "c", "d"},
      {{0, 1}, {0, 2}, {0, 3}},
      {{"w", {1, NOT_A_NUMBER, NOT_A_NUMBER}}},
      {2, 3, 4},
      {"kind"}}},
};

INSTANTIATE_TEST_SUITE_P(AdjList, MultilineAdjListReads, ::testing::ValuesIn(MULTILINE_READS),
                         nameOf<ReadCase>);

struct AdjListErrorCase {
  ErrorCase error;
  GraphFormat format;
};

void PrintTo(const AdjListErrorCase& c, std::ostream* out) {
  *out << c.error.name;
}

class AdjListErrors : public ::testing::TestWithParam<AdjListErrorCase> {};

TEST_P(AdjListErrors, ReportsFirstProblemWhereItIs) {
  expectError(GetParam().format, GetParam().error);
}

const AdjListErrorCase ERRORS[] = {
    {{"EmptyFile", "", 1, 0, "empty file"}, GraphFormat::AdjList},
    {{"OnlyComments", "# x\n", 2, 0, "no nodes found"}, GraphFormat::AdjList},
    {{"DictionaryInAOneLineList", "a b {'weight': 1}\n", 1, 5, "--format multiline-adjlist"},
     GraphFormat::AdjList},
    {{"NodeLineWithoutCount", "a\n", 1, 2, "node line needs 'name count'"},
     GraphFormat::MultilineAdjList},
    {{"CountNotACount", "a b\n", 1, 3, "neighbour count 'b' is not a count"},
     GraphFormat::MultilineAdjList},
    {{"FewerNeighbourLines", "a 2\nb\n", 3, 0, "announces 2 neighbour lines, but 1 follow"},
     GraphFormat::MultilineAdjList},
    {{"TextInsteadOfADictionary", "a 1\nb c\n", 2, 3, "expected an attribute dictionary"},
     GraphFormat::MultilineAdjList},
    {{"TextAfterTheDictionary", "a 1\nb {'w': 1} x\n", 2, 12, "text after the attribute dictionary"},
     GraphFormat::MultilineAdjList},
    {{"TextAfterNumbers", "a 2\nb {'w': 1}\nc {'w': 'x'}\n", 3, 9,
      "w 'x' is not a number, but the key has one on line 2"},
     GraphFormat::MultilineAdjList},
};

INSTANTIATE_TEST_SUITE_P(AdjList, AdjListErrors, ::testing::ValuesIn(ERRORS),
                         [](const ::testing::TestParamInfo<AdjListErrorCase>& info) {
                           return std::string(info.param.error.name);
                         });

}  // namespace
}  // namespace kestrin::io::test
