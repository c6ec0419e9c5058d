/*
 * Checks the ways a graph format is chosen: from the extension of a path, from a name, and from
 * the first bytes of the content. The functions under test take plain strings, so no files are
 * opened and the paths need not exist. Each table feeds one parameterized test, and an empty
 * optional stands for "no format". Detection from content differs in that it has no such result:
 * it returns a format even for empty input.
 */
#include <kestrin/io/GraphFormat.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kestrin::io {
namespace {

// Shared by the path and the name tests, so text is a path in one table and a format name in the
// other. An empty format means that the lookup must find nothing.
struct FormatCase {
  const char* text;
  std::optional<GraphFormat> format;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of FormatCase.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const FormatCase& c, std::ostream* out) {
  *out << c.text;
}

class FormatFromPath : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatFromPath, UsesTheExtensionOfTheFileName) {
  EXPECT_EQ(formatFromPath(GetParam().text), GetParam().format);
}

// Case does not matter, and only the last extension of the file name counts: "g.graph.bak" has
// none that is known, and the dot in "a.graph/g" belongs to a directory. A leading dot starts a
// hidden file's name, not an extension, so ".gml" gives nothing. A compression suffix is taken off
// first: "g.GraphML.XZ" becomes "g.GraphML", while "archive.tar.gz" leaves ".tar", which is no
// graph format.
INSTANTIATE_TEST_SUITE_P(
    Paths, FormatFromPath,
    ::testing::Values(
        FormatCase{"g.txt", GraphFormat::EdgeList}, FormatCase{"g.edges", GraphFormat::EdgeList},
        FormatCase{"data/g.CSV", GraphFormat::Csv}, FormatCase{"g.tsv", GraphFormat::Tsv},
        FormatCase{"a.b/g.graph", GraphFormat::Metis}, FormatCase{"g.metis", GraphFormat::Metis},
        FormatCase{"g.dimacs", GraphFormat::Dimacs}, FormatCase{"g.cut", GraphFormat::Dimacs},
        FormatCase{"g.col", GraphFormat::Dimacs}, FormatCase{"g.GraphML", GraphFormat::GraphML},
        FormatCase{"g.xml", GraphFormat::GraphML}, FormatCase{"g.gml", GraphFormat::Gml},
        FormatCase{"g.graph.bak", std::nullopt}, FormatCase{"a.graph/g", std::nullopt},
        FormatCase{".gml", std::nullopt}, FormatCase{"-", std::nullopt},
        FormatCase{"karate.txt.gz", GraphFormat::EdgeList},
        FormatCase{"g.GraphML.XZ", GraphFormat::GraphML}, FormatCase{"g.gml.bz2", GraphFormat::Gml},
        FormatCase{"g.gz", std::nullopt}, FormatCase{"archive.tar.gz", std::nullopt}));

class FormatFromName : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatFromName, AcceptsNamesAndAliasesInAnyCase) {
  EXPECT_EQ(formatFromName(GetParam().text), GetParam().format);
  // Rows without a format must skip the round trip, since dereferencing an empty optional is
  // undefined. For the others, the name that formatName prints has to be accepted by
  // formatFromName and lead back to the same format.
  if (GetParam().format) {
    EXPECT_EQ(formatFromName(formatName(*GetParam().format)), GetParam().format)
        << "canonical name";
  }
}

INSTANTIATE_TEST_SUITE_P(Names, FormatFromName,
                         ::testing::Values(FormatCase{"edgelist", GraphFormat::EdgeList},
                                           FormatCase{"CSV", GraphFormat::Csv},
                                           FormatCase{"tsv", GraphFormat::Tsv},
                                           FormatCase{"Metis", GraphFormat::Metis},
                                           FormatCase{"dimacs", GraphFormat::Dimacs},
                                           FormatCase{"graphml", GraphFormat::GraphML},
                                           FormatCase{"gml", GraphFormat::Gml},
                                           FormatCase{"graphviz", std::nullopt},
                                           FormatCase{"", std::nullopt}));

// hasOne asks whether there is an extension, not whether it is a known one: "g.unknown" is true
// here, although it names no format.
struct ExtensionCase {
  const char* path;
  bool hasOne;
};

void PrintTo(const ExtensionCase& c, std::ostream* out) {
  *out << c.path;
}

class HasExtension : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(HasExtension, LooksUnderTheCompressionSuffix) {
  EXPECT_EQ(hasExtension(GetParam().path), GetParam().hasOne);
}

// "graph.gz" counts as having none, because nothing is left under the compression suffix.
// "/dev/stdin" and "/dev/fd/63" are paths of streams, which have no extension to go by.
INSTANTIATE_TEST_SUITE_P(
    Paths, HasExtension,
    ::testing::Values(ExtensionCase{"graph", false}, ExtensionCase{"/dev/stdin", false},
                      ExtensionCase{"/dev/fd/63", false}, ExtensionCase{"a.b/graph", false},
                      ExtensionCase{".profile", false}, ExtensionCase{"graph.gz", false},
                      ExtensionCase{"g.txt.bz2", true}, ExtensionCase{"g.unknown", true}));

// name becomes the test's name, so it must be unique and alphanumeric. complete tells whether head
// is the whole input or only its beginning; in the latter case the last line may be cut short and
// totals cannot be checked.
struct DetectCase {
  const char* name;
  std::string head;
  bool complete;
  GraphFormat format;
};

void PrintTo(const DetectCase& c, std::ostream* out) {
  *out << c.name;
}

class DetectFormat : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectFormat, TellsTheFormatFromTheFirstBytes) {
  // The operands of << are evaluated only when the check fails, so the second detection costs
  // nothing in a passing run.
  EXPECT_EQ(detectFormat(GetParam().head, GetParam().complete), GetParam().format)
      << formatName(detectFormat(GetParam().head, GetParam().complete));
}

// The hard rows are those where a METIS file and an edge list look alike. MetisRing has 5 nodes, 5
// edges and 10 neighbour entries, twice the edge count, so it is METIS although each line is a
// pair. TriangleEdgeList would declare 1 node but has 2 lines after the first, so it is an edge
// list. MetisCutByTheHead has 5 entries instead of 4, which is acceptable only because complete is
// false. A first word alone does not decide either: "graph" needs its bracket, and "c" needs a
// later "p cut" line.
INSTANTIATE_TEST_SUITE_P(
    Heads, DetectFormat,
    ::testing::Values(
        DetectCase{"XmlDeclaration", "<?xml version='1.0'?>\n<graphml>", false,
                   GraphFormat::GraphML},
        DetectCase{"GraphMLAfterBlanksAndMark", "\xEF\xBB\xBF \n<graphml>", false,
                   GraphFormat::GraphML},
        DetectCase{"GmlGraph", "graph [\n  node [ id 1 ]", false, GraphFormat::Gml},
        DetectCase{"GmlAfterCreatorAndVersion",
                   "Creator \"igraph version 0.10 Tue [x]\"\nVersion 1\ngraph\n[\n", false,
                   GraphFormat::Gml},
        DetectCase{"GmlAfterAComment", "# made by hand\ngraph[directed 0]", true, GraphFormat::Gml},
        DetectCase{"WordGraphOfAnEdgeList", "graph node\nnode edge\n", true, GraphFormat::EdgeList},
        DetectCase{"DimacsWithComments", "c a cut problem\nc\np cut 4 5\na 1 2 3\n", false,
                   GraphFormat::Dimacs},
        DetectCase{"DimacsWithoutComments", "p cut 2 1\na 1 2 3\n", true, GraphFormat::Dimacs},
        DetectCase{"EdgeListOfNodeC", "c d\nd e\n", true, GraphFormat::EdgeList},
        DetectCase{"EdgeListOfNodesCAndP", "c x\np q\n", true, GraphFormat::EdgeList},
        DetectCase{"MetisWithIsolatedNode", "% made by hand\n3 1\n2\n1\n\n", true,
                   GraphFormat::Metis},
        DetectCase{"MetisOfVaryingDegrees", "3 2\n2\n1 3\n2\n", true, GraphFormat::Metis},
        DetectCase{"MetisRing", "5 5\n2 5\n1 3\n2 4\n3 5\n4 1\n", true, GraphFormat::Metis},
        DetectCase{"MetisWeighted", "3 2 1\n2 7\n1 7 3 1\n2 1\n", true, GraphFormat::Metis},
        DetectCase{"MetisWithConstraints", "10 20 11 2\n", false, GraphFormat::Metis},
        DetectCase{"MetisCutByTheHead", "3 2\n2\n1 3\n2 1", false, GraphFormat::Metis},
        DetectCase{"TriangleEdgeList", "1 2\n2 3\n3 1\n", true, GraphFormat::EdgeList},
        DetectCase{"EdgeListOfVaryingFields", "1 2\n2 3 4\n", true, GraphFormat::EdgeList},
        DetectCase{"WeightedEdgeList", "1 2 5\n2 3 7\n", true, GraphFormat::EdgeList},
        DetectCase{"WeightedEdgeListLikeMetisFmt1", "1 2 1\n2 3 1\n", true, GraphFormat::EdgeList},
        DetectCase{"SemicolonCsv", "source;target;weight\na;b;1\n", true, GraphFormat::Csv},
        DetectCase{"CommaEdgeList", "source,target;x\na,b\n", true, GraphFormat::EdgeList},
        DetectCase{"NetworkxDictionaries", "0 1 {'weight': 4}\n", true, GraphFormat::EdgeList},
        DetectCase{"Empty", "", true, GraphFormat::EdgeList}),
    [](const ::testing::TestParamInfo<DetectCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrin::io
