// Files, folders, plugins and labels as someone who means harm would hand them to a user. Each row
// is a way in that was open: a crash, a lost or forged answer, a file replaced that should not
// be, a plugin's failure taken for an answer. Rows are grouped by what they attack.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <csignal>
#include <cstring>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "CommandCase.h"
#include "Graphs.h"

namespace kestrin::test {
namespace {

namespace g = graphs;

std::string pluginCutShort(std::size_t length) {
  std::ifstream in(KESTRIN_PLUGIN_FILE, std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  return bytes.substr(0, length);
}

// `members` gzip members of 1 MiB of "a b" lines each (about 1 KiB apiece): read on as one file,
// as gzip -d does, they grow a thousandfold.
std::string gzipBomb(int members) {
  const std::string lines = [] {
    std::string text;
    for (int i = 0; i < (1 << 18); ++i) text += "a b\n";
    return text;
  }();
  z_stream stream{};
  deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);  // 16: gzip wrapping
  std::string member(deflateBound(&stream, lines.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(lines.data()));
  stream.avail_in = static_cast<uInt>(lines.size());
  stream.next_out = reinterpret_cast<Bytef*>(member.data());
  stream.avail_out = static_cast<uInt>(member.size());
  deflate(&stream, Z_FINISH);
  member.resize(stream.total_out);
  deflateEnd(&stream);
  std::string bomb;
  for (int i = 0; i < members; ++i) bomb += member;
  return bomb;
}

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      // --- plugin libraries and plugins that misbehave ---
      // An interrupted copy: dlopen died of SIGBUS on it, and with it every command.
      {"TruncatedPluginIsAWarningAndTheCutStillRuns",
       {"--plugins", "plugs", "mincut", "g.txt"},
       "",
       {{"g.txt", g::EDGE_LIST}, {"plugs/libcut.so", pluginCutShort(5000)}},
       0,
       "^weight 2$",
       "^kestrin: plugs/libcut\\.so: warning: truncated.*5000 bytes$"},
      // A selection of every edge was printed as "weight 7, edges 7, sides 0 0".
      {"SelectionThatIsNoCutIsNotCalledOne",
       {"--plugins", "{plugins}", "run", "Every Edge", "g.txt"},
       "",
       {{"g.txt", g::EDGE_LIST}},
       0,
       "^selection \\(not a cut: .+\\)\nedges 7\nsummed weight 7\nweights every edge weighs 1\n"
       "plugin Every Edge\na b 1\n",
       NOTHING,
       {},
       {},
       "^sides|^weight "},
      {"SelectionThatIsNoCutHasNoCutInJson",
       {"--plugins", "{plugins}", "run", "Every Edge", "g.txt", "--output", "json"},
       "",
       {{"g.txt", g::EDGE_LIST}},
       0,
       "^  \"cut\": null,\n  \"reason\": \"not a cut: .+\",\n  \"selection\": \\{\n"
       "    \"weight\": 7\\.0,\n    \"edge_count\": 7,",
       NOTHING},
      // throw 42 ended kestrin in std::terminate (SIGABRT) with "terminate called...".
      {"PluginThrowingAnIntIsExit70NamingIt",
       {"--plugins", "{plugins}", "run", "Thrower", "g.txt"},
       "",
       {{"g.txt", g::EDGE_LIST}},
       70,
       NOTHING,
       "^kestrin: 'Thrower' failed while it ran: it threw something that is not an exception$",
       {},
       {},
       "terminate"},
      {"PluginThrowingWhenCreatedIsExit70NamingIt",
       {"--plugins", "{plugins}", "run", "Thrower", "g.txt", "--param", "where=create"},
       "",
       {{"g.txt", g::EDGE_LIST}},
       70,
       NOTHING,
       "^kestrin: 'Thrower' failed when it was created: .*not an exception$"},
      // A std::exception was an "internal error" that did not say whose.
      {"PluginThrowingAnErrorInCheckIsExit70NamingIt",
       {"--plugins", "{plugins}", "run", "Thrower", "g.txt", "--param", "where=check", "--param",
        "throw=error"},
       "",
       {{"g.txt", g::EDGE_LIST}},
       70,
       NOTHING,
       "^kestrin: 'Thrower' failed while it checked the input: the thrower gave up at check$",
       {},
       {},
       "internal error"},
      {"PluginOutOfMemoryIsExit70NamingIt",
       {"--plugins", "{plugins}", "run", "Thrower", "g.txt", "--param", "throw=memory"},
       "",
       {{"g.txt", g::EDGE_LIST}},
       70,
       NOTHING,
       "^kestrin: 'Thrower' ran out of memory while it ran$"},

      // --- weights at the edge of what doubles hold ---
      // The lightest cut is {c}, 2^53 + 2; Minimum Cut, summing doubles, takes 2^53 + 1 + 1 + 1
      // for 2^53 and may choose the a-b edges instead, and the weight shown was then 2^53. Either
      // cut's exact weight is shown now: 2^53 + 2, or 2^53 + 3 rounded to even (2^53 + 4).
      {"LargeWeightsAreSummedExactly",
       {"mincut", "--plugin", "Minimum Cut", "w.txt", "--output", "json"},
       "",
       {{"w.txt", "a b 9007199254740992\na b 1\na b 1\na b 1\nb c 9007199254740994\n"}},
       0,
       "^  \"cut\": \\{\n    \"weight\": 9\\.00719925474099[46]e\\+15,",
       "^kestrin: w\\.txt: warning: .*2\\^53"},
      // A triangle of 1e308 weights: any cut weighs 2e308, which no double holds. It was answered
      // "weight inf" (text) or null (JSON) with exit 0.
      {"CutWeightBeyondDoublesIsAnError",
       {"mincut", "w.txt"},
       "",
       {{"w.txt", "a b 1e308\nb c 1e308\nc a 1e308\n"}},
       65,
       NOTHING,
       "^kestrin: w\\.txt: the selected edges weigh more than the largest number a double holds"},
      {"SelectionWeightBeyondDoublesIsAnError",
       {"--plugins", "{plugins}", "run", "Every Edge", "w.txt", "--param", "metric=weight"},
       "",
       {{"w.txt", "a b 1e308\nb c 1e308\n"}},
       65,
       NOTHING,
       "largest number a double holds"},
      // --- labels that write to the terminal or forge report lines ---
      // Raw ESC bytes went to the terminal as they were: a label could clear the screen or
      // recolour what followed.
      {"EscapeInAnEdgeListLabelIsEscaped",
       {"mincut", "e.txt"},
       "",
       {{"e.txt", "a\x1b[2J b 1\nb c 2\n"}},
       0,
       "^side \"a\\\\x1b\\[2J\"\n\"a\\\\x1b\\[2J\" b 1$",
       NOTHING,
       {},
       {},
       "\x1b"},
      {"CharacterReferenceInGmlIsEscaped",
       {"mincut", "e.gml", "--unweighted"},
       "",
       {{"e.gml",
         "graph [\n node [ id 1 label \"x&#27;]0;owned&#7;\" ]\n node [ id 2 label \"y\" ]\n"
         " edge [ source 1 target 2 ]\n]\n"}},
       0,
       "^\"x\\\\x1b\\]0;owned\\\\x07\" y 1$",
       NOTHING,
       {},
       {},
       "\x1b|\x07"},
      // U+009B is the one-character form of ESC [ on terminals that take C1 controls.
      {"C1ControlInGraphMLIsEscaped",
       {"mincut", "e.graphml"},
       "",
       {{"e.graphml",
         "<?xml version=\"1.0\"?>\n<graphml><graph edgedefault=\"undirected\">"
         "<node id=\"p\xc2\x9b"
         "31mq\"/><node id=\"r\"/><edge source=\"p\xc2\x9b"
         "31mq\" "
         "target=\"r\"/></graph></graphml>\n"}},
       0,
       "^\"p\\\\u009b31mq\" r 1$",
       NOTHING,
       {},
       {},
       "\xc2\x9b"},
      // A label with a newline printed a line of its own, here one that reads as the answer.
      {"NewlineInALabelCannotForgeALine",
       {"mincut", "e.gml", "--unweighted"},
       "",
       {{"e.gml",
         "graph [\n node [ id 1 label \"a\nweight 0\" ]\n node [ id 2 label \"b\" ]\n"
         " edge [ source 1 target 2 ]\n]\n"}},
       0,
       "^weight 1\n[\\s\\S]*^\"a\\\\nweight 0\" b 1$",
       NOTHING,
       {},
       {},
       "^weight 0"},
      // Spaces made "Youngstown, OH Springfield, IL 534": no way to tell where a label ends.
      {"LabelsWithSpacesAreQuoted",
       {"mincut", "s.csv"},
       "",
       {{"s.csv",
         "source,target,weight\n\"Youngstown, OH\",\"Springfield, IL\",534\n"
         "\"Springfield, IL\",Erie,600\n"}},
       0,
       "^side \"Youngstown, OH\"\n\"Youngstown, OH\" \"Springfield, IL\" 534$",
       NOTHING},
      // Messages quote the file too.
      {"EscapeInAMessageIsEscaped",
       {"mincut", "e.txt"},
       "",
       {{"e.txt", "a b 1\nb c \x1b[2J\n"}},
       65,
       NOTHING,
       "^kestrin: e\\.txt:2:5: .*\\\\x1b\\[2J",
       {},
       {},
       "\x1b"},

      // --- what XML would add to a GraphML file ---
      // The internal DTD's default supplied the missing source: an edge the file does not hold.
      {"DtdAttributeDefaultIsRefused",
       {"mincut", "d.graphml"},
       "",
       {{"d.graphml",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE graphml [\n<!ATTLIST edge source CDATA \"a\">\n]>\n"
         "<graphml><graph edgedefault=\"undirected\"><node id=\"a\"/><node id=\"b\"/>"
         "<edge target=\"b\"/></graph></graphml>\n"}},
       65,
       NOTHING,
       "^kestrin: d\\.graphml:3:29: the DTD declares the attribute 'source' of 'edge' with a "
       "default \\('a'\\); attribute defaults from a DTD are not read$"},

      // --- compressed files that expand without bound ---
      // 80 KiB that decompress to 80 MiB of "a b" lines (the bombs tried were 52 KB of bzip2 and
      // 157 KB of xz for 1-4 GiB): they ran out of memory after 11-13 s as an internal error (70).
      {"DecompressionBombIsRefusedNamingTheRatio",
       {"check", "bomb.txt.gz"},
       "",
       {{"bomb.txt.gz", gzipBomb(80)}},
       65,
       NOTHING,
       "^kestrin: bomb\\.txt\\.gz: decompresses to over [0-9.]+ MiB from its first [0-9]+ bytes, "
       "[0-9]+ times as many, past the bound of 64\\.0 MiB plus 100 times the bytes read \\(a "
       "likely decompression bomb\\); --max-expansion RATIO raises the bound, 0 lifts it$"},
      {"DecompressionBoundIsLiftedOnRequest",
       {"check", "bomb.txt.gz", "--max-expansion", "0"},
       "",
       {{"bomb.txt.gz", gzipBomb(80)}},
       0,
       "^edges +20971520$",
       NOTHING},

      // --- output paths that are not plain files ---
      // A symbolic link was replaced by a file while the file it named kept its stale content.
      {"SymlinkOutputReplacesTheFileItNames",
       {"mincut", "g.txt", "-o", "link.graphml"},
       "",
       {{"g.txt", g::EDGE_LIST}, {"data/real.graphml", "an older answer\n"}},
       0,
       "^weight 2$",
       NOTHING,
       {},
       {linkTo("link.graphml", "data/real.graphml"),
        matching("data/real.graphml", "^<\\?xml[\\s\\S]*</graphml>\\s*$")},
       "",
       {{Made::Kind::Symlink, "link.graphml", "data/real.graphml"}}},
      {"DanglingSymlinkOutputCreatesTheFileItNames",
       {"mincut", "g.txt", "-o", "link.gml"},
       "",
       {{"g.txt", g::EDGE_LIST}},
       0,
       "^weight 2$",
       NOTHING,
       {},
       {linkTo("link.gml", "new.gml"), matching("new.gml", "^graph \\[")},
       "",
       {{Made::Kind::Symlink, "link.gml", "new.gml"}}},
      // As root, -o /dev/null turned /dev/null into a regular file; a link to it shows the same.
      {"OutputToADeviceIsWrittenThrough",
       {"mincut", "g.txt", "-o", "sink.graphml"},
       "",
       {{"g.txt", g::EDGE_LIST}},
       0,
       "^weight 2$",
       NOTHING,
       {},
       {linkTo("sink.graphml", "/dev/null")},
       "",
       {{Made::Kind::Symlink, "sink.graphml", "/dev/null"}}},
      // A device that fails every write: the answer is shown and the exit code says why.
      {"OutputThatCannotBeWrittenStillShowsTheAnswer",
       {"mincut", "g.txt", "-o", "full.graphml"},
       "",
       {{"g.txt", g::EDGE_LIST}},
       74,
       "^weight 2$",
       "^kestrin: full\\.graphml: cannot write: No space left on device$",
       {},
       {linkTo("full.graphml", "/dev/full")},
       "",
       {{Made::Kind::Symlink, "full.graphml", "/dev/full"}}},
      // /dev/stdout was replaced by a file; here a link of the same kind in the folder.
      {"LinkToStandardOutputWritesThere",
       {"mincut", "g.txt", "-o", "out.graphml"},
       "",
       {{"g.txt", g::EDGE_LIST}},
       0,
       "^<\\?xml[\\s\\S]*</graphml>\\s*$",
       "^weight 2$",
       {},
       {linkTo("out.graphml", "/proc/self/fd/1")},
       "",
       {{Made::Kind::Symlink, "out.graphml", "/proc/self/fd/1"}}},
      {"DashIsStandardOutput",
       {"mincut", "g.txt", "-o", "-", "--output", "json"},
       "",
       {{"g.txt", g::EDGE_LIST}},
       0,
       "^<\\?xml[\\s\\S]*</graphml>\\s*$",
       std::string("^  \"plugin\": \"") + KESTRIN_DEFAULT_CUT_PLUGIN + "\",$",
       {},
       {absent("-")}},
      // A symbolic link to a folder was replaced by a file, with exit 0.
      {"LinkToAFolderIsRefused",
       {"mincut", "g.txt", "-o", "link.graphml"},
       "",
       {{"g.txt", g::EDGE_LIST}, {"folder/inside", "x"}},
       73,
       NOTHING,
       "^kestrin: link\\.graphml: cannot write over a folder: Is a directory$",
       {},
       {linkTo("link.graphml", "folder"), equal("folder/inside", "x")},
       "",
       {{Made::Kind::Symlink, "link.graphml", "folder"}}},
      // Exit 74 before; a name that ends in '/' asks for a folder.
      {"NameEndingInASlashIsRefused",
       {"mincut", "g.txt", "-o", "adir/"},
       "",
       {{"g.txt", g::EDGE_LIST}},
       73,
       NOTHING,
       "^kestrin: adir/: .*Is a directory$",
       {},
       {absent("adir")}},
      // The temporary's name was the target's plus 16 bytes: a valid name near the limit failed.
      {"NameAtTheLengthLimitIsWritten",
       {"mincut", "g.txt", "-o", std::string(247, 'n') + ".graphml"},
       "",
       {{"g.txt", g::EDGE_LIST}},
       0,
       "^weight 2$",
       NOTHING,
       {},
       {matching(std::string(247, 'n') + ".graphml", "</graphml>")}},
      // Two names of one file passed the same-name check, and one output was lost.
      {"OneFileNamedThroughALinkIsRefused",
       {"mincut", "g.txt", "-o", "cut.graphml", "--draw", "link.svg"},
       "",
       {{"g.txt", g::EDGE_LIST}},
       64,
       NOTHING,
       "^kestrin: link\\.svg: named by both -o and --draw$",
       {},
       {absent("cut.graphml"), linkTo("link.svg", "cut.graphml")},
       "",
       {{Made::Kind::Symlink, "link.svg", "cut.graphml"}}},
      {"StandardOutputNamedTwoWaysIsRefused",
       {"mincut", "g.txt", "-o", "-", "--draw", "out.svg"},
       "",
       {{"g.txt", g::EDGE_LIST}},
       64,
       NOTHING,
       "^kestrin: out\\.svg: named by both -o and --draw$",
       {},
       {},
       "",
       {{Made::Kind::Symlink, "out.svg", "/proc/self/fd/1"}}},
      // An output that cannot be made was found only after reading and computing everything.
      {"UncreatableOutputIsFoundBeforeReading",
       {"mincut", "bad.txt", "-o", "nowhere/cut.graphml"},
       "",
       {{"bad.txt", "a b 1\nthis line is not an edge\n"}},
       73,
       NOTHING,
       "^kestrin: nowhere/cut\\.graphml: .*No such file or directory$",
       {},
       {},
       "bad\\.txt"},
      // Graphviz wrote its own lines to stderr outside the kestrin: form.
      {"GraphvizMessagesAreInTheKestrinForm",
       {"mincut", "g.txt", "--draw", "cut.svg"},
       "",
       {{"g.txt", g::EDGE_LIST}, {"no-plugins/.keep", ""}},
       70,
       "^weight 2$",
       "^kestrin: cut\\.svg: graphviz: .*\\nkestrin: cut\\.svg: not drawn: ",
       {{"GVBINDIR", "no-plugins"}},
       {absent("cut.svg")},
       "^(Error|Warning): "},
  };
  return all;
}

class Security : public testing::TestWithParam<Case> {};

TEST_P(Security, AttackFails) {
  expectCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Kestrin, Security, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// A FIFO was replaced by a file, and its reader never got the data.
TEST(OutputToAFifo, ReachesItsReaderAndTheFifoStays) {
  ScratchFolder folder;
  folder.write("g.txt", g::EDGE_LIST);
  const fs::path fifo = folder / "pipe.graphml";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opened first and without blocking, so that kestrin's open for writing finds a reader; the
  // answer is small enough for the FIFO's buffer.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const std::vector<std::string> arguments = {"mincut", "g.txt", "-o", "pipe.graphml"};
  const Outcome outcome = runKestrin(folder, arguments);
  std::string received;
  char buffer[4096];
  for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
    received.append(buffer, static_cast<std::size_t>(n));
  ::close(reader);

  EXPECT_EQ(outcome.exitCode, 0) << describe(arguments, outcome);
  EXPECT_NE(received.find("</graphml>"), std::string::npos) << received;
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
  EXPECT_EQ(folder.temporaryLeftovers(), std::vector<std::string>());
}

// Ctrl-C or a kill while the plugin runs, with the output's temporary already made: the program
// ends by the signal (the shell shows 130 or 143), the old file is as it was and nothing is left.
TEST(Interrupted, RunLeavesTheOldOutputAndNoTemporary) {
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal));
    ScratchFolder folder;
    folder.write("g.txt", g::EDGE_LIST);
    folder.write("cut.graphml", "an older answer\n");
    Launch launch =
        kestrinLaunch(folder, {"--plugins", KESTRIN_TEST_PLUGINS, "run", "Slow Phases", "g.txt",
                               "-o", "cut.graphml", "--param", "milliseconds=250"});
    launch.signal = signal;
    launch.signalAfterMilliseconds = 700;
    const Outcome outcome = runProgram(launch);
    EXPECT_EQ(outcome.signal, signal) << describe(launch.arguments, outcome);
    EXPECT_EQ(folder.read("cut.graphml"), "an older answer\n");
    EXPECT_EQ(folder.temporaryLeftovers(), std::vector<std::string>());
  }
}

}  // namespace
}  // namespace kestrin::test
