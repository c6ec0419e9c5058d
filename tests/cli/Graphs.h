#ifndef KESTRIN_TESTS_CLI_GRAPHS_H
#define KESTRIN_TESTS_CLI_GRAPHS_H

// One small graph in every format: two triangles a-b-c and d-e-f joined by the bridge c-d.
// Weighted, the bridge (2) is the only lightest cut; every other cut weighs 9 or more. Unweighted,
// it is still the only cut of one edge. The CSV's second column, length, makes {a} the lightest
// side instead (1 + 2 = 3), so a test can tell which column weighed the edges.
// METIS and DIMACS number the nodes a..f as 1..6.
namespace kestrin::test::graphs {

inline const char* const EDGE_LIST =
    "# two triangles joined by a light bridge\n"
    "a b 5\n"
    "a c 4\n"
    "b c 5\n"
    "d e 5\n"
    "d f 4\n"
    "e f 5\n"
    "c d 2\n";

inline const char* const CSV =
    "source,target,weight,length\n"
    "a,b,5,1\n"
    "a,c,4,2\n"
    "b,c,5,9\n"
    "d,e,5,9\n"
    "d,f,4,9\n"
    "e,f,5,9\n"
    "c,d,2,9\n";

inline const char* const TSV =
    "source\ttarget\tweight\n"
    "a\tb\t5\n"
    "a\tc\t4\n"
    "b\tc\t5\n"
    "d\te\t5\n"
    "d\tf\t4\n"
    "e\tf\t5\n"
    "c\td\t2\n";

inline const char* const METIS_WEIGHTED =
    "% fmt 1: neighbour, weight pairs\n"
    "6 7 1\n"
    "2 5 3 4\n"
    "1 5 3 5\n"
    "1 4 2 5 4 2\n"
    "3 2 5 5 6 4\n"
    "4 5 6 5\n"
    "4 4 5 5\n";

inline const char* const METIS_PLAIN =
    "6 7 0\n"
    "2 3\n"
    "1 3\n"
    "1 2 4\n"
    "3 5 6\n"
    "4 6\n"
    "4 5\n";

inline const char* const DIMACS =
    "c two triangles joined by a light bridge\n"
    "p cut 6 7\n"
    "a 1 2 5\n"
    "a 1 3 4\n"
    "a 2 3 5\n"
    "a 4 5 5\n"
    "a 4 6 4\n"
    "a 5 6 5\n"
    "a 3 4 2\n";

inline const char* const GRAPHML =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">\n"
    "  <key id=\"w\" for=\"edge\" attr.name=\"weight\" attr.type=\"double\"/>\n"
    "  <key id=\"t\" for=\"edge\" attr.name=\"note\" attr.type=\"string\"/>\n"
    "  <graph id=\"g\" edgedefault=\"undirected\">\n"
    "    <node id=\"a\"/><node id=\"b\"/><node id=\"c\"/>\n"
    "    <node id=\"d\"/><node id=\"e\"/><node id=\"f\"/>\n"
    "    <edge source=\"a\" target=\"b\"><data key=\"w\">5</data></edge>\n"
    "    <edge source=\"a\" target=\"c\"><data key=\"w\">4</data></edge>\n"
    "    <edge source=\"b\" target=\"c\"><data key=\"w\">5</data></edge>\n"
    "    <edge source=\"d\" target=\"e\"><data key=\"w\">5</data></edge>\n"
    "    <edge source=\"d\" target=\"f\"><data key=\"w\">4</data></edge>\n"
    "    <edge source=\"e\" target=\"f\"><data key=\"w\">5</data></edge>\n"
    "    <edge source=\"c\" target=\"d\"><data key=\"w\">2</data><data "
    "key=\"t\">bridge</data></edge>\n"
    "  </graph>\n"
    "</graphml>\n";

inline const char* const GML =
    "graph [\n"
    "  comment \"two triangles joined by a light bridge\"\n"
    "  node [ id 1 label \"a\" ]\n"
    "  node [ id 2 label \"b\" ]\n"
    "  node [ id 3 label \"c\" ]\n"
    "  node [ id 4 label \"d\" ]\n"
    "  node [ id 5 label \"e\" ]\n"
    "  node [ id 6 label \"f\" ]\n"
    "  edge [ source 1 target 2 weight 5 ]\n"
    "  edge [ source 1 target 3 weight 4 ]\n"
    "  edge [ source 2 target 3 weight 5 ]\n"
    "  edge [ source 4 target 5 weight 5 ]\n"
    "  edge [ source 4 target 6 weight 4 ]\n"
    "  edge [ source 5 target 6 weight 5 ]\n"
    "  edge [ source 3 target 4 weight 2 ]\n"
    "]\n";

// What kestrin prints for the weighted bridge cut, labels c and d.
// The plugin that `kestrin mincut` picks in this build: 'Fast Minimum Cut' when it is built.
inline const char* const DEFAULT_CUT_PLUGIN = KESTRIN_DEFAULT_CUT_PLUGIN;

// The answer of `kestrin mincut` on the bridge graphs above.
inline const char* const BRIDGE_CUT_TEXT =
    "^weight 2\nedges 1\nsides 3 3\nweights edge attribute "
    "'weight'\nplugin " KESTRIN_DEFAULT_CUT_PLUGIN "\nside a b c\nc d 2\n$";

}  // namespace kestrin::test::graphs

#endif
