#include <gtest/gtest.h>

#include <thread>

#include "IoTestSupport.h"

namespace kestrin::io::test {
namespace {

struct DotCase {
  ReadCase read;
  bool directed;
};

void PrintTo(const DotCase& c, std::ostream* out) {
  *out << c.read.name;
}

class DotReads : public ::testing::TestWithParam<DotCase> {};

TEST_P(DotReads, GivesExactGraph) {
  expectReads(GraphFormat::Dot, GetParam().read);
  EXPECT_EQ(readText(GraphFormat::Dot, GetParam().read.text).directed, GetParam().directed);
}

const DotCase READS[] = {
    // What networkx's write_dot writes: the edge data as attributes, quoted or not.
    {{"WeightedWithATextAttribute",
      "strict graph  {\na;\nb;\nc;\na -- b  [kind=road, weight=3];\nb -- c  [weight=\"2.5\"];\n"
      "c -- a;\n}\n",
      {{"a", "b", "c"}, {{0, 1}, {1, 2}, {2, 0}}, {{"weight", {3, 2.5, NOT_A_NUMBER}}},
       {0, 0, 0}, {"kind"}}},
     false},
    // Defaults, chains, subgraphs and quoted ids, as people write them by hand.
    {{"DefaultsChainsAndSubgraphs",
      "digraph G {\n  edge [capacity=2];\n  \"x y\" -> b -> c [capacity=5];\n"
      "  subgraph cluster_0 { d; c -> d; }\n  /* a comment */ d -> \"x y\";\n}\n",
      {{"x y", "b", "c", "d"},
       {{0, 1}, {1, 2}, {2, 3}, {3, 0}},
       {{"capacity", {5, 5, 2, 2}}},
       {0, 0, 0, 0}}},
     true},
    // A quoted number with blanks or a line break around it is that number, as between XML tags:
    // read as text, it came back from GraphML as a number.
    {{"NumbersWithBlanksAround",
      "graph {\n a -- b [weight=\"2.\n\"];\n b -- c [weight=\" 3 \"];\n}\n",
      {{"a", "b", "c"}, {{0, 1}, {1, 2}}, {{"weight", {2, 3}}}, {0, 0}}},
     false},
};

INSTANTIATE_TEST_SUITE_P(Dot, DotReads, ::testing::ValuesIn(READS),
                         [](const ::testing::TestParamInfo<DotCase>& info) {
                           return std::string(info.param.read.name);
                         });

TEST(DotReader, ReportsGraphvizsSyntaxErrorWithItsLine) {
  const ParseError error =
      parseErrorOf([] { readText(GraphFormat::Dot, "graph {\n a -- b\n c -- -- d\n}\n"); });
  EXPECT_EQ(error.file(), "test");
  EXPECT_EQ(error.line(), 3u) << error.what();
  EXPECT_NE(error.message().find("graphviz: syntax error in line 3"), std::string::npos)
      << error.what();
  // The parser's line count starts again for the next file.
  const ParseError again =
      parseErrorOf([] { readText(GraphFormat::Dot, "graph {\n a -- -- b\n}\n"); });
  EXPECT_EQ(again.line(), 2u) << again.what();
}

// cgraph would end a label at a NUL byte without a word; a weight with a typo must not make the
// weights text, as in every other reader.
TEST(DotReader, RefusesWhatWouldBeMisread) {
  const ParseError nul = parseErrorOf(
      [] { readText(GraphFormat::Dot, std::string("graph {\n a -- b [weight=\"1\0.5\"]\n}\n", 31)); });
  EXPECT_EQ(nul.line(), 2u) << nul.what();
  EXPECT_EQ(nul.column(), 19u) << nul.what();
  EXPECT_NE(nul.message().find("nul byte"), std::string::npos) << nul.what();
  const ParseError utf8 =
      parseErrorOf([] { readText(GraphFormat::Dot, "graph {\n \"a\xFF\" -- b\n}\n"); });
  EXPECT_EQ(utf8.line(), 2u) << utf8.what();
  EXPECT_NE(utf8.message().find("invalid utf-8"), std::string::npos) << utf8.what();
  const ParseError typo = parseErrorOf([] {
    readText(GraphFormat::Dot, "graph {\n a -- b [weight=2]\n b -- c [Weight=3]\n"
                               " c -- a [weight=\"3x\"]\n}\n");
  });
  EXPECT_EQ(typo.message(),
            "edge 3 ('c' to 'a'): weight '3x' is not a number, but edge 1 has a number");
  // Any other attribute is text when a value is not a number.
  const GraphData labels = readText(GraphFormat::Dot, "graph { a -- b [label=1]; b -- c [label=x] }");
  EXPECT_EQ(labels.textAttributes, std::vector<std::string>{"label"});
}

TEST(DotReader, EmptyInputIsAnError) {
  EXPECT_NE(parseErrorOf([] { readText(GraphFormat::Dot, ""); }).message().find("empty file"),
            std::string::npos);
}

// cgraph's parser is global: reads from several threads at once are serialised, not mixed.
TEST(DotReader, ReadsFromThreadsAtOnce) {
  std::string text = "graph {\n";
  for (int i = 0; i < 2000; ++i) text += std::to_string(i) + " -- " + std::to_string(i + 1) + ";\n";
  text += "}\n";
  std::vector<std::size_t> counts(4, 0);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < counts.size(); ++t)
    threads.emplace_back([&, t] { counts[t] = readText(GraphFormat::Dot, text).edgeCount(); });
  for (std::thread& thread : threads) thread.join();
  for (const std::size_t count : counts) EXPECT_EQ(count, 2000u);
}

}  // namespace
}  // namespace kestrin::io::test
