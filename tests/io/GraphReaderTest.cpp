#include <kestrin/io/GraphReader.h>

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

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
  explicit StandardInput(const std::string& text)
      : text_(text), saved_(std::cin.rdbuf(text_.rdbuf())) {}
  ~StandardInput() { std::cin.rdbuf(saved_); }
  StandardInput(const StandardInput&) = delete;
  StandardInput& operator=(const StandardInput&) = delete;

 private:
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

}  // namespace
}  // namespace kestrin::io::test
