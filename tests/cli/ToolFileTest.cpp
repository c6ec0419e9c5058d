// kestrin on files that networkx and igraph wrote themselves (tests/io/data): the weight those
// tools meant, the names they show, and a word when the file says its edges are directed. Each
// file holds two triangles a-b-c and d-e-f joined by c-d of weight 1.5. Then what a file may
// announce without holding it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CommandCase.h"

namespace kestrin::test {
namespace {

std::string toolFile(const std::string& name) {
  std::ifstream in(std::string(KESTRIN_TOOL_FILES) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

Case mincutOf(std::string row, const std::string& file, const std::string& weightShown,
              const std::string& cutEdge) {
  return Case{std::move(row),
              {"mincut", file},
              "",
              {{file, toolFile(file)}},
              0,
              "^weight 1\\.5\nedges 1\nsides 3 3\nweights edge attribute '" + weightShown +
                  "'\n(.*\n)?side a b c\n" + cutEdge + " 1\\.5\n$",
              NOTHING};
}

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      // networkx declares a long and a double key 'weight': refused as two keys of one name.
      mincutOf("NetworkxIntAndFloatWeights", "networkx-int-and-float.graphml", "weight", "c d"),
      // A weight networkx wrote as text was ignored and every edge weighed 1.
      mincutOf("NetworkxStringWeights", "networkx-string-weight.graphml", "weight", "c d"),
      // 'Weight' was not taken for the weight.
      mincutOf("NetworkxCapitalWeight", "networkx-capital-weight.graphml", "Weight", "c d"),
      mincutOf("NetworkxCapitalWeightGml", "networkx-capital-weight.gml", "Weight", "c d"),
      // igraph's nodes showed as n0, n1, ... (GraphML) and 0, 1, ... (GML).
      mincutOf("IgraphNamesGraphml", "igraph-names.graphml", "weight", "c d"),
      mincutOf("IgraphNamesGml", "igraph-names.gml", "weight", "d c"),
      // Edges weighed by 'cost' and nodes carrying a 'weight': answered unweighted without a word.
      {"NodeWeightIsNamedAsUnused",
       {"mincut", "networkx-node-weight.graphml"},
       "",
       {{"networkx-node-weight.graphml", toolFile("networkx-node-weight.graphml")}},
       0,
       "^weights every edge weighs 1$",
       "^kestrin: networkx-node-weight\\.graphml: warning: the node attribute 'weight' is not "
       "used: only edges are weighed\nkestrin: networkx-node-weight\\.graphml: note: no edge "
       "attribute is called 'weight', so every edge weighs 1; the numeric edge attributes are "
       "'cost' \\(--weight cost weighs the edges by it\\)\n$"},
      // A weight column called otherwise: the answer is unweighted, and the note names the
      // numeric columns and how to pick one (text columns are no candidates).
      {"NumericColumnsAreNamedWhenNoneIsCalledWeight",
       {"mincut", "s.csv"},
       "",
       {{"s.csv", "source,target,score,kind,capacity\na,b,3,x,1\nb,c,2,y,1\nc,a,4,z,1\n"}},
       0,
       "^weights every edge weighs 1$",
       "^kestrin: s\\.csv: note: no edge attribute is called 'weight', so every edge weighs 1; "
       "the numeric edge attributes are 'score', 'capacity' \\(--weight score weighs the edges "
       "by it\\)\n$"},
      // d3's node-link JSON calls its weight 'value'.
      {"D3ValueIsNamed",
       {"mincut", "d3-by-index.json", "--weight", "value"},
       "",
       {{"d3-by-index.json", toolFile("d3-by-index.json")}},
       0,
       "^weight 1\\.5\nedges 1\nsides 3 3\nweights edge attribute 'value'\n",
       NOTHING},
      // igraph's LGL file through standard input: its '# node' lines are no comments (it read
      // as weight 1, exit 0).
      {"IgraphLglOnStandardInput",
       {"mincut", "-"},
       toolFile("igraph.lgl"),
       {},
       0,
       "^weight 1\\.5\nedges 1\nsides 3 3\nweights edge attribute 'weight'\n",
       NOTHING},
      {"UnusedWeightLikeAttributesAreNamed",
       {"mincut", "w.csv"},
       "",
       {{"w.csv", "source,target,weight,edge_weight,weight_note\na,b,1,2,x\nb,c,1,3,y\n"}},
       0,
       "^weights edge attribute 'weight'$",
       "^kestrin: w\\.csv: warning: the edge attribute 'edge_weight' is not used \\(--weight "
       "edge_weight weighs the edges by it\\)\nkestrin: w\\.csv: warning: the edge attribute "
       "'weight_note' holds text and weighs nothing\n$"},
      // A weight the user chose, or none, is not second-guessed.
      {"UnweightedSaysNothingOfWeights",
       {"mincut", "w.csv", "--unweighted"},
       "",
       {{"w.csv", "source,target,weight,edge_weight\na,b,1,2\nb,c,1,3\n"}},
       0,
       "^weights every edge weighs 1$",
       NOTHING},
      {"ChosenWeightSaysNothingOfOthers",
       {"mincut", "w.csv", "--weight", "edge_weight"},
       "",
       {{"w.csv", "source,target,weight,edge_weight\na,b,1,2\nb,c,1,3\n"}},
       0,
       "^weights edge attribute 'edge_weight'$",
       NOTHING},
      // Directed files were read as undirected without a word.
      {"CheckSaysTheFileIsDirected",
       {"check", "networkx-directed.graphml"},
       "",
       {{"networkx-directed.graphml", toolFile("networkx-directed.graphml")}},
       0,
       "^format +graphml\ndirected +yes \\(each edge is taken as undirected\\)\nnodes +6\n",
       NOTHING},
      {"CheckSaysTheGmlFileIsDirected",
       {"check", "networkx-directed.gml"},
       "",
       {{"networkx-directed.gml", toolFile("networkx-directed.gml")}},
       0,
       "^directed +yes",
       NOTHING},
      {"CheckSaysNothingOfDirectionForAnUndirectedFile",
       {"check", "networkx.gml"},
       "",
       {{"networkx.gml", toolFile("networkx.gml")}},
       0,
       "^format +gml\nnodes +6\n",
       NOTHING,
       {},
       {},
       "directed"},
      // 18 bytes made kestrin take gigabytes for 2^27 nodes before it said "not connected".
      {"DimacsAnnouncingTwoTo27IsolatedNodesIsRefused",
       {"check", "g.dimacs"},
       "",
       {{"g.dimacs", "p cut 134217728 0\n"}},
       65,
       NOTHING,
       "^kestrin: g\\.dimacs:1:7: problem line announces 134217728 nodes, but its 0 edges name "
       "at most 0 of them: more than 1048576 nodes without an edge are refused"},
      {"IsolatedNodeLimitIsAnOption",
       {"check", "g.dimacs", "--max-isolated-nodes", "4"},
       "",
       {{"g.dimacs", "p cut 10 1\ne 1 2\n"}},
       65,
       NOTHING,
       "more than 4 nodes without an edge are refused"},
      {"IsolatedNodesWithinTheLimitAreRead",
       {"check", "g.dimacs"},
       "",
       {{"g.dimacs", "p cut 10 1\ne 1 2\n"}},
       0,
       "^nodes +10\n",
       NOTHING},
  };
  return all;
}

class ToolFile : public testing::TestWithParam<Case> {};

TEST_P(ToolFile, IsReadAsTheToolMeantIt) {
  expectCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Kestrin, ToolFile, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace kestrin::test
