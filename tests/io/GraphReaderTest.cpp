#include <kestrin/io/GraphReader.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <iostream>
#include <numeric>
#include <sstream>
#include <thread>

#include "IoTestSupport.h"
#include "ScratchFolder.h"

namespace kestrin::io::test {
namespace {

using kestrin::test::readFile;
using kestrin::test::ScratchFolder;
using kestrin::test::writeFile;

struct FileCase {
  const char* name;
  const char* fileName;
  std::string content;
  GraphFormat format;
  std::size_t nodes;
  std::size_t edges;
};

void PrintTo(const FileCase& c, std::ostream* out) {
  *out << c.name;
}

class ReadGraphFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(ReadGraphFile, PicksTheReaderByExtension) {
  ScratchFolder dir;
  const std::string path = dir.file(GetParam().fileName);
  writeFile(path, GetParam().content);
  const GraphData graph = readGraphFile(path);
  EXPECT_EQ(graph.format, GetParam().format);
  EXPECT_EQ(graph.nodeCount(), GetParam().nodes);
  EXPECT_EQ(graph.edgeCount(), GetParam().edges);
  EXPECT_EQ(graph.fileName, path);
}

// The CSV and TSV header rows are not edges, and in the TSV "x y" is one label, since a tab
// separates fields. The Metis header announces 3 nodes and 1 edge: nodes 1 and 2 list each other,
// which is that one edge, and the blank last line is node 3 without neighbours. The GraphML and
// GML graphs are one node with a loop.
const FileCase FILES[] = {
    {"EdgeList", "g.txt", "a b\nb c\n", GraphFormat::EdgeList, 3, 2},
    {"Csv", "g.csv", "source,target\nx,y\n", GraphFormat::Csv, 2, 1},
    {"Tsv", "g.tsv", "from\tto\nx y\tz\n", GraphFormat::Tsv, 2, 1},
    {"Metis", "g.graph", "3 1\n2\n1\n\n", GraphFormat::Metis, 3, 1},
    {"Dimacs", "g.dimacs", "p cut 2 1\na 1 2 3\n", GraphFormat::Dimacs, 2, 1},
    {"GraphML", "g.graphml",
     "<graphml><graph edgedefault='undirected'><node id='a'/><edge source='a' "
     "target='a'/></graph></graphml>",
     GraphFormat::GraphML, 1, 1},
    {"Gml", "g.gml", "graph [ node [ id 1 ] edge [ source 1 target 1 ] ]", GraphFormat::Gml, 1, 1},
};

INSTANTIATE_TEST_SUITE_P(Files, ReadGraphFile, ::testing::ValuesIn(FILES), nameOf<FileCase>);

TEST(ReadGraphFile, ExplicitFormatOverridesExtension) {
  ScratchFolder dir;
  const std::string path = dir.file("g.txt");
  // As an edge list the lines have 2, 1 and 1 fields, which is refused; as Metis they are a header
  // and the neighbours of two nodes.
  writeFile(path, "2 1\n2\n1\n");
  EXPECT_THROW(readGraphFile(path), ParseError) << "not an edge list";
  const GraphData metis = readGraphFile(path, GraphFormat::Metis);
  EXPECT_EQ(metis.format, GraphFormat::Metis);
  EXPECT_EQ(metis.nodeCount(), 2u);
  EXPECT_EQ(metis.edgeCount(), 1u);
}

// Points std::cin at a string for the lifetime of the object.
class StandardInput {
 public:
  // Installing a buffer with rdbuf also clears the stream state, so an end of file met by an
  // earlier read does not carry over to the new text.
  explicit StandardInput(const std::string& text)
      : text_(text), saved_(std::cin.rdbuf(text_.rdbuf())) {}
  // Runs before text_ is destroyed, so std::cin is not left pointing at a dead buffer.
  ~StandardInput() { std::cin.rdbuf(saved_); }
  StandardInput(const StandardInput&) = delete;
  StandardInput& operator=(const StandardInput&) = delete;

 private:
  // Declared before saved_ because members are initialised in this order: text_ must exist when
  // its buffer is handed to std::cin.
  std::istringstream text_;
  std::streambuf* saved_;
};

TEST(ReadGraphFile, DashReadsStandardInputAsAnEdgeListUnlessTold) {
  {
    StandardInput input("a b\nb c 2\n");
    const ParseError error = parseErrorOf([] { readGraphFile("-"); });
    EXPECT_STREQ(error.what(), "<stdin>:2: expected 2 fields as on line 1, found 3");
  }
  StandardInput input("2 1\n2\n1\n");
  const GraphData graph = readGraphFile("-", GraphFormat::Metis);
  EXPECT_EQ(graph.fileName, "<stdin>");
  EXPECT_EQ(graph.edgeCount(), 1u);
}

TEST(ReadGraphFile, ErrorTextLocatesTheProblemInTheFile) {
  ScratchFolder dir;
  const std::string path = dir.file("bad.txt");
  writeFile(path, "a b 1\nc d x\n");
  const ParseError error = parseErrorOf([&] { readGraphFile(path); });
  // Columns count from 1: in "c d x" the x is the fifth character.
  EXPECT_STREQ(error.what(), (path + ":2:5: weight 'x' is not a number").c_str());
}

TEST(ReadGraphFile, MissingFileIsAnIoError) {
  ScratchFolder dir;
  const std::string path = dir.file("absent.txt");
  try {
    readGraphFile(path);
    FAIL() << "read a missing file";
  } catch (const IoError& error) {
    EXPECT_EQ(error.errorNumber(), ENOENT);
    EXPECT_STREQ(error.what(), (path + ": cannot open: No such file or directory").c_str());
  }
}

TEST(ReadGraphFile, FolderIsAnIoErrorNotAnEmptyFile) {
  ScratchFolder dir;
  const std::string path = dir.file("folder.txt");
  // On Linux, opening a folder for reading succeeds and the read then fails with EISDIR, so a
  // failed read must not be taken for the end of the data.
  std::filesystem::create_directory(path);
  try {
    readGraphFile(path);
    FAIL() << "read a folder";
  } catch (const IoError& error) {
    EXPECT_EQ(error.errorNumber(), EISDIR);
  }
}

TEST(ReadGraphFile, UnknownExtensionNeedsAFormat) {
  ScratchFolder dir;
  const std::string path = dir.file("g.unknown");
  writeFile(path, "a b\n");
  // Handlers are tried in order, so ParseError comes before Error, which would otherwise catch it
  // as its base class.
  try {
    readGraphFile(path);
    FAIL() << "guessed a format";
  } catch (const ParseError&) {
    FAIL() << "not a content problem";
  } catch (const Error& error) {
    EXPECT_NE(std::string(error.what()).find("cannot tell the graph format"), std::string::npos);
  }
  EXPECT_EQ(readGraphFile(path, GraphFormat::EdgeList).edgeCount(), 1u);
}

// What a user is likely to hand over without naming the format, by name or by content: read
// right, or refused with what it is and the flag that reads it; never misread.
struct UnnamedCase {
  const char* name;
  const char* fileName;  // "-" for standard input
  std::string content;
  std::optional<GraphFormat> format;  // std::nullopt: refused
  std::size_t edges;                  // when read
  const char* message;                // part of the refusal
};

void PrintTo(const UnnamedCase& c, std::ostream* out) {
  *out << c.name;
}

class UnnamedFormat : public ::testing::TestWithParam<UnnamedCase> {};

TEST_P(UnnamedFormat, IsReadRightOrRefusedByName) {
  const UnnamedCase& c = GetParam();
  ScratchFolder dir;
  const std::string path = c.fileName == std::string("-") ? "-" : dir.file(c.fileName);
  if (path != "-") writeFile(path, c.content);
  StandardInput input(c.content);
  if (c.format) {
    const GraphData graph = readGraphFile(path);
    EXPECT_EQ(graph.format, *c.format) << formatName(graph.format);
    EXPECT_EQ(graph.edgeCount(), c.edges);
    return;
  }
  try {
    readGraphFile(path);
    ADD_FAILURE() << "read";
  } catch (const Error& error) {
    EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
  }
}

const std::string LGL = "# a\nb 1\nc 3.5\n# b\nc 2\n# c\nd 4\n";
const std::string MTX =
    "%%MatrixMarket matrix coordinate real symmetric\n3 3 3\n2 1 1\n3 2 2\n3 1 3\n";

const UnnamedCase UNNAMED[] = {
    {"TwoColumnCsvOnStandardInput", "-", "source,target\n1,2\n2,3\n3,1\n", GraphFormat::EdgeList, 3,
     ""},
    {"TwoColumnHeaderWithoutExtension", "edges", "from to\n1 2\n2 3\n3 1\n", GraphFormat::EdgeList,
     3, ""},
    {"TwoColumnHeaderAsTxt", "g.txt", "u v\n1 2\n2 3\n3 1\n", GraphFormat::EdgeList, 3, ""},
    {"PandasCsvOnStandardInput", "-", ",source,target,weight\n0,a,b,1\n1,b,c,2\n", GraphFormat::Csv,
     2, ""},
    {"SemicolonsInLabelsOnStandardInput", "-", "x;1 y;1\ny;1 z;1\nz;1 x;1\n", GraphFormat::EdgeList,
     3, ""},
    {"LglOnStandardInput", "-", LGL, GraphFormat::Lgl, 4, ""},
    {"LglByName", "g.lgl", LGL, GraphFormat::Lgl, 4, ""},
    {"LglNamedAsAnEdgeList", "g.txt", LGL, std::nullopt, 0,
     "g.txt: this reads as an LGL file ('# node' lines, each followed by the node's neighbours), "
     "not as the edge list that its name says: name the format, --format lgl (or --format "
     "edgelist to read its lines as edges)"},
    {"MatrixMarketOnStandardInput", "-", MTX, GraphFormat::MatrixMarket, 3, ""},
    {"MatrixMarketByName", "m.mtx", MTX, GraphFormat::MatrixMarket, 3, ""},
    {"MatrixMarketNamedAsAnEdgeList", "m.txt", MTX, std::nullopt, 0,
     "this reads as a Matrix Market file (its first line is a %%MatrixMarket banner), not as the "
     "edge list that its name says: name the format, --format mtx"},
    {"MetisNamedAsAnEdgeList", "g.edges", "3 2\n2\n1 3\n2\n", std::nullopt, 0, "--format metis"},
    {"SelfLoopFirstOnStandardInput", "-", "4 4\n1 2\n2 3\n3 1\n1 4\n", std::nullopt, 0,
     "<stdin>:1: this reads both as a METIS graph"},
    {"SelfLoopFirstAsTxt", "g.txt", "4 4\n1 2\n2 3\n3 1\n1 4\n", GraphFormat::EdgeList, 5, ""},
    {"IgraphMaxFlowOnStandardInput", "-", "p max 2 1\nn 1 s\nn 2 t\na 1 2 5\n", GraphFormat::Dimacs,
     1, ""},
    {"GraphMLUnderAnUnknownExtension", "g.unknown",
     "<graphml><graph edgedefault='undirected'><node id='a'/><edge source='a' "
     "target='a'/></graph></graphml>",
     GraphFormat::GraphML, 1, ""},
    {"EdgesUnderAnUnknownExtension", "g.unknown", "a b\n", std::nullopt, 0,
     "cannot tell the graph format from the file name; name the format (edgelist, csv, tsv, "
     "metis, dimacs, graphml, gml, "},
    {"Xlsx", "g.xlsx", std::string("PK\x03\x04", 4), std::nullopt, 0,
     "g.xlsx: this is an Excel workbook, which is not read: save the sheet as CSV"},
    {"XlsxOnStandardInput", "-", std::string("PK\x03\x04", 4), std::nullopt, 0,
     "<stdin>: this is a zip archive (an Excel .xlsx workbook is one), which is not read"},
    {"Gpickle", "g.gpickle", "\x80\x04", std::nullopt, 0, "this is a Python pickle"},
    {"Graph6", "g.g6", "D?{\n", std::nullopt, 0, "this is a graph6 file, which is not read"},
    {"DotWithoutExtension", "graph", "graph G {\n a -- b\n}\n", GraphFormat::Dot, 1, ""},
};

INSTANTIATE_TEST_SUITE_P(Inputs, UnnamedFormat, ::testing::ValuesIn(UNNAMED), nameOf<UnnamedCase>);

TEST(ReadGraphFile, NamedEdgeListFormatReadsAnyContentAsEdges) {
  ScratchFolder dir;
  const std::string path = dir.file("g.txt");
  writeFile(path, LGL);
  // The '# node' lines are comments then, and each "neighbour weight" line an edge.
  EXPECT_EQ(readGraphFile(path, GraphFormat::EdgeList).edgeCount(), 4u);
  EXPECT_EQ(readGraphFile(path, GraphFormat::Lgl).format, GraphFormat::Lgl);
}

// Files written by the tools people use (tests/io/data/make-tool-files), read by their extension
// and again under a name without one, where the content decides; compressed ones decompressed.
struct ToolFileCase {
  const char* name;
  const char* file;
  GraphFormat format;
  std::size_t nodes;
  std::size_t edges;
  double weight;  // the sum of the attribute 'weight'; 0 for a file without one
};

void PrintTo(const ToolFileCase& c, std::ostream* out) {
  *out << c.name;
}

std::string fixture(const char* file) {
  return std::string(KESTRIN_IO_TEST_DATA) + "/" + file;
}

void expectToolFile(const GraphData& graph, const ToolFileCase& c) {
  EXPECT_EQ(graph.format, c.format);
  EXPECT_EQ(graph.nodeCount(), c.nodes);
  EXPECT_EQ(graph.edgeCount(), c.edges);
  const EdgeAttribute* weight = graph.findAttribute("weight");
  if (c.weight == 0) {
    EXPECT_EQ(weight, nullptr);
  } else {
    // Guards the dereference below. ASSERT_NE returns from this helper only; the calling test goes
    // on.
    ASSERT_NE(weight, nullptr);
    const std::vector<double> values = weight->values.toVector();
    EXPECT_EQ(std::accumulate(values.begin(), values.end(), 0.0), c.weight);
  }
}

class ReadByContent : public ::testing::TestWithParam<ToolFileCase> {};

TEST_P(ReadByContent, ReadByTheirNameAndByTheirContent) {
  const std::string path = fixture(GetParam().file);
  expectToolFile(readGraphFile(path), GetParam());

  ScratchFolder dir;
  // The same bytes under a name without an extension: for a compressed fixture both the
  // compression and the format inside must be recognised from the content.
  const std::string bare = dir.file("karate");
  writeFile(bare, readFile(path));
  const GraphData detected = readGraphFile(bare);
  EXPECT_EQ(detected.fileName, bare);
  expectToolFile(detected, GetParam());
}

// The karate club of networkx: 34 members, 78 friendships of weights adding up to 231.
const ToolFileCase TOOL_FILES[] = {
    {"NetworkxEdgeList", "karate-networkx.edgelist", GraphFormat::EdgeList, 34, 78, 231},
    {"NetworkxWeightedEdgeList", "karate-networkx-weighted.txt", GraphFormat::EdgeList, 34, 78,
     231},
    {"Gzip", "karate-networkx-weighted.txt.gz", GraphFormat::EdgeList, 34, 78, 231},
    {"Bzip2", "karate-networkx-weighted.txt.bz2", GraphFormat::EdgeList, 34, 78, 231},
    {"Xz", "karate-networkx-weighted.txt.xz", GraphFormat::EdgeList, 34, 78, 231},
    {"GzipOfTwoMembers", "karate-two-members.txt.gz", GraphFormat::EdgeList, 34, 78, 231},
    {"NetworkxGraphML", "karate-networkx.graphml", GraphFormat::GraphML, 34, 78, 231},
    {"NetworkxGml", "karate-networkx.gml", GraphFormat::Gml, 34, 78, 231},
    {"IgraphGml", "karate-igraph.gml", GraphFormat::Gml, 34, 78, 0},
    {"IgraphEdgeList", "karate-igraph.edgelist", GraphFormat::EdgeList, 34, 78, 0},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, ReadByContent, ::testing::ValuesIn(TOOL_FILES),
                         nameOf<ToolFileCase>);

// The two triangles of make-tool-files in the other formats the tools write, told by their
// content alone.
struct SmallToolFileCase {
  const char* file;
  GraphFormat format;
};

void PrintTo(const SmallToolFileCase& c, std::ostream* out) {
  *out << c.file;
}

class SmallToolFileByContent : public ::testing::TestWithParam<SmallToolFileCase> {};

TEST_P(SmallToolFileByContent, ReadsAsItsFormat) {
  ScratchFolder dir;
  const std::string bare = dir.file("graph");
  writeFile(bare, readFile(fixture(GetParam().file)));
  const GraphData byContent = readGraphFile(bare);
  EXPECT_EQ(byContent.format, GetParam().format) << formatName(byContent.format);
  EXPECT_EQ(byContent.edgeCount(), 7u);
  EXPECT_EQ(readGraphFile(fixture(GetParam().file)).format, GetParam().format) << "by its name";
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, SmallToolFileByContent,
    ::testing::Values(SmallToolFileCase{"igraph.lgl", GraphFormat::Lgl},
                      SmallToolFileCase{"igraph.ncol", GraphFormat::EdgeList},
                      SmallToolFileCase{"igraph-max-flow.dimacs", GraphFormat::Dimacs},
                      SmallToolFileCase{"scipy-symmetric.mtx", GraphFormat::MatrixMarket},
                      SmallToolFileCase{"scipy-general.mtx", GraphFormat::MatrixMarket},
                      SmallToolFileCase{"networkx.net", GraphFormat::Pajek},
                      SmallToolFileCase{"igraph.net", GraphFormat::Pajek},
                      SmallToolFileCase{"networkx.adjlist", GraphFormat::AdjList},
                      SmallToolFileCase{"networkx-multiline.adjlist",
                                        GraphFormat::MultilineAdjList},
                      SmallToolFileCase{"networkx.gexf", GraphFormat::Gexf},
                      SmallToolFileCase{"networkx-node-link.json", GraphFormat::Json},
                      SmallToolFileCase{"d3-by-index.json", GraphFormat::Json},
                      SmallToolFileCase{"networkx.dot", GraphFormat::Dot},
                      SmallToolFileCase{"graphviz-canon.gv", GraphFormat::Dot},
                      SmallToolFileCase{"pandas-index.csv", GraphFormat::Csv},
                      SmallToolFileCase{"pandas-two-columns.txt", GraphFormat::EdgeList}),
    [](const ::testing::TestParamInfo<SmallToolFileCase>& info) {
      std::string name = info.param.file;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

struct BadCompressionCase {
  const char* name;
  std::string fileName;
  std::string content;
  const char* message;
};

void PrintTo(const BadCompressionCase& c, std::ostream* out) {
  *out << c.name;
}

class BadCompression : public ::testing::TestWithParam<BadCompressionCase> {};

TEST_P(BadCompression, IsAnErrorNamingTheFile) {
  ScratchFolder dir;
  const std::string path = dir.file(GetParam().fileName);
  writeFile(path, GetParam().content);
  const ParseError error = parseErrorOf([&] { readGraphFile(path); });
  EXPECT_EQ(error.file(), path);
  EXPECT_EQ(error.line(), 0u) << error.what();
  EXPECT_NE(error.message().find(GetParam().message), std::string::npos) << error.what();
}

// Inverts the bits of bytes 20 to 59, for example 0x61 to 0x9E. The signature at the start stays
// intact, so the data is still taken for its format and fails during decompression. Input of 20
// bytes or less comes back unchanged.
std::string corrupted(std::string data) {
  for (std::size_t i = 20; i < 60 && i < data.size(); ++i) data[i] = static_cast<char>(~data[i]);
  return data;
}

const BadCompressionCase BAD_COMPRESSION[] = {
    {"CutShort", "g.txt.gz", readFile(fixture("karate-cut-short.txt.gz")), "gzip data ends early"},
    {"CorruptGzip", "g.txt.gz", corrupted(readFile(fixture("karate-networkx-weighted.txt.gz"))),
     "gzip data is corrupt"},
    {"CorruptBzip2", "g.txt.bz2", corrupted(readFile(fixture("karate-networkx-weighted.txt.bz2"))),
     "bzip2 data is corrupt"},
    {"CorruptXz", "g.txt.xz", corrupted(readFile(fixture("karate-networkx-weighted.txt.xz"))),
     "xz data is corrupt"},
    {"TextNamedGz", "g.txt.gz", "a b\n", "not gzip data, although the name ends in .gz"},
    {"GzipNamedXz", "g.txt.xz", readFile(fixture("karate-networkx-weighted.txt.gz")),
     "not xz data"},
    {"EmptyNamedBz2", "g.txt.bz2", "", "not bzip2 data"},
    // Trailing garbage was "corrupt", "cut short" or "unknown compression method".
    {"XzFollowedByGarbage", "g.txt.xz",
     readFile(fixture("karate-networkx-weighted.txt.xz")) + "garbage here\n",
     "what follows the xz data, from byte 280 on, is not xz (trailing garbage)"},
    {"XzFollowedByAFewBytes", "g.txt.xz",
     readFile(fixture("karate-networkx-weighted.txt.xz")) + "junk",
     "what follows the xz data, from byte 280 on, is not xz"},
    {"GzipFollowedByGarbage", "g.txt.gz",
     readFile(fixture("karate-networkx-weighted.txt.gz")) + "junk\n",
     "what follows the gzip data, from byte 256 on, is not gzip"},
    {"Bzip2FollowedByGarbage", "g.txt.bz2",
     readFile(fixture("karate-networkx-weighted.txt.bz2")) + std::string(3, '\0') + "junk",
     "what follows the bzip2 data, from byte 220 on, is not bzip2"},
    // "a b\nb c\n" in a valid xz stream whose header asks for a 384 MiB dictionary (xz -9: 64
    // MiB): it was called corrupt.
    {"XzWithAHugeDictionary", "g.txt.xz",
     std::string("\xfd\x37\x7a\x58\x5a\x00\x00\x04\xe6\xd6\xb4\x46\x02\x00\x21\x01\x21\x00"
                 "\x00\x00\x6c\xef\x19\xce\x01\x00\x07\x61\x20\x62\x0a\x62\x20\x63\x0a\x00"
                 "\x51\xfa\x90\x4f\x7e\x3f\x39\x5b\x00\x01\x20\x08\xbb\x19\xd9\xbb\x1f\xb6"
                 "\xf3\x7d\x01\x00\x00\x00\x00\x04\x59\x5a",
                 64),
     "the xz data needs 384.0 MiB of memory to decompress (its dictionary is that large), more "
     "than the 256.0 MiB allowed"},
};

INSTANTIATE_TEST_SUITE_P(Files, BadCompression, ::testing::ValuesIn(BAD_COMPRESSION),
                         nameOf<BadCompressionCase>);

// Compression is told by the content, and by the suffix in any case: these were read as text and
// refused as "invalid utf-8".
TEST(ReadGraphFile, CompressionIsToldByContentAndBySuffixInAnyCase) {
  ScratchFolder dir;
  for (const auto& [fixtureName, name] : std::vector<std::pair<const char*, const char*>>{
           {"karate-networkx-weighted.txt.gz", "g.txt.GZ"},
           {"karate-networkx-weighted.txt.bz2", "g.TXT.Bz2"},
           {"karate-networkx-weighted.txt.xz", "g.txt.XZ"},
           {"karate-networkx-weighted.txt.gz", "gzip-under.txt"},
           {"karate-networkx-weighted.txt.xz", "xz-under.edges"},
       }) {
    SCOPED_TRACE(name);
    const std::string path = dir.file(name);
    writeFile(path, readFile(fixture(fixtureName)));
    const GraphData graph = readGraphFile(path);
    EXPECT_EQ(graph.format, GraphFormat::EdgeList);
    EXPECT_EQ(graph.edgeCount(), 78u);
  }
  writeFile(dir.file("text.txt.GZ"), "a b\n");
  const ParseError error = parseErrorOf([&] { readGraphFile(dir.file("text.txt.GZ")); });
  EXPECT_NE(error.message().find("not gzip data, although the name ends in .gz"), std::string::npos)
      << error.what();
}

// Zero bytes after the compressed data (tar pads to its blocks so) are padding: gzip -d and
// bzip2 -d take them with a warning, which is a note here; xz's format has stream padding.
TEST(ReadGraphFile, ZeroPaddingAfterCompressedDataIsReadWithANote) {
  ScratchFolder dir;
  for (const auto& [fixtureName, note] : std::vector<std::pair<const char*, const char*>>{
           {"karate-networkx-weighted.txt.gz",
            "10240 zero bytes after the gzip data ignored (padding, as gzip -d takes it)"},
           {"karate-networkx-weighted.txt.bz2",
            "10240 zero bytes after the bzip2 data ignored (padding, as bzip2 -d takes it)"},
           {"karate-networkx-weighted.txt.xz", nullptr},
       }) {
    SCOPED_TRACE(fixtureName);
    const std::string path = dir.file(fixtureName);
    writeFile(path, readFile(fixture(fixtureName)) + std::string(10240, '\0'));
    const GraphData graph = readGraphFile(path);
    EXPECT_EQ(graph.edgeCount(), 78u);
    EXPECT_EQ(graph.notes,
              note == nullptr ? std::vector<std::string>{} : std::vector<std::string>{note});
  }
}

// Decompressed data may grow to the allowance plus the ratio times the compressed bytes read; the
// karate files expand 2.0 (xz) to 2.6 (bzip2) times. Past the bound the file is refused, naming
// it and how many times it grew, before the reader holds what a bomb would announce.
TEST(ReadGraphFile, CompressedDataPastTheExpansionBoundIsRefused) {
  struct Bound {
    std::uint32_t ratio;
    std::uint64_t allowance;
    bool read;
  };
  for (const char* file : {"karate-networkx-weighted.txt.gz", "karate-networkx-weighted.txt.bz2",
                           "karate-networkx-weighted.txt.xz"}) {
    for (const Bound bound :
         {Bound{1, 0, false}, Bound{3, 0, true}, Bound{1, 600, true}, Bound{0, 0, true}}) {
      SCOPED_TRACE(std::string(file) + ", ratio " + std::to_string(bound.ratio) + ", allowance " +
                   std::to_string(bound.allowance));
      ReadOptions options;
      options.maxExpansion = bound.ratio;
      options.expansionAllowance = bound.allowance;
      if (bound.read) {
        EXPECT_EQ(readGraphFile(fixture(file), std::nullopt, options).edgeCount(), 78u);
        continue;
      }
      try {
        readGraphFile(fixture(file), std::nullopt, options);
        ADD_FAILURE() << "read past the bound";
      } catch (const ExpansionError& error) {
        EXPECT_EQ(error.file(), fixture(file));
        EXPECT_NE(error.message().find(" times as many, past the bound of 0.0 MiB plus 1 times"),
                  std::string::npos)
            << error.what();
      }
    }
  }
}

TEST(ReadGraphFile, DashDetectsTheFormatAndTheCompressionToo) {
  {
    StandardInput input(readFile(fixture("karate-networkx.graphml")));
    const GraphData graph = readGraphFile("-");
    EXPECT_EQ(graph.format, GraphFormat::GraphML);
    EXPECT_EQ(graph.fileName, "<stdin>");
    EXPECT_EQ(graph.edgeCount(), 78u);
  }
  StandardInput input(readFile(fixture("karate-networkx-weighted.txt.xz")));
  const GraphData graph = readGraphFile("-");
  EXPECT_EQ(graph.format, GraphFormat::EdgeList);
  EXPECT_EQ(graph.edgeCount(), 78u);
}

// What a shell's <(...) hands over: a pipe, named by its descriptor, written while it is read.
TEST(ReadGraphFile, PipeByItsDescriptorPathIsDetected) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const std::string content = readFile(fixture("karate-igraph.gml"));
  // A pipe holds a limited amount, so writing everything before reading could block forever; a
  // thread lets both sides advance. It closes the write end when done, because the reader sees the
  // end of the data only once no write descriptor is open.
  std::thread writer([&] {
    std::size_t done = 0;
    while (done < content.size()) {
      // Small writes, so that the reader sees the data arrive in pieces.
      const ssize_t wrote =
          ::write(ends[1], content.data() + done, std::min<std::size_t>(97, content.size() - done));
      if (wrote <= 0) break;
      done += static_cast<std::size_t>(wrote);
    }
    ::close(ends[1]);
  });
  // ends[0] must stay open for this path to resolve. A pipe cannot be rewound, so bytes examined
  // to detect the format have to be kept for parsing.
  const std::string path = "/dev/fd/" + std::to_string(ends[0]);
  GraphData graph;
  // An exception must not skip the join, since destroying a joinable std::thread calls
  // std::terminate; EXPECT_NO_THROW records it as a failure and goes on.
  EXPECT_NO_THROW(graph = readGraphFile(path));
  // Joined before ends[0] is closed, since writing to a pipe without a reader raises SIGPIPE.
  writer.join();
  ::close(ends[0]);
  EXPECT_EQ(graph.format, GraphFormat::Gml);
  EXPECT_EQ(graph.edgeCount(), 78u);
}

}  // namespace
}  // namespace kestrin::io::test
