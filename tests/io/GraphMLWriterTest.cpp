/*
 * Checks writeGraphML by reading its output back through readGraphML or by searching the text
 * itself where the exact XML matters. Round-trip cases expect an equal graph; refused cases expect
 * std::invalid_argument and an empty stream. The builder functions return a fresh graph on each
 * call, so a case can alter its copy of sample() without touching another.
 */
#include <kestrin/io/GraphMLWriter.h>

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <stdexcept>

#include <kestrin/io/GraphMLReader.h>

#include "IoTestSupport.h"

namespace kestrin::io::test {
namespace {

// Four nodes and four edges, so flags and attribute columns need four entries as well. The labels
// hold characters XML escapes, a tab and two-byte UTF-8; edge 2 is a loop.
GraphData sample() {
  GraphData graph;
  graph.nodeLabels = {"a<b&\"c'>", "tab\there", "\xC3\xA9t\xC3\xA9", "plain"};
  graph.edges = {{0, 1}, {1, 2}, {2, 2}, {3, 0}};
  graph.edgeAttributes = {{"weight", {0.1, 2, NOT_A_NUMBER, 1e300}},
                          {"cap & more", {-INFINITE, 0, 1, 7}}};
  return graph;
}

GraphData roundTrip(const std::string& text) {
  std::istringstream in(text);
  return readGraphML(in, "written");
}

struct WriteCase {
  const char* name;
  GraphData graph;
  std::vector<bool> flags;  // empty: written without a flag
};

void PrintTo(const WriteCase& c, std::ostream* out) {
  *out << c.name;
}

class GraphMLWriterRoundTrip : public ::testing::TestWithParam<WriteCase> {};

// Whatever the writer emits, the reader must give back the same graph.
TEST_P(GraphMLWriterRoundTrip, ReadsBackTheSameGraph) {
  const WriteCase& c = GetParam();
  std::ostringstream out;
  if (c.flags.empty()) {
    writeGraphML(out, c.graph);
  } else {
    writeGraphML(out, c.graph, "selected", c.flags);
  }
  const GraphData back = roundTrip(out.str());
  EXPECT_EQ(back.nodeLabels, c.graph.nodeLabels);
  EXPECT_EQ(back.edges, c.graph.edges);
  EXPECT_EQ(back.directed, c.graph.directed);
  // The sizes must match before the loop indexes both lists. In the WithFlag case this also checks
  // that the boolean flag does not come back as an attribute: two go in, two are expected.
  ASSERT_EQ(back.edgeAttributes.size(), c.graph.edgeAttributes.size());
  for (std::size_t a = 0; a < back.edgeAttributes.size(); ++a) {
    EXPECT_EQ(back.edgeAttributes[a].name, c.graph.edgeAttributes[a].name);
    expectValues(back.edgeAttributes[a].values, c.graph.edgeAttributes[a].values);
  }
}

GraphData directedWithRepeatedLabels() {
  GraphData graph;
  graph.nodeLabels = {"same", "same", "other"};
  graph.edges = {{0, 1}, {1, 2}};
  graph.directed = true;
  return graph;
}

GraphData empty() {
  return GraphData{};
}

INSTANTIATE_TEST_SUITE_P(Graphs, GraphMLWriterRoundTrip,
                         ::testing::Values(WriteCase{"EscapedLabelsAndSpecialValues", sample(), {}},
                                           WriteCase{
                                               "WithFlag", sample(), {true, false, false, true}},
                                           WriteCase{"Empty", empty(), {}}),
                         nameOf<WriteCase>);

TEST(GraphMLWriter, RepeatedLabelsGetUniqueIdsAndKeepTheirLabels) {
  std::ostringstream out;
  writeGraphML(out, directedWithRepeatedLabels());
  const GraphData back = roundTrip(out.str());
  // The ids are n0, n1, n2; the reader takes the labels back from the label key.
  EXPECT_EQ(back.nodeLabels, directedWithRepeatedLabels().nodeLabels);
  EXPECT_EQ(back.edges, directedWithRepeatedLabels().edges);
  EXPECT_TRUE(back.directed);
  EXPECT_NE(out.str().find("<node id=\"n1\"><data key=\"label\">same</data></node>"),
            std::string::npos);
}

TEST(GraphMLWriter, FlagMarksExactlyTheTrueEdges) {
  std::ostringstream out;
  writeGraphML(out, sample(), "selected", {false, true, false, true});
  // The regex iterators point into this string, so it needs a name: iterators into the temporary
  // from out.str() would dangle.
  const std::string text = out.str();
  EXPECT_NE(text.find("attr.name=\"selected\" attr.type=\"boolean\"><default>false</default>"),
            std::string::npos);
  // The two attributes of sample() leave k2 as the flag's key. Excluding line breaks keeps a match
  // within one edge's line; otherwise it could start at e0 and run on to a later edge's true.
  const std::regex flagged("<edge id=\"e([0-9]+)\"[^\n]*<data key=\"k2\">true</data></edge>");
  std::vector<std::string> ids;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), flagged);
       it != std::sregex_iterator(); ++it) {
    ids.push_back((*it)[1]);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"1", "3"}));
}

struct BadCase {
  const char* name;
  GraphData graph;
  std::vector<bool> flags;
  const char* flagName;
};

void PrintTo(const BadCase& c, std::ostream* out) {
  *out << c.name;
}

class GraphMLWriterRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(GraphMLWriterRefuses, GraphsItCannotWrite) {
  std::ostringstream out;
  if (GetParam().flagName == nullptr) {
    EXPECT_THROW(writeGraphML(out, GetParam().graph), std::invalid_argument);
  } else {
    EXPECT_THROW(writeGraphML(out, GetParam().graph, GetParam().flagName, GetParam().flags),
                 std::invalid_argument);
  }
  // The graph has to be checked whole before the first byte goes out, or a late refusal would
  // leave half a file.
  EXPECT_TRUE(out.str().empty()) << "nothing is written for a graph that is refused";
}

GraphData withLabel(std::string label) {
  GraphData graph;
  graph.nodeLabels = {std::move(label)};
  return graph;
}

// Leaves three weights for four edges, while the second attribute keeps its four values.
GraphData withShortAttribute() {
  GraphData graph = sample();
  std::vector<double> values = graph.edgeAttributes[0].values.toVector();
  values.pop_back();
  graph.edgeAttributes[0].values = AttributeValues(std::move(values));
  return graph;
}

GraphData withDanglingEdge() {
  GraphData graph = sample();
  graph.edges.emplace_back(0, 9);
  // Five edges now need five values per attribute; with four, the counts would be wrong too, and
  // the case would no longer single out node 9, where valid indices are 0 to 3.
  for (auto& attribute : graph.edgeAttributes) attribute.values.push_back(1);
  return graph;
}

// The byte C3 opens a two-byte UTF-8 sequence that does not continue, while EF BF BF is
// well-formed UTF-8 for U+FFFF, which XML 1.0 excludes. The last case has the right number of
// flags, so only the name clash is left to refuse.
INSTANTIATE_TEST_SUITE_P(
    Graphs, GraphMLWriterRefuses,
    ::testing::Values(
        BadCase{"ControlCharacterInLabel", withLabel("a\x01"), {}, nullptr},
        BadCase{"BrokenUtf8InLabel", withLabel("\xC3"), {}, nullptr},
        BadCase{"NoncharacterInLabel", withLabel("a\xEF\xBF\xBF"), {}, nullptr},
        BadCase{"AttributeWithTooFewValues", withShortAttribute(), {}, nullptr},
        BadCase{"EdgeToMissingNode", withDanglingEdge(), {}, nullptr},
        BadCase{"FlagWithTooFewValues", sample(), {true}, "selected"},
        BadCase{"FlagNamedLikeAnAttribute", sample(), {true, true, true, true}, "weight"}),
    nameOf<BadCase>);

}  // namespace
}  // namespace kestrin::io::test
