// Files that networkx, igraph, scipy and pandas wrote themselves (tests/io/data, made by make-tool-files there),
// read the way those tools read them back: the same node names, the same weights, the same
// direction. Each holds two triangles a-b-c and d-e-f joined by c-d.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "IoTestSupport.h"

namespace kestrin::io::test {
namespace {

struct ToolFile {
  const char* file;
  std::vector<std::string> labels;         // by node index
  std::string weight;                      // the attribute that weighs the edges by default
  std::vector<std::string> weightedEdges;  // "u-v w", ends in label order, sorted
  bool directed = false;
  std::vector<std::string> unusedWeightLike = {};  // with the default weight in use
};

void PrintTo(const ToolFile& c, std::ostream* out) {
  *out << c.file;
}

std::string formatWeight(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// The edges as "u-v w" with the default weight, independent of the order a tool lists them in.
std::vector<std::string> weightedEdges(const GraphData& graph, const std::string& weight) {
  const EdgeAttribute* attribute = graph.findAttribute(weight);
  std::vector<std::string> edges;
  for (std::size_t e = 0; e < graph.edgeCount(); ++e) {
    std::string u = graph.nodeLabels[graph.edges[e].first];
    std::string v = graph.nodeLabels[graph.edges[e].second];
    if (!graph.directed && v < u) std::swap(u, v);
    edges.push_back(u + "-" + v + " " +
                    (attribute != nullptr ? formatWeight(attribute->values[e]) : "-"));
  }
  std::sort(edges.begin(), edges.end());
  return edges;
}

class ToolFiles : public ::testing::TestWithParam<ToolFile> {};

TEST_P(ToolFiles, ReadAsTheToolMeantThem) {
  const ToolFile& c = GetParam();
  const GraphData graph = readGraphFile(std::string(KESTRIN_IO_TEST_DATA) + "/" + c.file);
  EXPECT_EQ(graph.nodeLabels, c.labels);
  EXPECT_EQ(graph.defaultWeightName(), c.weight);
  EXPECT_EQ(weightedEdges(graph, c.weight), c.weightedEdges);
  EXPECT_EQ(graph.directed, c.directed);
  std::vector<std::string> unused;
  for (const GraphData::WeightLike& like : graph.unusedWeightLike(c.weight))
    unused.push_back(like.name);
  EXPECT_EQ(unused, c.unusedWeightLike);
}

const std::vector<std::string> LETTERS = {"a", "b", "c", "d", "e", "f"};
const std::vector<std::string> CAPITALS = {"A", "B", "C", "D", "E", "F"};
const std::vector<std::string> UNDIRECTED = {"a-b 3", "a-c 4", "b-c 2.5", "c-d 1.5",
                                             "d-e 3", "d-f 5", "e-f 2"};
// Each edge in the direction the tool was given it, which is the order above.
const std::vector<std::string> DIRECTED = UNDIRECTED;
const std::vector<std::string> CAPITALS_UNDIRECTED = {"A-B 3", "A-C 4", "B-C 2.5", "C-D 1.5",
                                                      "D-E 3", "D-F 5", "E-F 2"};

// Formats that number the nodes 1..n, a to f being 1 to 6.
const std::vector<std::string> NUMBERS = {"1", "2", "3", "4", "5", "6"};
const std::vector<std::string> NUMBERED = {"1-2 3", "1-3 4", "2-3 2.5", "3-4 1.5",
                                           "4-5 3", "4-6 5", "5-6 2"};
const std::vector<std::string> NUMBERED_DIRECTED = NUMBERED;

const ToolFile FILES[] = {
    // Two keys named weight, one long and one double.
    {"networkx-int-and-float.graphml", LETTERS, "weight", UNDIRECTED},
    {"networkx-string-weight.graphml", LETTERS, "weight", UNDIRECTED},
    {"networkx-capital-weight.graphml", LETTERS, "Weight", UNDIRECTED},
    {"networkx-capital-weight.gml", LETTERS, "Weight", UNDIRECTED},
    {"networkx-directed.graphml", LETTERS, "weight", DIRECTED, true},
    {"networkx-directed.gml", LETTERS, "weight", DIRECTED, true},
    {"networkx.gml", LETTERS, "weight", UNDIRECTED},
    // Edges weighed by 'cost', nodes carrying a 'weight': nothing weighs edges by default, and
    // the node attribute is there to be warned about.
    {"networkx-node-weight.graphml",
     LETTERS,
     "",
     {"a-b -", "a-c -", "b-c -", "c-d -", "d-e -", "d-f -", "e-f -"},
     false,
     {"weight"}},
    // igraph keeps names in 'name' and gives the nodes ids n0, n1, ... (GraphML) or 0, 1, ...
    {"igraph-names.graphml", LETTERS, "weight", UNDIRECTED},
    {"igraph-names.gml", LETTERS, "weight", UNDIRECTED},
    {"igraph-directed.graphml", LETTERS, "weight", DIRECTED, true},
    // A name and a label: the name is what igraph shows.
    {"igraph-name-and-label.gml", LETTERS, "weight", UNDIRECTED},
    {"igraph-label.gml", CAPITALS, "weight", CAPITALS_UNDIRECTED},
    // The other formats read: igraph's LGL (its '# node' lines are no comments), NCOL and
    // DIMACS max-flow file (arcs, whose source and sink lines are ignored).
    {"igraph.lgl", LETTERS, "weight", UNDIRECTED},
    {"igraph.ncol", LETTERS, "weight", UNDIRECTED},
    {"igraph-max-flow.dimacs", NUMBERS, "weight", NUMBERED_DIRECTED, true},
    // scipy's Matrix Market files of the adjacency: the lower triangle, or the whole matrix, in
    // which each edge is written twice and read once.
    {"scipy-symmetric.mtx", NUMBERS, "weight", NUMBERED},
    {"scipy-general.mtx", NUMBERS, "weight", NUMBERED},
    // Pajek files of networkx (labels) and igraph (numbers), networkx's adjacency lists.
    {"networkx.net", LETTERS, "weight", UNDIRECTED},
    {"igraph.net", NUMBERS, "weight", NUMBERED},
    {"networkx.adjlist",
     LETTERS,
     "",
     {"a-b -", "a-c -", "b-c -", "c-d -", "d-e -", "d-f -", "e-f -"}},
    {"networkx-multiline.adjlist", LETTERS, "weight", UNDIRECTED},
    // GEXF of networkx, versions 1.2draft and 1.1draft.
    {"networkx.gexf", LETTERS, "weight", UNDIRECTED},
    {"networkx-1.1.gexf", LETTERS, "weight", UNDIRECTED},
    // Node-link JSON of networkx, and of d3's shape, whose weight is "value".
    {"networkx-node-link.json", LETTERS, "weight", UNDIRECTED},
    {"d3-by-index.json",
     LETTERS,
     "",
     {"a-b -", "a-c -", "b-c -", "c-d -", "d-e -", "d-f -", "e-f -"}},
    // DOT of networkx (through pydot) and as Graphviz's dot rewrites it.
    {"networkx.dot", LETTERS, "weight", UNDIRECTED},
    {"graphviz-canon.gv", LETTERS, "weight", UNDIRECTED},
    // pandas' to_csv with its row index, and a frame of two columns with blanks between them.
    {"pandas-index.csv", LETTERS, "weight", UNDIRECTED},
    {"pandas-two-columns.txt",
     LETTERS,
     "",
     {"a-b -", "a-c -", "b-c -", "c-d -", "d-e -", "d-f -", "e-f -"}},
};

INSTANTIATE_TEST_SUITE_P(Tools, ToolFiles, ::testing::ValuesIn(FILES),
                         [](const ::testing::TestParamInfo<ToolFile>& info) {
                           std::string name = info.param.file;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace kestrin::io::test
