#include <kestrin/io/GraphFormat.h>

#include <gtest/gtest.h>

#include <optional>

namespace kestrin::io {
namespace {

struct FormatCase {
  const char* text;
  std::optional<GraphFormat> format;
};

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
        FormatCase{".gml", std::nullopt}, FormatCase{"-", std::nullopt}));

class FormatFromName : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatFromName, AcceptsNamesAndAliasesInAnyCase) {
  EXPECT_EQ(formatFromName(GetParam().text), GetParam().format);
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

}  // namespace
}  // namespace kestrin::io
