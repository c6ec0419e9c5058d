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
        FormatCase{"g.gz", std::nullopt}, FormatCase{"archive.tar.gz", std::nullopt},
        FormatCase{"m.mtx", GraphFormat::MatrixMarket}, FormatCase{"g.lgl", GraphFormat::Lgl},
        FormatCase{"g.ncol", GraphFormat::EdgeList}, FormatCase{"g.xlsx", std::nullopt},
        FormatCase{"g.net", GraphFormat::Pajek}, FormatCase{"g.adjlist", GraphFormat::AdjList}));

TEST(FormatNotReadOfPath, NamesWhatTheFileIsAndWhatToDo) {
  EXPECT_NE(formatNotReadOfPath("data/g.XLSX").find("save the sheet as CSV"), std::string::npos);
  EXPECT_NE(formatNotReadOfPath("g.gpickle.gz").find("pickle"), std::string::npos);
  EXPECT_NE(formatNotReadOfPath("g.g6").find("graph6"), std::string::npos);
  EXPECT_NE(formatNotReadOfPath("g.sif").find("Cytoscape"), std::string::npos);
  for (const char* read : {"g.txt", "g.graphml", "g.mtx", "graph", "g.unknown"})
    EXPECT_EQ(formatNotReadOfPath(read), "") << read;
}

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
                                           FormatCase{"MTX", GraphFormat::MatrixMarket},
                                           FormatCase{"lgl", GraphFormat::Lgl},
                                           FormatCase{"ncol", GraphFormat::EdgeList},
                                           FormatCase{"Pajek", GraphFormat::Pajek},
                                           FormatCase{"multiline-adjlist",
                                                      GraphFormat::MultilineAdjList},
                                           FormatCase{"graphviz", GraphFormat::Dot},
                                           FormatCase{"sif", std::nullopt},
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
        DetectCase{"DimacsMaxFlowOfIgraph", "c created by igraph\np max 4 4\nn 1 s\nn 4 t\n",
                   false, GraphFormat::Dimacs},
        DetectCase{"EdgeListOfNodeC", "c d\nd e\n", true, GraphFormat::EdgeList},
        DetectCase{"EdgeListOfNodesCAndP", "c x\np q\n", true, GraphFormat::EdgeList},
        DetectCase{"MetisWithIsolatedNode", "% made by hand\n3 1\n2\n1\n\n", true,
                   GraphFormat::Metis},
        DetectCase{"MetisOfVaryingDegrees", "3 2\n2\n1 3\n2\n", true, GraphFormat::Metis},
        DetectCase{"MetisWeighted", "3 2 1\n2 7\n1 7 3 1\n2 1\n", true, GraphFormat::Metis},
        DetectCase{"MetisWithConstraints", "10 20 11 2\n", false, GraphFormat::Metis},
        DetectCase{"MetisCutByTheHead", "3 2\n2\n1 3\n2 1", false, GraphFormat::Metis},
        DetectCase{"TriangleEdgeList", "1 2\n2 3\n3 1\n", true, GraphFormat::EdgeList},
        DetectCase{"EdgeListOfVaryingFields", "1 2\n2 3 4\n", true, GraphFormat::EdgeList},
        DetectCase{"WeightedEdgeList", "1 2 5\n2 3 7\n", true, GraphFormat::EdgeList},
        DetectCase{"WeightedEdgeListLikeMetisFmt1", "1 2 1\n2 3 1\n", true, GraphFormat::EdgeList},
        DetectCase{"SemicolonCsv", "source;target;weight\na;b;1\n", true, GraphFormat::Csv},
        DetectCase{"SemicolonCsvWithBlanks", "source; target; weight\na; b; 1\n", true,
                   GraphFormat::Csv},
        DetectCase{"SemicolonCsvOfLabelsWithBlanks", "node a;node b;2\n", true, GraphFormat::Csv},
        DetectCase{"SemicolonsInsideBlankSeparatedLabels", "x;1 y;1\ny;1 z;1\n", true,
                   GraphFormat::EdgeList},
        DetectCase{"SemicolonsInsideLabelsWithAWeight", "x;1 y;1 2.5\n", true,
                   GraphFormat::EdgeList},
        DetectCase{"PandasIndexColumn", ",source,target,weight\n0,a,b,1\n", true,
                   GraphFormat::Csv},
        DetectCase{"CommaEdgeList", "source,target;x\na,b\n", true, GraphFormat::EdgeList},
        DetectCase{"NetworkxDictionaries", "0 1 {'weight': 4}\n", true, GraphFormat::EdgeList},
        DetectCase{"MatrixMarketBanner",
                   "%%MatrixMarket matrix coordinate real symmetric\n%\n60 60 240\n", false,
                   GraphFormat::MatrixMarket},
        DetectCase{"IgraphLgl", "# a\nb 1\nc 3.5\n# b\nc 2\n# c\nd 4\n", true, GraphFormat::Lgl},
        DetectCase{"LglOfOneNodeWithoutWeights", "# 0\n1\n2\n", true, GraphFormat::Lgl},
        DetectCase{"EdgeListAfterAOneWordComment", "# karate\n1 2\n2 3\n", true,
                   GraphFormat::EdgeList},
        DetectCase{"EdgeListWithLongerComments", "# a\n# made by hand\n1 2\n", true,
                   GraphFormat::EdgeList},
        DetectCase{"Pajek", "% igraph\n*Vertices 4\n1 \"a\"\n*Edges\n1 2 1\n", true,
                   GraphFormat::Pajek},
        DetectCase{"PajekOfNetworkx", "*vertices 2\n1 a 0.0 0.0 ellipse\n", false,
                   GraphFormat::Pajek},
        DetectCase{"NetworkxAdjacencyList", "#-c\n# GMT Sat Jan  2 22:19:43 2027\n# \na b c\nb\nc\n",
                   true, GraphFormat::AdjList},
        DetectCase{"NetworkxMultilineAdjacencyList",
                   "#-c\n# GMT Sat Jan  2 22:19:43 2027\n# \na 2\nb {'weight': 3}\nc\nb 0\n", true,
                   GraphFormat::MultilineAdjList},
        DetectCase{"Gexf", "<?xml version='1.0' encoding='utf-8'?>\n<!-- x -->\n<gexf xmlns=\"x\">",
                   false, GraphFormat::Gexf},
        DetectCase{"GexfWithAPrefix", "<g:gexf xmlns:g=\"http://gexf.net/1.3\">", false,
                   GraphFormat::Gexf},
        DetectCase{"NodeLinkJson", " {\"directed\": false, \"nodes\": []}", false,
                   GraphFormat::Json},
        DetectCase{"Dot", "// drawn\nstrict graph G {\n a -- b\n}\n", false, GraphFormat::Dot},
        DetectCase{"DotWithoutName", "digraph{a->b}", true, GraphFormat::Dot},
        DetectCase{"DotOfANamedGraph", "graph \"my graph\" {}", true, GraphFormat::Dot},
        DetectCase{"Empty", "", true, GraphFormat::EdgeList}),
    [](const ::testing::TestParamInfo<DetectCase>& info) { return std::string(info.param.name); });

// Contents that are refused rather than guessed: two readings, or a format that is not read.
struct RefusedCase {
  const char* name;
  std::string head;
  const char* reason;  // part of the reason
  std::uint64_t line;
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
  *out << c.name;
}

class RefusedContent : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedContent, NamesWhatItLooksLikeAndWhatToDo) {
  const ContentFormat found = formatOfContent(GetParam().head, true);
  ASSERT_EQ(found.kind, ContentFormat::Kind::Refused) << formatName(found.format);
  EXPECT_NE(found.reason.find(GetParam().reason), std::string::npos) << found.reason;
  EXPECT_EQ(found.line, GetParam().line);
  EXPECT_EQ(detectFormat(GetParam().head, true), GraphFormat::EdgeList);
}

INSTANTIATE_TEST_SUITE_P(
    Heads, RefusedContent,
    ::testing::Values(
        // Both a METIS ring of five nodes and five edges that form one.
        RefusedCase{"MetisRingReadsAsEdgesToo", "5 5\n2 5\n1 3\n2 4\n3 5\n4 1\n",
                    "both as a METIS graph (this line as its header) and as an edge list (this "
                    "line as an edge): name the format, --format metis or --format edgelist",
                    1},
        RefusedCase{"SelfLoopFirstLikeAMetisHeader", "% two triangles\n4 4\n1 2\n2 3\n3 1\n1 4\n",
                    "--format metis or --format edgelist", 2},
        RefusedCase{"Xlsx", std::string("PK\x03\x04\x14\x00", 6), "save the sheet as CSV", 0},
        RefusedCase{"Pickle", std::string("\x80\x04\x95\x00", 4), "write_gpickle", 0},
        RefusedCase{"Graph6", ">>graph6<<D?{\n", "graph6", 0}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrin::io
