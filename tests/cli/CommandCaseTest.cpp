// Each row runs the built kestrin once in an empty folder and checks the exit code, both outputs
// and the files the run leaves behind. Rows are grouped by what they exercise.
#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <kestrin/Export.h>

#include "CliSupport.h"
#include "Graphs.h"

namespace kestrin::test {
namespace {

namespace g = graphs;

// What must be true of a file once the command has run.
struct FileAfter {
  // Picks the check BehavesAsExpected makes once the run is over. Absent wants no such path,
  // Matches wants the path to exist and its content to contain a match, and Equals wants exactly
  // the given content. A row may name one file twice: DrawDot asks for two patterns in cut.dot,
  // and both must be found.
  enum Kind { Absent, Matches, Equals } kind;
  // Handed to the scratch folder's own functions, so it is relative to that folder. It may also
  // name a folder: GraphOutputFolderMissing uses "nowhere" to show that the missing output folder
  // was not made.
  std::string name;
  // Not read for Absent. For Matches it goes through lines(), where a dot stops at a line end, so
  // patterns that span lines use [\s\S]* instead.
  std::string text;  // the pattern or the exact content
};
// For runs that are refused: the output they were asked for must not appear, not even as an empty
// file.
FileAfter absent(std::string name) { return {FileAfter::Absent, std::move(name), ""}; }
// The pattern is searched for, not matched against the whole file, so a row that cares about the
// beginning or the end has to say so with ^ and $.
FileAfter matching(std::string name, std::string pattern) {
  return {FileAfter::Matches, std::move(name), std::move(pattern)};
}
// Mostly paired with an entry of the same name in Case::files: the row first writes "an older
// file\n", the run fails, and the same bytes must still be there, final newline included.
FileAfter equal(std::string name, std::string content) {
  return {FileAfter::Equals, std::move(name), std::move(content)};
}

using Files = std::vector<std::pair<std::string, std::string>>;

// An aggregate that the rows fill by position, so moving or inserting a member shifts the values
// of every row after that point. Members with an initialiser may be left off at the end of a row,
// but not skipped: a row that sets `after` and needs no environment writes {} in its place first.
struct Case {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters, digits and underscores, or GoogleTest refuses to register the tests.
  std::string name;
  // One string per argument and without the program's own name: NoCommand passes an empty list,
  // and "Minimum Cut" is a single argument although it holds a space.
  std::vector<std::string> arguments;
  // Set by rows whose FILE argument is "-". EmptyStandardInput leaves it empty on purpose, to see
  // the complaint about empty input.
  std::string standardInput;
  // Names may contain a folder: "folder/x" with no content is there to make `folder` exist, so
  // that opening it as a file can fail. Contents are std::string and may hold zero bytes, but then
  // the row must give the length, because a plain literal would end at the first one.
  Files files;  // created in the folder first: name -> content
  // The rows expect 0 for success, which includes a graph that has no cut, 64 for unusable
  // arguments, 65 for unusable content, 66 for input that cannot be opened, 69 for an unknown
  // plugin and 73 for output that cannot be made.
  int exitCode;
  // A match anywhere is enough: "^weight 2$" finds that one line among the others and leaves the
  // rest of the output open. Rows that care about neighbouring lines spell out the newlines
  // between them.
  std::string stdoutPattern;  // searched for, ECMAScript, ^ and $ match at lines
  // Positions in messages count from 1. For "a b 1\nb c x\n" the pattern asks for bad.txt:2:5,
  // because x is the fifth character of the second line. File names go into the pattern with their
  // dots escaped.
  std::string stderrPattern;
  // Pairs of variable name and value, used here to set KESTRIN_PLUGIN_PATH. The value
  // "::one::two:" has empty entries at the front, in the middle and at the end, and the row still
  // expects messages about `one` and then `two`.
  std::vector<std::pair<std::string, std::string>> environment = {};
  // Checked in the order given. A row that leaves it empty still has its folder searched for
  // temporary files at the end of the test.
  std::vector<FileAfter> after = {};
  // Catches wording that a positive pattern would let through. DescribeAsPlainText forbids "<" so
  // that no markup reaches plain output, and BrokenPluginInPluginsFolder forbids the path being
  // repeated after the word "warning:".
  std::string neverSaid = {};  // a pattern that neither output may contain
};

const std::string NOTHING = "^$";  // the whole stream is empty
const std::string ANY = "";

// A path under a regular file: no user, root included, can create anything there.
const Files BLOCKER = {{"blocker", "a regular file, not a folder\n"}};

// Takes the first list by value and appends to that copy, so a shared list such as BLOCKER stays
// as it is for the next row. The added files come last and are also written last.
Files with(Files files, const Files& more) {
  files.insert(files.end(), more.begin(), more.end());
  return files;
}

// An unweighted edge list for the row that must be refused as too large to draw. That row's
// pattern quotes 2001 nodes and 2000 edges, so the loop limit and the pattern have to change
// together.
std::string twoThousandAndOneNodePath() {
  std::string text;
  // The first line is "0 1" and the last "1999 2000": 2000 edges over the nodes 0 to 2000, which
  // makes 2001 nodes.
  for (int i = 0; i < 2000; ++i) text += std::to_string(i) + " " + std::to_string(i + 1) + "\n";
  return text;
}

// The table is a local static, built on the first call and kept until the program ends, so the
// returned reference stays valid. It copies namespace-level strings such as BLOCKER while being
// built, so the first call must not come before those are initialised.
const std::vector<Case>& cases() {
  // CheckCountsLoopsParallelsAndComponents shows how counts are meant: a-a is the loop, a-b occurs
  // twice and c-d three times, so 1 + 2 = 3 edges are parallel to an earlier one, and {a, b} and
  // {c, d} are the two components. In BinaryJunkEdgeList the literal is split after \x7f because
  // the E of ELF is a hexadecimal digit and would be taken into the escape.
  static const std::vector<Case> all = {
      // --- every reader on the same graph: the bridge, and only it ---
      {"EdgeList", {"mincut", "g.txt"}, "", {{"g.txt", g::EDGE_LIST}}, 0, g::BRIDGE_CUT_TEXT, NOTHING},
      {"EdgeListUnweighted", {"mincut", "g.txt", "--unweighted"}, "", {{"g.txt", g::EDGE_LIST}}, 0,
       "^weight 1\nedges 1\nsides 3 3\nweights every edge weighs 1\nc d 1\n$", NOTHING},
      {"CsvDefaultWeightColumn", {"mincut", "g.csv"}, "", {{"g.csv", g::CSV}}, 0, g::BRIDGE_CUT_TEXT,
       NOTHING},
      {"CsvWeightChoosesOtherColumn", {"mincut", "g.csv", "--weight", "length"}, "",
       {{"g.csv", g::CSV}}, 0,
       "^weight 3\nedges 2\nsides 1 5\nweights edge attribute 'length'\na b 1\na c 2\n$", NOTHING},
      {"Tsv", {"mincut", "g.tsv"}, "", {{"g.tsv", g::TSV}}, 0, g::BRIDGE_CUT_TEXT, NOTHING},
      {"MetisWithEdgeWeights", {"mincut", "g.graph"}, "", {{"g.graph", g::METIS_WEIGHTED}}, 0,
       "^weight 2\nedges 1\nsides 3 3\nweights edge attribute 'weight'\n3 4 2\n$", NOTHING},
      {"MetisWithoutWeights", {"mincut", "g.metis"}, "", {{"g.metis", g::METIS_PLAIN}}, 0,
       "^weight 1\nedges 1\nsides 3 3\nweights every edge weighs 1\n3 4 1\n$", NOTHING},
      {"DimacsCut", {"mincut", "g.dimacs"}, "", {{"g.dimacs", g::DIMACS}}, 0,
       "^weight 2\nedges 1\nsides 3 3\nweights edge attribute 'weight'\n3 4 2\n$", NOTHING},
      {"GraphMLTypedDoubleKey", {"mincut", "g.graphml"}, "", {{"g.graphml", g::GRAPHML}}, 0,
       g::BRIDGE_CUT_TEXT, NOTHING},
      {"Gml", {"mincut", "g.gml"}, "", {{"g.gml", g::GML}}, 0, g::BRIDGE_CUT_TEXT, NOTHING},
      {"FormatOptionOverridesExtension", {"mincut", "g.data", "--format", "dimacs"}, "",
       {{"g.data", g::DIMACS}}, 0, "^weight 2$", NOTHING},
      {"StandardInputIsAnEdgeList", {"mincut", "-"}, g::EDGE_LIST, {}, 0, g::BRIDGE_CUT_TEXT, NOTHING},
      {"StandardInputAsCsv", {"mincut", "-", "--format", "csv", "--weight", "length"}, g::CSV, {}, 0,
       "^weight 3\nedges 2\n", NOTHING},
      {"RunNamesTheMetric", {"run", "Minimum Cut", "g.csv", "--param", "metric=length"}, "",
       {{"g.csv", g::CSV}}, 0, "^weight 3\nedges 2\nsides 1 5\n", NOTHING},
      {"RunWithoutMetricWeighsEveryEdgeOne", {"run", "Minimum Cut", "g.csv"}, "",
       {{"g.csv", g::CSV}}, 0, "^weight 1\nedges 1\n.*\nweights every edge weighs 1\nc d 1\n$",
       NOTHING},
      {"PluginsOptionBeforeTheFile", {"mincut", "--plugins", "none", "g.txt"}, "",
       {{"g.txt", g::EDGE_LIST}}, 0, "^weight 2$", "none.*No such file or directory"},

      {"CheckReportsWhatTheGraphHolds", {"check", "g.csv"}, "", {{"g.csv", g::CSV}}, 0,
       "^format +csv\nnodes +6\nedges +7\nself-loops +0\nparallel +0 .*\ncomponents +1\n"
       "attribute +weight from 2 to 5\nattribute +length from 1 to 9\n$",
       NOTHING},
      {"CheckCountsLoopsParallelsAndComponents", {"check", "m.txt"}, "",
       {{"m.txt", "a a\na b\nb a\nc d\nd c\nc d\n"}}, 0,
       "^nodes +4\nedges +6\nself-loops +1\nparallel +3 .*\ncomponents +2\nattributes +none$", NOTHING},
      {"CheckNamesTheFirstUnusableWeight", {"check", "w.txt"}, "", {{"w.txt", "a b 1\nb c -2\n"}}, 65,
       "^problem +w\\.txt:2: .*negative", NOTHING},

      // --- malformed input: FILE:LINE on stderr, exit 65, nothing on stdout ---
      {"EdgeListWrongFieldCount", {"mincut", "bad.txt"}, "", {{"bad.txt", "a b 1\nb c 1\nc\n"}}, 65,
       NOTHING, "^kestrin: bad\\.txt:3: "},
      {"EdgeListWeightNotANumber", {"mincut", "bad.txt"}, "", {{"bad.txt", "a b 1\nb c x\n"}}, 65,
       NOTHING, "^kestrin: bad\\.txt:2:5: .*'x'"},
      {"CsvShortRow", {"mincut", "bad.csv"}, "",
       {{"bad.csv", "source,target,weight\na,b,1\nb,c\n"}}, 65, NOTHING, "^kestrin: bad\\.csv:3: "},
      {"TsvWeightNotANumber", {"mincut", "bad.tsv"}, "",
       {{"bad.tsv", "source\ttarget\tweight\na\tb\t1\nb\tc\tq\n"}}, 65, NOTHING,
       "^kestrin: bad\\.tsv:3:5: .*'q'"},
      {"MetisNotANumber", {"mincut", "bad.graph"}, "", {{"bad.graph", "3 2\n2\n1 x\n2\n"}}, 65, NOTHING,
       "^kestrin: bad\\.graph:3:"},
      {"DimacsUnknownLine", {"mincut", "bad.dimacs"}, "",
       {{"bad.dimacs", "p cut 2 1\nq 1 2\n"}}, 65, NOTHING, "^kestrin: bad\\.dimacs:2:"},
      {"GraphMLMismatchedTag", {"mincut", "bad.graphml"}, "",
       {{"bad.graphml",
         "<?xml version=\"1.0\"?>\n<graphml>\n<graph edgedefault=\"undirected\">\n"
         "<node id=\"a\">\n</graph>\n"}},
       65, NOTHING, "^kestrin: bad\\.graphml:5:"},
      {"GraphMLUndefinedNode", {"mincut", "bad.graphml"}, "",
       {{"bad.graphml",
         "<?xml version=\"1.0\"?>\n<graphml>\n<graph edgedefault=\"undirected\">\n"
         "<node id=\"a\"/>\n<edge source=\"a\" target=\"zz\"/>\n</graph>\n</graphml>\n"}},
       65, NOTHING, "^kestrin: bad\\.graphml:5:.*'zz'"},
      {"GmlUnclosedList", {"mincut", "bad.gml"}, "", {{"bad.gml", "graph [\n node [ id 0\n"}}, 65,
       NOTHING, "^kestrin: bad\\.gml:[0-9]+: .*line 2"},
      {"GmlUndefinedNode", {"mincut", "bad.gml"}, "",
       {{"bad.gml", "graph [\n node [ id 0 ]\n edge [ source 0 target 5 ]\n]\n"}}, 65, NOTHING,
       "^kestrin: bad\\.gml:3:"},
      {"StandardInputNamedInMessages", {"mincut", "-"}, "a b\nc\n", {}, 65, NOTHING,
       "^kestrin: <stdin>:2: "},
      {"Latin1LabelRefused", {"mincut", "l.csv"}, "",
       {{"l.csv", "source,target\nb,c\ncaf\xe9,b\n"}}, 65, NOTHING, "^kestrin: l\\.csv:3:"},
      {"CheckReportsMalformedToo", {"check", "bad.txt"}, "", {{"bad.txt", "a b 1\nc\n"}}, 65, NOTHING,
       "^kestrin: bad\\.txt:2: "},

      // --- weights a cut cannot use ---
      {"NegativeWeight", {"mincut", "w.txt"}, "", {{"w.txt", "a b 1\nb c -1\n"}}, 65, NOTHING,
       "^kestrin: w\\.txt:2: .*negative"},
      {"NaNWeight", {"mincut", "w.txt"}, "", {{"w.txt", "a b 1\nb c 1\nc a nan\n"}}, 65, NOTHING,
       "^kestrin: w\\.txt:3: .*not a number"},
      {"InfiniteWeight", {"mincut", "w.txt"}, "", {{"w.txt", "a b inf\nb c 1\n"}}, 65, NOTHING,
       "^kestrin: w\\.txt:1: .*infinite"},
      {"NegativeWeightInChosenCsvColumn", {"mincut", "w.csv", "--weight", "length"}, "",
       {{"w.csv", "source,target,weight,length\na,b,1,1\nb,c,1,-3\n"}}, 65, NOTHING,
       "^kestrin: w\\.csv:3: .*negative"},
      // A weight column written with decimal commas is text: refused, never read as unit weights.
      {"TextWeightColumnRefused", {"mincut", "w.tsv"}, "",
       {{"w.tsv", "source\ttarget\tweight\na\tb\t1,5\nb\tc\t2,5\n"}}, 65, NOTHING,
       "^kestrin: w\\.tsv: .*'weight' holds text"},
      {"NegativeWeightInUnusedColumnIsFine", {"mincut", "w.csv"}, "",
       {{"w.csv", "source,target,weight,length\na,b,1,1\nb,c,2,-3\n"}}, 0, "^weight 1$", NOTHING},
      {"NegativeMetisWeight", {"mincut", "w.graph"}, "", {{"w.graph", "2 1 1\n2 -4\n1 -4\n"}}, 65,
       NOTHING, "^kestrin: w\\.graph:2: .*negative"},
      {"InfiniteGraphMLWeight", {"mincut", "w.graphml"}, "",
       {{"w.graphml",
         "<?xml version=\"1.0\"?>\n<graphml>\n"
         "<key id=\"w\" for=\"edge\" attr.name=\"weight\" attr.type=\"double\"/>\n"
         "<graph edgedefault=\"undirected\">\n<node id=\"a\"/><node id=\"b\"/>\n"
         "<edge source=\"a\" target=\"b\"><data key=\"w\">-INF</data></edge>\n"
         "</graph></graphml>\n"}},
       65, NOTHING, "^kestrin: w\\.graphml:6: .*infinite"},
      {"ZeroWeightIsFine", {"mincut", "w.txt"}, "", {{"w.txt", "a b 3\nb c 0\nc a 3\n"}}, 0,
       "^weight 3$", NOTHING},

      // --- empty, binary, inconsistent ---
      {"EmptyEdgeList", {"mincut", "e.txt"}, "", {{"e.txt", ""}}, 65, NOTHING,
       "^kestrin: e\\.txt:1: empty file"},
      {"EmptyMetis", {"mincut", "e.graph"}, "", {{"e.graph", ""}}, 65, NOTHING,
       "^kestrin: e\\.graph:1: empty file"},
      {"EmptyGraphML", {"mincut", "e.graphml"}, "", {{"e.graphml", ""}}, 65, NOTHING,
       "^kestrin: e\\.graphml:1: "},
      {"EmptyStandardInput", {"mincut", "-"}, "", {}, 65, NOTHING, "^kestrin: <stdin>:1: empty"},
      {"OnlyComments", {"mincut", "c.txt"}, "", {{"c.txt", "# nothing\n% here\n"}}, 65, NOTHING,
       "^kestrin: c\\.txt:[0-9]+: no edges"},
      {"BinaryJunkEdgeList", {"mincut", "j.txt"}, "", {{"j.txt", std::string("\x7f" "ELF\x02\x01\0\0", 8)}},
       65, NOTHING, "^kestrin: j\\.txt:1:[0-9]+: .*binary"},
      {"BinaryJunkGml", {"mincut", "j.gml"}, "", {{"j.gml", std::string("\x1f\x8b\x08\0\0\0", 6)}}, 65,
       NOTHING, "^kestrin: j\\.gml:1:"},
      {"BinaryJunkGraphML", {"mincut", "j.graphml"}, "",
       {{"j.graphml", std::string("\x89PNG\r\n\x1a\n\0\0", 10)}}, 65, NOTHING, "^kestrin: j\\.graphml:1:"},
      {"MetisNeighbourOutOfRange", {"mincut", "r.graph"}, "", {{"r.graph", "3 2\n2\n1 3\n2 9\n"}}, 65,
       NOTHING, "^kestrin: r\\.graph:4:[0-9]+: .*9.*out of range"},
      {"MetisNeighbourZero", {"mincut", "r.graph"}, "", {{"r.graph", "2 1\n0\n1\n"}}, 65, NOTHING,
       "^kestrin: r\\.graph:2:[0-9]+: .*0.*out of range"},
      {"DimacsNodeOutOfRange", {"mincut", "r.dimacs"}, "",
       {{"r.dimacs", "p cut 3 2\na 1 2 1\na 2 7 1\n"}}, 65, NOTHING,
       "^kestrin: r\\.dimacs:3:[0-9]+: .*7.*out of range"},
      {"MetisFewerEdgesThanHeader", {"mincut", "n.graph"}, "", {{"n.graph", "3 5\n2\n1 3\n2\n"}}, 65,
       NOTHING, "^kestrin: n\\.graph:[0-9]+: .*5 edges"},
      {"MetisMoreNodeLinesThanHeader", {"mincut", "n.graph"}, "",
       {{"n.graph", "2 1\n2\n1\n1\n"}}, 65, NOTHING, "^kestrin: n\\.graph:4:"},
      {"MetisAsymmetricListing", {"mincut", "n.graph"}, "", {{"n.graph", "3 2\n2 3\n1\n\n"}}, 65,
       NOTHING, "^kestrin: n\\.graph:[0-9]+: .*does not list"},
      {"DimacsFewerEdgesThanHeader", {"mincut", "n.dimacs"}, "",
       {{"n.dimacs", "p cut 3 5\na 1 2 1\na 2 3 1\n"}}, 65, NOTHING,
       "^kestrin: n\\.dimacs:[0-9]+: .*5 edges"},
      {"DimacsMoreEdgesThanHeader", {"mincut", "n.dimacs"}, "",
       {{"n.dimacs", "p cut 3 1\na 1 2 1\na 2 3 1\n"}}, 65, NOTHING, "^kestrin: n\\.dimacs:3:"},

      // --- arguments ---
      {"NoCommand", {}, "", {}, 64, NOTHING, "kestrin --help"},
      {"UnknownCommand", {"mincuts", "g.txt"}, "", {{"g.txt", g::EDGE_LIST}}, 64, NOTHING,
       "mincuts"},
      {"UnknownOption", {"mincut", "--frobnicate", "g.txt"}, "", {{"g.txt", g::EDGE_LIST}}, 64,
       NOTHING, "--frobnicate"},
      {"MissingFile", {"mincut"}, "", {}, 64, NOTHING, "FILE"},
      {"UnknownFormat", {"mincut", "g.txt", "--format", "xls"}, "", {{"g.txt", g::EDGE_LIST}}, 64,
       NOTHING, "'xls'.*edgelist"},
      {"UnknownExtension", {"mincut", "g.xyz"}, "", {{"g.xyz", g::EDGE_LIST}}, 64, NOTHING,
       "g\\.xyz.*format"},
      {"UnknownOutputKind", {"mincut", "g.txt", "--output", "xml"}, "", {{"g.txt", g::EDGE_LIST}}, 64,
       NOTHING, "xml"},
      {"WeightAndUnweightedTogether", {"mincut", "g.txt", "--weight", "weight", "--unweighted"}, "",
       {{"g.txt", g::EDGE_LIST}}, 64, NOTHING, "--unweighted|--weight"},
      {"UnknownParamKey", {"run", "Minimum Cut", "g.txt", "--param", "colour=red"}, "",
       {{"g.txt", g::EDGE_LIST}}, 64, NOTHING, "unknown parameter 'colour'.*metric"},
      {"ParamWithoutValue", {"run", "Minimum Cut", "g.txt", "--param", "metric"}, "",
       {{"g.txt", g::EDGE_LIST}}, 64, NOTHING, "KEY=VALUE"},
      {"ParamNamesMissingAttribute", {"run", "Minimum Cut", "g.csv", "--param", "metric=cost"}, "",
       {{"g.csv", g::CSV}}, 64, NOTHING, "'cost'.*weight length"},
      {"WeightNamesMissingAttributeListsThoseThatExist", {"mincut", "g.csv", "--weight", "cost"}, "",
       {{"g.csv", g::CSV}}, 64, NOTHING, "no edge attribute named 'cost'.*: weight length"},
      {"WeightOnFileWithoutAttributes", {"mincut", "g.metis", "--weight", "weight"}, "",
       {{"g.metis", g::METIS_PLAIN}}, 64, NOTHING, "'weight'.*no numeric edge attribute"},
      {"GraphMLStringKeyIsNoWeight", {"mincut", "g.graphml", "--weight", "note"}, "",
       {{"g.graphml", g::GRAPHML}}, 64, NOTHING, "'note'.*: weight\\)"},
      {"DrawingNeedsAKnownExtension", {"mincut", "g.txt", "--draw", "cut.jpg"}, "",
       {{"g.txt", g::EDGE_LIST}}, 64, NOTHING, "cut\\.jpg.*\\.svg", {}, {absent("cut.jpg")}},

      // --- files that cannot be opened ---
      {"MissingInput", {"mincut", "nowhere.txt"}, "", {}, 66, NOTHING,
       "^kestrin: nowhere\\.txt: .*No such file or directory"},
      {"MissingInputForCheck", {"check", "nowhere.graphml"}, "", {}, 66, NOTHING, "nowhere\\.graphml"},
      {"InputIsAFolder", {"mincut", "folder", "--format", "edgelist"}, "", {{"folder/x", ""}}, 66,
       NOTHING, "^kestrin: folder: .*Is a directory"},

      // --- plugins that are not there ---
      {"RunUnknownPlugin", {"run", "Maximum Flow", "g.txt"}, "", {{"g.txt", g::EDGE_LIST}}, 69, NOTHING,
       "no plugin named 'Maximum Flow'"},
      {"DescribeUnknownPlugin", {"describe", "Maximum Flow"}, "", {}, 69, NOTHING,
       "no plugin named 'Maximum Flow'"},
      {"RunUnknownPluginBeforeReading", {"run", "Maximum Flow", "nowhere.txt"}, "", {}, 69, NOTHING,
       "Maximum Flow"},

      // --- output files that cannot be made: 73, nothing left behind, old files untouched ---
      {"GraphOutputFolderMissing", {"mincut", "g.txt", "-o", "nowhere/cut.graphml"}, "",
       {{"g.txt", g::EDGE_LIST}}, 73, NOTHING, "nowhere/cut\\.graphml.*No such file or directory",
       {}, {absent("nowhere")}},
      {"GraphOutputUnderARegularFile", {"mincut", "g.txt", "-o", "blocker/cut.graphml"}, "",
       with({{"g.txt", g::EDGE_LIST}}, BLOCKER), 73, NOTHING, "blocker/cut\\.graphml.*Not a directory",
       {}, {equal("blocker", BLOCKER[0].second)}},
      {"DrawingFolderMissing", {"mincut", "g.txt", "--draw", "nowhere/cut.svg"}, "",
       {{"g.txt", g::EDGE_LIST}}, 73, NOTHING, "nowhere/cut\\.svg"},
      {"FailedDrawingLeavesGraphOutputUntouched",
       {"mincut", "g.txt", "-o", "cut.graphml", "--draw", "nowhere/cut.svg"}, "",
       {{"g.txt", g::EDGE_LIST}, {"cut.graphml", "an older file\n"}}, 73, NOTHING, "nowhere/cut\\.svg",
       {}, {equal("cut.graphml", "an older file\n")}},
      {"FailedGraphOutputLeavesDrawingUntouched",
       {"mincut", "g.txt", "-o", "blocker/cut.graphml", "--draw", "cut.svg"}, "",
       with({{"g.txt", g::EDGE_LIST}, {"cut.svg", "an older picture\n"}}, BLOCKER), 73, NOTHING,
       "blocker/cut\\.graphml", {}, {equal("cut.svg", "an older picture\n")}},
      {"GraphAndDrawingNamingOneFile", {"mincut", "g.txt", "-o", "cut.svg", "--draw", "cut.svg"}, "",
       {{"g.txt", g::EDGE_LIST}}, 64, NOTHING, "cut\\.svg", {}, {absent("cut.svg")}},
      {"InputAttributeNamedSelectedClashesWithGraphOutput", {"mincut", "s.csv", "-o", "cut.graphml"},
       "", {{"s.csv", "source,target,weight,selected\na,b,1,0\nb,c,1,1\n"}}, 65, NOTHING,
       "^kestrin: s\\.csv: .*'selected'", {}, {absent("cut.graphml")}},
      {"InputAttributeNamedSelectedIsFineWithoutGraphOutput", {"mincut", "s.csv"}, "",
       {{"s.csv", "source,target,weight,selected\na,b,1,0\nb,c,1,1\n"}}, 0, "^weight 1$", NOTHING},
      {"LabelThatXmlCannotHold", {"mincut", "c.txt", "-o", "cut.graphml"}, "",
       {{"c.txt", "a\x01 b 1\nb c 1\n"}}, 65, NOTHING,
       "^kestrin: cut\\.graphml: cannot write the graph as GraphML: .*control character", {},
       {absent("cut.graphml")}},
      {"BadDrawingExtensionWritesNoGraph", {"mincut", "g.txt", "-o", "cut.graphml", "--draw", "cut.bmp"},
       "", {{"g.txt", g::EDGE_LIST}}, 64, NOTHING, "cut\\.bmp", {}, {absent("cut.graphml")}},
      {"TooLargeToDrawSaysSoAndWritesNothing",
       {"mincut", "path.txt", "--draw", "cut.svg", "-o", "cut.graphml"}, "",
       {{"path.txt", twoThousandAndOneNodePath()}, {"cut.graphml", "an older file\n"}}, 64, NOTHING,
       "too large to draw \\(2001 nodes, 2000 edges", {},
       {absent("cut.svg"), equal("cut.graphml", "an older file\n")}},

      // --- graphs without a cut ---
      {"DisconnectedGraph", {"mincut", "d.txt"}, "", {{"d.txt", "a b 1\nb c 1\nx y 1\n"}}, 0,
       "^the graph is not connected \\(2 components\\): it has no cut$", NOTHING},
      {"DisconnectedGraphEdges", {"mincut", "d.txt", "--output", "edges"}, "",
       {{"d.txt", "a b 1\nx y 1\n"}}, 0, NOTHING, NOTHING},
      {"IsolatedMetisNode", {"mincut", "d.graph"}, "", {{"d.graph", "3 1\n2\n1\n\n"}}, 0,
       "not connected \\(2 components\\)", NOTHING},
      {"SingleNodeWithLoop", {"mincut", "one.txt"}, "", {{"one.txt", "a a 4\n"}}, 0,
       "fewer than two nodes", NOTHING},

      // --- output files that are made ---
      {"DrawSvg", {"mincut", "g.txt", "--draw", "cut.svg"}, "", {{"g.txt", g::EDGE_LIST}}, 0,
       "^weight 2$", NOTHING, {}, {matching("cut.svg", "^(<\\?xml|<svg)[\\s\\S]*</svg>\\s*$")}},
      {"DrawDot", {"mincut", "g.txt", "--draw", "cut.dot"}, "", {{"g.txt", g::EDGE_LIST}}, 0,
       "^weight 2$", NOTHING, {},
       {matching("cut.dot", "^(strict )?graph [\\s\\S]*\\}\\s*$"),
        matching("cut.dot", "label=c[\\s\\S]*label=d")}},
      {"DrawPng", {"mincut", "g.txt", "--draw", "cut.png"}, "", {{"g.txt", g::EDGE_LIST}}, 0,
       "^weight 2$", NOTHING, {}, {matching("cut.png", "^\x89PNG\r\n")}},
      {"GraphOutputReplacesAnOlderFile", {"mincut", "g.txt", "-o", "cut.graphml"}, "",
       {{"g.txt", g::EDGE_LIST}, {"cut.graphml", "an older file\n"}}, 0, "^weight 2$", NOTHING, {},
       {matching("cut.graphml", "^<\\?xml[\\s\\S]*attr.name=\"selected\"[\\s\\S]*</graphml>\\s*$")},
       "older"},

      // --- help and version: stdout, exit 0 ---
      {"Help", {"--help"}, "", {}, 0, "^Usage: kestrin [\\s\\S]*mincut[\\s\\S]*Exit status", NOTHING},
      {"HelpList", {"list", "--help"}, "", {}, 0, "Usage: kestrin list", NOTHING},
      {"HelpDescribe", {"describe", "--help"}, "", {}, 0, "Usage: kestrin describe[\\s\\S]*--html", NOTHING},
      {"HelpCheck", {"check", "--help"}, "", {}, 0, "Usage: kestrin check[\\s\\S]*--format", NOTHING},
      {"HelpRun", {"run", "--help"}, "", {}, 0, "Usage: kestrin run[\\s\\S]*--param", NOTHING},
      {"HelpMincut", {"mincut", "--help"}, "", {}, 0, "Usage: kestrin mincut[\\s\\S]*--weight[\\s\\S]*--draw",
       NOTHING},
      {"HelpAfterOtherArguments", {"mincut", "g.txt", "-h"}, "", {}, 0, "Usage: kestrin mincut",
       NOTHING},
      {"Version", {"--version"}, "", {}, 0, std::string("^kestrin ") + KESTRIN_RELEASE + "$", NOTHING},

      // --- where plugins come from ---
      {"BrokenPluginInPluginsFolder", {"--plugins", "plugs", "mincut", "g.txt"}, "",
       {{"g.txt", g::EDGE_LIST}, {"plugs/libbroken.so", "this is text, not a library\n"}}, 0,
       g::BRIDGE_CUT_TEXT, "^kestrin: plugs/libbroken\\.so: warning: .+$", {}, {},
       "warning: plugs/libbroken"},
      {"BrokenPluginOnPluginPath", {"mincut", "g.txt"}, "",
       {{"g.txt", g::EDGE_LIST}, {"plugs/libbroken.so", "this is text, not a library\n"}}, 0,
       g::BRIDGE_CUT_TEXT, "^kestrin: plugs/libbroken\\.so: warning: ", {{"KESTRIN_PLUGIN_PATH", "plugs"}}},
      {"PluginPathWithEmptyEntries", {"list"}, "",
       {{"one/libbroken.so", "text\n"}, {"two/libworse.so", "text\n"}}, 0, "^Minimum Cut$",
       "one/libbroken\\.so[\\s\\S]*two/libworse\\.so", {{"KESTRIN_PLUGIN_PATH", "::one::two:"}}},
      {"CurrentFolderIsNeverSearched", {"mincut", "g.txt"}, "",
       {{"g.txt", g::EDGE_LIST}, {"libbroken.so", "text\n"}, {"plugins/libbroken.so", "text\n"}}, 0,
       g::BRIDGE_CUT_TEXT, NOTHING, {}, {}, "broken"},
      {"CurrentFolderIsNeverSearchedByList", {"list"}, "", {{"libbroken.so", "text\n"}}, 0,
       "^Minimum Cut$", NOTHING, {}, {}, "broken"},
      {"CurrentFolderSearchedWhenNamed", {"--plugins", ".", "list"}, "", {{"libbroken.so", "text\n"}},
       0, "^Minimum Cut$", "libbroken\\.so"},
      {"MissingPluginsFolderIsReported", {"--plugins", "nowhere", "list"}, "", {}, 0, "^Minimum Cut$",
       "^kestrin: nowhere: "},

      // --- what the plugin says about itself ---
      {"ListShowsMinimumCutAndItsFile", {"list"}, "", {}, 0,
       "^Minimum Cut\n  group +Selection\n[\\s\\S]*^  file +/\\S*/libminimumcut[^/\n]*\\.so$", NOTHING},
      {"DescribeAsPlainText", {"describe", "Minimum Cut"}, "", {}, 0,
       "^parameter metric\n  type +DoubleProperty\n  default +\\(none\\)\n  mandatory +no\n"
       "  direction +in\n  help\n +\\S",
       NOTHING, {}, {}, "<"},
      {"DescribeHelpKeepsItsWords", {"describe", "Minimum Cut"}, "", {}, 0,
       "^ +An existing edge metric property$", NOTHING, {}, {}, "&[a-z]+;"},
      {"DescribeHtml", {"describe", "Minimum Cut", "--html"}, "", {}, 0,
       "^  help \\(html\\)\n[\\s\\S]*<table[\\s\\S]*</table>", NOTHING},
  };
  return all;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a parameter would be shown as a dump of its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Holds no state: what a row needs is created in the test body, so no row can depend on what
// another left in the fixture.
class Command : public testing::TestWithParam<Case> {};

// Compiles a row's pattern for every kind of check, so that all of them follow the same rules. A
// malformed pattern throws std::regex_error, which GoogleTest reports as a failure of that row
// alone.
std::regex lines(const std::string& pattern) {
  // The multiline flag lets ^ and $ match next to line ends inside the text.
  // ListShowsMinimumCutAndItsFile relies on it to find its indented "file" line further down the
  // output.
  return std::regex(pattern, std::regex::ECMAScript | std::regex::multiline);
}

// Prepares the folder, runs the program once and then compares. Most checks are EXPECT, so one run
// reports every difference it has; ASSERT is kept for the places where going on would be
// pointless.
TEST_P(Command, BehavesAsExpected) {
  const Case& c = GetParam();
  // Created inside the body, so each row works in a folder object of its own, which lives until
  // the last check has read from it.
  ScratchFolder folder;
  // All files must be in place before the program starts, older versions of its output files
  // included.
  for (const auto& [name, content] : c.files) folder.write(name, content);

  const Outcome outcome = runKestrin(folder, c.arguments, c.standardInput, c.environment);
  // Built once and added to the failure messages, because the row's name alone does not tell what
  // was run and how it ended.
  const std::string account = describe(c.arguments, outcome);

  // Returns from the test at once when it fails, so the exit code, the texts and the files of a
  // killed run are not compared.
  ASSERT_FALSE(outcome.killed) << account;
  // Checked apart from the exit code, so that a run ended by a signal is not mistaken for one that
  // returned a wrong number.
  EXPECT_EQ(outcome.signal, 0) << account;
  EXPECT_EQ(outcome.exitCode, c.exitCode) << account;
  // An empty pattern leaves the stream unchecked.
  if (!c.stdoutPattern.empty()) {
    EXPECT_TRUE(std::regex_search(outcome.standardOutput, lines(c.stdoutPattern)))
        << "stdout does not match /" << c.stdoutPattern << "/\n" << account;
  }
  // Looked at whatever the exit code is, since warnings can come with success:
  // BrokenPluginOnPluginPath expects 0, the full result on stdout and a warning here.
  if (!c.stderrPattern.empty()) {
    EXPECT_TRUE(std::regex_search(outcome.standardError, lines(c.stderrPattern)))
        << "stderr does not match /" << c.stderrPattern << "/\n" << account;
  }
  // The guard is needed: an empty expression matches any text, so without it every row that
  // forbids nothing would fail.
  if (!c.neverSaid.empty()) {
    EXPECT_FALSE(std::regex_search(outcome.standardOutput, lines(c.neverSaid))) << account;
    EXPECT_FALSE(std::regex_search(outcome.standardError, lines(c.neverSaid))) << account;
  }
  for (const FileAfter& file : c.after) {
    // There is no default branch, so compilers that warn about unhandled enumerators will point
    // here when a Kind is added.
    switch (file.kind) {
      case FileAfter::Absent:
        EXPECT_FALSE(folder.exists(file.name)) << file.name << " was made\n" << account;
        break;
      case FileAfter::Matches:
        // ASSERT, so that a missing file is reported as missing and never read. It also ends the
        // test, which leaves out the remaining entries and the search for temporary files.
        ASSERT_TRUE(folder.exists(file.name)) << file.name << " is missing\n" << account;
        // The whole file is searched as one string, binary content included: DrawPng looks for the
        // PNG signature at the start of a line.
        EXPECT_TRUE(std::regex_search(folder.read(file.name), lines(file.text)))
            << file.name << " does not match /" << file.text << "/:\n" << folder.read(file.name);
        break;
      case FileAfter::Equals:
        // Compares the complete content, so a file that was cut short, extended or rewritten shows
        // up as changed.
        EXPECT_EQ(folder.read(file.name), file.text) << file.name << " changed\n" << account;
        break;
    }
  }
  // Whatever happened, the atomic writer leaves no temporary file behind.
  EXPECT_EQ(folder.temporaryLeftovers(), std::vector<std::string>()) << account;
}

// Makes one test per row, named like Kestrin/Command.BehavesAsExpected/DrawSvg, so a single row
// can be chosen with --gtest_filter. The lambda supplies the last part from Case::name in place of
// a running number.
INSTANTIATE_TEST_SUITE_P(Kestrin, Command, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// Taking the write bit off a folder stops everyone but root, so this one needs an ordinary user.
TEST(OutputPermissions, ReadOnlyFolderRefusesTheOutputAndKeepsTheOldFile) {
  // Asks for the effective user, since that is the identity that counts when files are opened.
  // GTEST_SKIP returns from the test and has it listed as skipped, not passed.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  ScratchFolder folder;
  folder.write("g.txt", g::EDGE_LIST);
  // Has to come before the permissions change, because afterwards this test could not create the
  // file either.
  folder.write("locked/cut.graphml", "an older file\n");
  // Replaces the whole mode, leaving read and execute for the owner. Execute must stay, or
  // locked/cut.graphml could not be reached by name and read back below. The older file keeps its
  // own mode: what is refused is making or renaming entries in the folder.
  fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  // Kept in a variable because both the run and the failure messages need the same list.
  const std::vector<std::string> arguments = {"mincut", "g.txt", "-o", "locked/cut.graphml"};
  const Outcome outcome = runKestrin(folder, arguments);
  // The same code the table expects for the other output files that cannot be made.
  EXPECT_EQ(outcome.exitCode, 73) << describe(arguments, outcome);
  // Looks for the system's own words for the error, so that a run failing with 73 for some other
  // reason does not pass.
  EXPECT_NE(outcome.standardError.find("Permission denied"), std::string::npos)
      << describe(arguments, outcome);
  // The older file must survive byte for byte: a refused write may neither empty nor replace it.
  EXPECT_EQ(folder.read("locked/cut.graphml"), "an older file\n");
  // Compared with an empty list instead of asking whether it is empty, so that a failure prints
  // the names that were left behind.
  EXPECT_EQ(folder.temporaryLeftovers(), std::vector<std::string>());
}

}  // namespace
}  // namespace kestrin::test
