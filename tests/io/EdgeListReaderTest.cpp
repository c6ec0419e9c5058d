#include <gtest/gtest.h>

#include "IoTestSupport.h"

namespace kestrin::io::test {
namespace {

// Joins a case to its format, because the same text can mean different things: a semicolon
// separates fields in one CSV case, while spaces separate them in a plain edge list.
struct EdgeListCase {
  ReadCase read;
  GraphFormat format;
};

void PrintTo(const EdgeListCase& c, std::ostream* out) {
  *out << c.read.name;
}

// The cases differ by format in what makes a header. In a plain edge list the first row is a
// header only if it names the two ends, as "from to" or "Target Source" do; otherwise its third
// field must be a number. A CSV file may also start with unknown names such as "left,right", and
// then the first two columns are the ends, while a first row of numbers is already an edge.
class EdgeListReads : public ::testing::TestWithParam<EdgeListCase> {};

// A column becomes an attribute only if some row has a number in it; empty cells in such a column
// read as NaN. A column with text alone, or with nothing but blanks, is listed by name in the last
// member instead, as "name", "kind" and "note" are.
TEST_P(EdgeListReads, GivesExactGraph) {
  expectReads(GetParam().format, GetParam().read);
}

const EdgeListCase READS[] = {
    {{"CommentsBlanksLoopsAndParallelEdgesKept",
      "# comment\n% another\na b\nb c\n\n  c a\na a\na b\n",
      {{"a", "b", "c"}, {{0, 1}, {1, 2}, {2, 0}, {0, 0}, {0, 1}}, {}, {3, 4, 6, 7, 8}}},
     GraphFormat::EdgeList},
    {{"WeightsWithCommasTabsAndCrlf",
      "1,2,0.5\r\n2 3\t1e3\r\n3 , 1 , 0\r\n",
      {{"1", "2", "3"}, {{0, 1}, {1, 2}, {2, 0}}, {{"weight", {0.5, 1000, 0}}}, {1, 2, 3}}},
     GraphFormat::EdgeList},
    {{"NoFinalNewlineAndSignedWeights",
      "x y -2\ny x +4.25",
      {{"x", "y"}, {{0, 1}, {1, 0}}, {{"weight", {-2, 4.25}}}, {1, 2}}},
     GraphFormat::EdgeList},
    {{"HeaderFoundByNonNumericThirdColumn",
      "% exported\nfrom to capacity cost\nx y 3 4\ny z 5 -1\n",
      {{"x", "y", "z"}, {{0, 1}, {1, 2}}, {{"capacity", {3, 5}}, {"cost", {4, -1}}}, {3, 4}}},
     GraphFormat::EdgeList},
    {{"PlainHeaderMayNameTheEndsInEitherOrder",
      "Target Source weight\nb a 2\n",
      {{"a", "b"}, {{0, 1}}, {{"weight", {2}}}, {2}}},
     GraphFormat::EdgeList},
    // What pandas writes for a frame of two columns, and its cousins: a header in every dialect.
    {{"PlainHeaderOfTwoFields",
      "source target\n1 2\n2 3\n3 1\n",
      {{"1", "2", "3"}, {{0, 1}, {1, 2}, {2, 0}}, {}, {2, 3, 4}}},
     GraphFormat::EdgeList},
    {{"PlainHeaderOfTwoFieldsWithCommas",
      "From,TO\n1,2\n2,3\n",
      {{"1", "2", "3"}, {{0, 1}, {1, 2}}, {}, {2, 3}}},
     GraphFormat::EdgeList},
    {{"PlainHeaderOfTwoFieldsWithATab",
      "u\tv\n1\t2\n",
      {{"1", "2"}, {{0, 1}}, {}, {2}}},
     GraphFormat::EdgeList},
    // Unless the graph has nodes of those names: then the first row is the edge between them.
    {{"TwoNamesThatAreNodesAreAnEdge",
      "u v\nv w\nw u\n",
      {{"u", "v", "w"}, {{0, 1}, {1, 2}, {2, 0}}, {}, {1, 2, 3}}},
     GraphFormat::EdgeList},
    {{"OneNameThatIsANodeMakesAnEdgeToo",
      "from to\n1 to\nto 2\n",
      {{"from", "to", "1", "2"}, {{0, 1}, {2, 1}, {1, 3}}, {}, {1, 2, 3}}},
     GraphFormat::EdgeList},
    // pandas' to_csv with its default index: an unnamed first column of 0, 1, 2, ...
    {{"PandasIndexColumnIsSkipped",
      ",source,target,weight\n0,a,b,1\n1,b,c,2.5\n",
      {{"a", "b", "c"}, {{0, 1}, {1, 2}}, {{"weight", {1, 2.5}}}, {2, 3}}},
     GraphFormat::Csv},
    {{"PandasIndexBeforeUnnamedEnds",
      "\tx\ty\n0\ta\tb\n",
      {{"a", "b"}, {{0, 1}}, {}, {2}}},
     GraphFormat::Tsv},
    {{"CsvHeaderWithNamedColumnsInAnyOrder",
      "weight,Target,SOURCE\n2.5,b,a\n1,c,b\n",
      {{"a", "b", "c"}, {{0, 1}, {1, 2}}, {{"weight", {2.5, 1}}}, {2, 3}}},
     GraphFormat::Csv},
    {{"CsvTextColumnsAreNoAttributes",
      "source,target,name,weight,kind\na,b,x,1,road\nb,c,y,2.5,rail\n",
      {{"a", "b", "c"}, {{0, 1}, {1, 2}}, {{"weight", {1, 2.5}}}, {2, 3}, {"name", "kind"}}},
     GraphFormat::Csv},
    {{"CsvEmptyValuesAreMissing",
      "u,v,w,note\n1,2,\"\",\"\"\n2,3,4,\"\"\n",
      {{"1", "2", "3"}, {{0, 1}, {1, 2}}, {{"w", {NOT_A_NUMBER, 4}}}, {2, 3}, {"note"}}},
     GraphFormat::Csv},
    // A Gephi edge export: the unused Label column is empty on most rows.
    {{"CsvEmptyCellsOfUnusedColumns",
      "Source,Target,Type,Id,Label,Weight\n1,2,Undirected,0,,3\n2,3,Undirected,1,,1.5\n"
      "3,1,Undirected,2,road,\n",
      {{"1", "2", "3"},
       {{0, 1}, {1, 2}, {2, 0}},
       {{"Id", {0, 1, 2}}, {"Weight", {3, 1.5, NOT_A_NUMBER}}},
       {2, 3, 4},
       {"Type", "Label"}}},
     GraphFormat::Csv},
    {{"CsvOnlyEmptyCellsIsNoAttribute",
      "from,to,note,w\n a , b ,, 2\nb,c,\t,\n",
      {{"a", "b", "c"}, {{0, 1}, {1, 2}}, {{"w", {2, NOT_A_NUMBER}}}, {2, 3}, {"note"}}},
     GraphFormat::Csv},
    // Spreadsheets set to many European locales write ';' between fields, and a decimal comma.
    {{"CsvWithSemicolonsAndDecimalCommas",
      "source;target;weight\n\"Lyon; Part-Dieu\";Paris;2,5\nParis;Lille;1\n",
      {{"Lyon; Part-Dieu", "Paris", "Lille"}, {{0, 1}, {1, 2}}, {{"weight", {2.5, 1}}}, {2, 3}}},
     GraphFormat::Csv},
    {{"CsvWithTabs",
      "source\ttarget\tweight\nNew York\tBoston\t7\n",
      {{"New York", "Boston"}, {{0, 1}}, {{"weight", {7}}}, {2}}},
     GraphFormat::Csv},
    {{"TsvWithCommas",
      "source,target,weight\na,b,7\n",
      {{"a", "b"}, {{0, 1}}, {{"weight", {7}}}, {2}}},
     GraphFormat::Tsv},
    {{"CommaCsvKeepsSemicolonsInFields",
      "source,target,note\na;1,b,x;y\n",
      {{"a;1", "b"}, {{0, 1}}, {}, {2}, {"note"}}},
     GraphFormat::Csv},
    // networkx's write_edgelist: a Python dictionary of the edge's data in the third field.
    {{"NetworkxDictionaries",
      "0 1 {'weight': 4}\n1 2 {'weight': 2.5, 'color': 'red'}\n2 0 {}\n"
      "0 3 {\"it's\": 1, 'weight': -1e-05}\n3 1\n",
      {{"0", "1", "2", "3"},
       {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {3, 1}},
       {{"weight", {4, 2.5, NOT_A_NUMBER, -1e-05, NOT_A_NUMBER}},
        {"it's", {NOT_A_NUMBER, NOT_A_NUMBER, NOT_A_NUMBER, 1, NOT_A_NUMBER}}},
       {1, 2, 3, 4, 5},
       {"color"}}},
     GraphFormat::EdgeList},
    {{"NetworkxDictionaryValuesOfEveryKind",
      "a b {'pos': (1, 2), 'tags': ['x}', {'k': \"]\"}], 'on': True, 'w': None, 'c': inf}\n"
      "b c {'w': 3, 'c': nan, 'on': False,}\n",
      {{"a", "b", "c"},
       {{0, 1}, {1, 2}},
       {{"w", {NOT_A_NUMBER, 3}}, {"c", {INFINITE, NOT_A_NUMBER}}},
       {1, 2},
       {"pos", "tags", "on"}}},
     GraphFormat::EdgeList},
    {{"PlainHeaderWithATextColumn",
      "source target name weight\na b x 1\n",
      {{"a", "b"}, {{0, 1}}, {{"weight", {1}}}, {2}, {"name"}}},
     GraphFormat::EdgeList},
    {{"CsvHeaderWithoutNamesUsesFirstTwoColumns",
      "left,right\np,q\n",
      {{"p", "q"}, {{0, 1}}, {}, {2}}},
     GraphFormat::Csv},
    {{"CsvQuotedLabelsWithSeparatorsAndQuotes",
      "\"New York, NY\" , \"say \"\"hi\"\"\",3\n\"a\",\"\",1\n",
      {{"New York, NY", "say \"hi\"", "a", ""}, {{0, 1}, {2, 3}}, {{"weight", {3, 1}}}, {1, 2}}},
     GraphFormat::Csv},
    {{"CsvWithoutHeaderWhenFirstRowIsNumeric",
      "1,2\n2,3\n",
      {{"1", "2", "3"}, {{0, 1}, {1, 2}}, {}, {1, 2}}},
     GraphFormat::Csv},
    {{"TsvLabelsKeepInnerSpaces",
      "source\ttarget\tweight\nNew York\t Boston \t7\n",
      {{"New York", "Boston"}, {{0, 1}}, {{"weight", {7}}}, {2}}},
     GraphFormat::Tsv},
    {{"ByteOrderMarkAndUnicodeLabels",
      "\xEF\xBB\xBFz\xC3\xBCrich gen\xC3\xA8ve\n",
      {{"z\xC3\xBCrich", "gen\xC3\xA8ve"}, {{0, 1}}, {}, {1}}},
     GraphFormat::EdgeList},
    // Lines of up to 64 bytes split on bit masks, longer ones byte by byte: the same fields
    // either way, with every blank that separates, tokens across the 16-byte loads and a line
    // on each side of 64 bytes.
    {{"ShortAndLongLinesSplitAlike",
      "node-one\vnode-two\f7\r\n"
      "a23456789012345 b234567890123456 0.00000000000000000000000000001\n"
      "a23456789012345 b234567890123456 0.000000000000000000000000000001\n"
      "\t  x   y\t 1e0  \n",
      {{"node-one", "node-two", "a23456789012345", "b234567890123456", "x", "y"},
       {{0, 1}, {2, 3}, {2, 3}, {4, 5}},
       {{"weight", {7, 1e-29, 1e-30, 1}}},
       {1, 2, 3, 4}}},
     GraphFormat::EdgeList},
    {{"LongLabelsInternedOnce",
      "a-label-longer-than-sixteen-bytes b\nb a-label-longer-than-sixteen-bytes\n",
      {{"a-label-longer-than-sixteen-bytes", "b"}, {{0, 1}, {1, 0}}, {}, {1, 2}}},
     GraphFormat::EdgeList},
};

INSTANTIATE_TEST_SUITE_P(Formats, EdgeListReads, ::testing::ValuesIn(READS),
                         [](const ::testing::TestParamInfo<EdgeListCase>& info) {
                           // The name lies inside the nested read case, so the suite needs its own
                           // function to reach it.
                           return std::string(info.param.read.name);
                         });

struct EdgeListErrorCase {
  ErrorCase error;
  GraphFormat format;
};

void PrintTo(const EdgeListErrorCase& c, std::ostream* out) {
  *out << c.error.name;
}

class EdgeListErrors : public ::testing::TestWithParam<EdgeListErrorCase> {};

TEST_P(EdgeListErrors, ReportsFirstProblemWhereItIs) {
  expectError(GetParam().format, GetParam().error);
}

ReadOptions twoNodes() {
  ReadOptions options;
  options.maxNodes = 2;
  return options;
}

const EdgeListErrorCase ERRORS[] = {
    {{"EmptyFile", "", 1, 0, "empty file"}, GraphFormat::EdgeList},
    {{"OnlyComments", "# x\n\n", 3, 0, "no edges found"}, GraphFormat::EdgeList},
    {{"HeaderOnly", "source,target\n", 2, 0, "no edges found"}, GraphFormat::Csv},
    {{"WeightNotANumber", "a b 1\nc d x\n", 2, 5, "weight 'x' is not a number"},
     GraphFormat::EdgeList},
    {{"TypoInFirstWeightIsNoHeader", "a b 3x\nb c 1\nc a 1\n", 1, 5, "weight '3x' is not a number"},
     GraphFormat::EdgeList},
    {{"WordsNotNamingTheEndsAreNoHeader", "node1 node2 weight\n1 2 3\n", 1, 13,
      "weight 'weight' is not a number (a header row names its first two columns source and "
      "target"},
     GraphFormat::EdgeList},
    {{"WeightOutOfRange", "a b 1e999\n", 1, 5, "weight '1e999' is out of range"},
     GraphFormat::EdgeList},
    {{"AttributeNotANumber", "u,v,cap\n1,2,3\n1,2,three\n", 3, 5,
      "cap 'three' is not a number, but the column has one on line 2"},
     GraphFormat::Csv},
    {{"TextBeforeTheNumbersOfAColumn", "source,target,label,weight\na,b,x,1\nb,c,7,2\n", 2, 5,
      "label 'x' is not a number, but the column has one on line 3"},
     GraphFormat::Csv},
    {{"TypoInTheFirstValueOfAWeightColumn", "from\tto\tweight\na\tb\t1x\nb\tc\t1\n", 2, 5,
      "weight '1x' is not a number, but the column has one on line 3"},
     GraphFormat::Tsv},
    {{"ColumnCountChanges", "a b\nc d 1\n", 2, 0, "expected 2 fields as on line 1, found 3"},
     GraphFormat::EdgeList},
    {{"SingleColumn", "# c\na\n", 2, 0, "expected 2 or 3 columns"}, GraphFormat::EdgeList},
    {{"FourNumericColumns", "1 2 3 4\n", 1, 0, "expected 2 or 3 columns"}, GraphFormat::EdgeList},
    {{"NulByte", std::string("a b\nc\0d e\n", 10), 2, 2, "nul byte"}, GraphFormat::EdgeList},
    {{"InvalidUtf8", "a b\n\xFF c\n", 2, 1, "invalid utf-8"}, GraphFormat::EdgeList},
    {{"OverlongUtf8", "a \xC0\xAF\n", 1, 3, "invalid utf-8"}, GraphFormat::EdgeList},
    {{"UnterminatedQuote", "x,y\n\"a,b\n", 2, 1, "unterminated quoted field"}, GraphFormat::Csv},
    {{"TextAfterClosingQuote", "\"a\"b,c\n", 1, 4, "expected a separator"}, GraphFormat::Csv},
    {{"EmptyField", "a,,b\n", 1, 3, "empty field"}, GraphFormat::Csv},
    {{"TrailingSeparator", "a,b,\n", 1, 4, "empty field after the last separator"},
     GraphFormat::EdgeList},
    {{"SourceColumnWithoutTarget", "source,weight,extra\n", 1, 1, "no target column"},
     GraphFormat::Csv},
    {{"DuplicateColumn", "u,v,w,w\n1,2,3,4\n", 1, 7, "column 'w' appears twice"}, GraphFormat::Csv},
    {{"TooManyNodes", "a b\na c\n", 2, 0, "more than 2 nodes", twoNodes()}, GraphFormat::EdgeList},
    {{"CsvEmptyEnd", "source,target,w\na,,1\n", 2, 3, "empty field where a node label is needed"},
     GraphFormat::Csv},
    {{"UnnamedColumnThatIsNoRowIndex", ",source,target\n0,a,b\n5,b,c\n", 3, 1,
      "the first column has no name in the header row, like pandas' row index, but holds '5' "
      "where the index is 1"},
     GraphFormat::Csv},
    {{"CsvHeaderWithOneField", "source target\na b\n", 1, 0,
      "header row needs at least a source and a target column (read with ',' between fields)"},
     GraphFormat::Csv},
    {{"DictionaryKeyNotQuoted", "0 1 {weight: 4}\n", 1, 6,
      "expected a quoted key in the attribute dictionary"},
     GraphFormat::EdgeList},
    {{"DictionaryWithoutColon", "0 1 {'weight' 4}\n", 1, 15, "expected ':' after the key"},
     GraphFormat::EdgeList},
    {{"DictionaryUnterminated", "0 1 {'weight': 4\n", 1, 5, "unterminated attribute dictionary"},
     GraphFormat::EdgeList},
    {{"DictionaryKeyTwice", "0 1 {'w': 1, 'w': 2}\n", 1, 14, "key 'w' appears twice"},
     GraphFormat::EdgeList},
    {{"DictionaryTextAfterNumbers", "0 1 {'weight': 3}\n1 2 {'weight': 'heavy'}\n", 2, 16,
      "weight 'heavy' is not a number, but the key has one on line 1"},
     GraphFormat::EdgeList},
    {{"DictionaryMissingAfterTheFirst", "0 1 {'weight': 3}\n1 2 5\n", 2, 5,
      "expected an attribute dictionary such as {'weight': 1} as on line 1"},
     GraphFormat::EdgeList},
    {{"TextAfterTheDictionary", "0 1 {'weight': 3} x\n", 1, 0, "expected 2 or 3 columns"},
     GraphFormat::EdgeList},
    // Labels are interned after their block is split: the node limit crossed on line 2 must
    // still be reported before the broken line 3 of the same block.
    {{"NodeLimitBeforeALaterBrokenLine", "a b\na c\nx y z\n", 2, 0, "more than 2 nodes",
      twoNodes()},
     GraphFormat::EdgeList},
    {{"BrokenLineBeforeTheNodeLimit", "a b\nx y z\na c\n", 2, 0, "expected 2 fields", twoNodes()},
     GraphFormat::EdgeList},
};

INSTANTIATE_TEST_SUITE_P(Formats, EdgeListErrors, ::testing::ValuesIn(ERRORS),
                         [](const ::testing::TestParamInfo<EdgeListErrorCase>& info) {
                           return std::string(info.param.error.name);
                         });

// The size hint only sizes storage: a hint that is wrong either way gives the same graph, also
// when the first block is small and the estimate is taken from a few lines.
TEST(EdgeListReader, SizeHintChangesNothingButStorage) {
  // This line of 60 characters is no edge, while the edge lines have at most 10 with their
  // newline, so the start of the text is a poor sample of bytes per edge.
  std::string text = "# a comment line that is longer than the edge lines after it\n";
  for (int i = 0; i < 5000; ++i) {
    // The targets run through all 1009 labels in the first 1009 lines, so new nodes keep coming
    // well after the start. The pairs do not repeat, as 97 * 1009 is far more than 5000.
    text += std::to_string(i % 97) + " " + std::to_string((i * 31) % 1009) + " " +
            std::to_string(i % 7) + "\n";
  }
  ReadOptions options;
  // Far smaller than the text, which has about 44,000 characters, so the reader cannot take it all
  // in as one chunk.
  options.chunkSize = 4096;
  // The reference is read before any hint is set; the later reads reuse the same options, so the
  // hint is all that differs.
  const GraphData expected = readText(GraphFormat::EdgeList, text, options);
  // Without this check, edges lost in the same way by every read would go unnoticed, since the
  // graphs are compared only with each other.
  ASSERT_EQ(expected.edgeCount(), 5000u);
  // The hints are far too small, a tenth of the real size, exact and a hundred times too large.
  // The explicit type gives the list one element type.
  for (const std::uint64_t hint : {std::uint64_t{1}, std::uint64_t{text.size() / 10},
                                   std::uint64_t{text.size()}, std::uint64_t{text.size() * 100}}) {
    SCOPED_TRACE("size hint " + std::to_string(hint));
    options.sizeHint = hint;
    const GraphData graph = readText(GraphFormat::EdgeList, text, options);
    // Builds the expected value from the members of the reference graph, so labels, edges,
    // attributes, line numbers and text columns must all agree, including their order.
    expectGraph(graph, {expected.nodeLabels, expected.edges, expected.edgeAttributes,
                        expected.edgeLines, expected.textAttributes});
  }
}

}  // namespace
}  // namespace kestrin::io::test
