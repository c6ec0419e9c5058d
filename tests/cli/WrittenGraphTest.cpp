// `kestrin mincut FILE -o OUT` on files that networkx, igraph and Gephi wrote: OUT, read again,
// holds every node and edge attribute of FILE with the same values, and the answer beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <kestrin/io/GraphData.h>
#include <kestrin/io/GraphReader.h>

#include "CliSupport.h"

namespace kestrin::test {
namespace {

// Reads the bytes unchanged. A file that cannot be opened gives an empty string rather than an
// error here.
std::string toolFile(const std::string& name) {
  std::ifstream in(std::string(KESTRIN_TOOL_FILES) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every value of every attribute, numeric or kept, as text by element, for comparing files
// whose nodes may come in another order: nodes by label, edges by index.
using Values = std::vector<std::pair<std::string, std::string>>;

// 17 significant digits tell any two different doubles apart: 1.5 stays "1.5", while 0.1 becomes
// "0.10000000000000001". Equal text therefore means an equal number.
std::string numberText(double value) {
  std::ostringstream text;
  text.precision(17);
  text << value;
  return text.str();
}

// Looks for a numeric edge attribute first and falls back to the kept ones; node attributes are
// looked up among the kept ones only. An unknown name gives an empty list.
Values valuesOf(const io::GraphData& graph, const std::string& name, bool node) {
  Values values;
  if (!node) {
    if (const io::EdgeAttribute* attribute = graph.findAttribute(name)) {
      // NaN is the one value unequal to itself, so the test below leaves such edges out of the
      // list. The rest stay in index order.
      for (std::size_t e = 0; e < graph.edgeCount(); ++e)
        if (attribute->values[e] == attribute->values[e])
          values.emplace_back(std::to_string(e), numberText(attribute->values[e]));
      return values;
    }
  }
  for (const io::KeptAttribute& attribute : graph.keptAttributes) {
    if (attribute.name != name || (attribute.of == io::KeptAttribute::Of::Node) != node) continue;
    // `i` counts stored values, not elements; indexAt gives the node or edge that a value belongs
    // to.
    for (std::size_t i = 0; i < attribute.values.size(); ++i) {
      const std::size_t element = attribute.values.indexAt(i);
      values.emplace_back(node ? graph.nodeLabels[element] : std::to_string(element),
                          std::string(attribute.values.textAt(i)));
    }
    // Sorted by element, then value, so that a different node order in the written file makes no
    // difference.
    std::sort(values.begin(), values.end());
  }
  return values;
}

struct WrittenCase {
  const char* name;
  std::string input;                        // a file of tests/io/data, or a name for `text`
  std::string output;                       // its extension chooses the format
  std::vector<std::string> nodeAttributes;  // of the input, written back
  std::vector<std::string> edgeAttributes;
  // Content to use instead of a tool's file when not empty. It comes last with a default so that
  // rows can leave it out.
  std::string text = {};
};

// GoogleTest calls this to show the parameter, which gives the row's name in its messages instead
// of raw bytes.
void PrintTo(const WrittenCase& c, std::ostream* out) {
  *out << c.name;
}

// Has to be defined before CASES, which copies it during initialization: objects in one source
// file are initialized in order of definition. Two of its three labels are empty, and one row
// holds "road".
const std::string GEPHI_EDGES =
    "Source,Target,Type,Id,Label,Weight\na,b,Undirected,0,,3\nb,c,Undirected,1,,1.5\n"
    "c,a,Undirected,2,road,4\n";

// Rows cover both staying in a format and changing it. Attribute names are spelled as in the
// input, capitals included, since the lookup compares them exactly.
const WrittenCase CASES[] = {
    {"KarateGraphmlToGraphml", "karate-networkx.graphml", "cut.graphml", {"club"}, {"weight"}},
    {"KarateGraphmlToGml", "karate-networkx.graphml", "cut.gml", {"club"}, {"weight"}},
    {"KarateGmlToGraphml", "karate-networkx.gml", "cut.graphml", {"club"}, {"weight"}},
    {"NodeWeightGraphmlToGml", "networkx-node-weight.graphml", "cut.gml", {"weight"}, {"cost"}},
    {"IgraphGmlToGml", "igraph-names.gml", "cut.gml", {}, {"weight"}},
    {"GephiCsvToCsv", "edges.csv", "cut.csv", {}, {"Type", "Id", "Label", "Weight"}, GEPHI_EDGES},
    {"GephiCsvToGraphml",
     "edges.csv",
     "cut.graphml",
     {},
     {"Type", "Id", "Label", "Weight"},
     GEPHI_EDGES},
};

class WrittenGraph : public testing::TestWithParam<WrittenCase> {};

// The table holds no expected values: input and output are both read with readGraphFile, and the
// input's values are the expectation for the output's.
TEST_P(WrittenGraph, HoldsEveryAttributeOfTheInput) {
  const WrittenCase& c = GetParam();
  ScratchFolder folder;
  folder.write(c.input, c.text.empty() ? toolFile(c.input) : c.text);
  const std::vector<std::string> arguments = {"mincut", c.input, "-o", c.output, "--quiet"};
  const Outcome outcome = runKestrin(folder, arguments);
  // Stops the test here on failure, as the steps below need the output file.
  ASSERT_EQ(outcome.exitCode, 0) << describe(arguments, outcome);
  EXPECT_EQ(outcome.standardError.find("left out"), std::string::npos)
      << "nothing is left out, so nothing is said: " << outcome.standardError;

  const io::GraphData input = io::readGraphFile(folder.file(c.input));
  const io::GraphData written = io::readGraphFile(folder.file(c.output));
  for (const std::string& name : c.nodeAttributes) {
    SCOPED_TRACE("node attribute " + name);
    const Values values = valuesOf(input, name, true);
    // Without this check, a misspelt name in the table would compare two empty lists and pass.
    EXPECT_FALSE(values.empty());
    EXPECT_EQ(valuesOf(written, name, true), values);
  }
  for (const std::string& name : c.edgeAttributes) {
    SCOPED_TRACE("edge attribute " + name);
    const Values values = valuesOf(input, name, false);
    EXPECT_FALSE(values.empty());
    EXPECT_EQ(valuesOf(written, name, false), values);
  }
  // Values are listed one per edge that has one, so for three edges exactly three must come back,
  // whether stored as numbers or as text.
  EXPECT_EQ(valuesOf(written, "selected", false).size(), written.edgeCount())
      << "the answer is on every edge";
}

INSTANTIATE_TEST_SUITE_P(Kestrin, WrittenGraph, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<WrittenCase>& info) {
                           // The row's name becomes part of the test's name, so it must be unique
                           // and hold only letters, digits and underscores.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kestrin::test
