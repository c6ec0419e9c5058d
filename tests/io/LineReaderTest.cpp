/*
 * Checks how LineReader cuts a stream into lines, numbers them and refuses bad ones, with chunk
 * sizes small enough that lines and multibyte characters straddle the refills. The same texts are
 * read twice, once line by line through next() and once through nextBlock() with nextInBlock()
 * inside it, and both ways must give the same lines and the same end line. A second set of texts
 * must end in a ParseError at a given line and column.
 */
#include <kestrin/io/LineReader.h>

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "IoTestSupport.h"

namespace kestrin::io::test {
namespace {

struct LinesCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
  std::uint64_t endLine;
};

void PrintTo(const LinesCase& c, std::ostream* out) {
  *out << c.name;
}

class LineReaderLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(LineReaderLines, SplitsTheSameWhateverTheChunkSize) {
  for (std::size_t chunk = 1; chunk <= 9; ++chunk) {
    SCOPED_TRACE("chunk size " + std::to_string(chunk));
    std::istringstream in(GetParam().text);
    ReadOptions options;
    options.chunkSize = chunk;
    // The longest lines in LINES are exactly 8 bytes, one of them followed by "\r\n", so the line
    // ending must not count towards the limit.
    options.maxLineLength = 8;
    LineReader reader(in, "test", options);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.next(line)) {
      // Copied, so that the comparison below does not depend on how long the view stays valid.
      lines.emplace_back(line);
      EXPECT_EQ(reader.lineNumber(), lines.size());
    }
    EXPECT_EQ(lines, GetParam().lines);
    EXPECT_EQ(reader.endLineNumber(), GetParam().endLine);
  }
}

const LinesCase LINES[] = {
    {"Empty", "", {}, 1},
    {"FinalNewline", "ab\ncd\n", {"ab", "cd"}, 3},
    {"NoFinalNewline", "ab\r\ncd\n\nlast", {"ab", "cd", "", "last"}, 4},
    {"LinesOfTheLargestLength", "12345678\r\n87654321", {"12345678", "87654321"}, 2},
    {"OnlyFirstByteOrderMarkIsDropped",
     "\xEF\xBB\xBFx\n\xEF\xBB\xBFy\n",
     {"x", "\xEF\xBB\xBFy"},
     3},
    {"LoneCarriageReturnKept", "a\rb\n", {"a\rb"}, 2},
};

// Covers each TEST_P of this fixture, so the block test below runs on LINES too.
INSTANTIATE_TEST_SUITE_P(Lines, LineReaderLines, ::testing::ValuesIn(LINES), nameOf<LinesCase>);

// Readers that intern a block's labels after splitting it keep views of all its lines: every
// view must still show its line when the block is done, and the blocks must add up to the lines
// that next() gives.
TEST_P(LineReaderLines, BlockLinesStayValidUntilTheNextBlock) {
  for (std::size_t chunk = 1; chunk <= 9; ++chunk) {
    SCOPED_TRACE("chunk size " + std::to_string(chunk));
    std::istringstream in(GetParam().text);
    ReadOptions options;
    options.chunkSize = chunk;
    options.maxLineLength = 8;
    LineReader reader(in, "test", options);
    std::vector<std::string> lines;
    while (reader.nextBlock()) {
      std::vector<std::string_view> views;
      std::vector<std::string> copies;
      std::string_view line;
      while (reader.nextInBlock(line)) {
        views.push_back(line);
        // Copied at once, while the view is fresh. If a later line of the block moved or overwrote
        // the buffer, the view would no longer match its copy in the check after the loop.
        copies.emplace_back(line);
        // Here lines holds finished blocks only, so the current block's views are added to get the
        // count.
        EXPECT_EQ(reader.lineNumber(), lines.size() + views.size());
      }
      ASSERT_EQ(std::vector<std::string>(views.begin(), views.end()), copies);
      lines.insert(lines.end(), copies.begin(), copies.end());
    }
    EXPECT_EQ(lines, GetParam().lines);
    EXPECT_EQ(reader.endLineNumber(), GetParam().endLine);
  }
}

class LineReaderRefuses : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(LineReaderRefuses, LinesThatAreTooLongOrNotText) {
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{4}, std::size_t{4096}}) {
    SCOPED_TRACE("chunk size " + std::to_string(chunk));
    std::istringstream in(GetParam().text);
    ReadOptions options = GetParam().options;
    options.chunkSize = chunk;
    LineReader reader(in, "test", options);
    const ParseError error = parseErrorOf([&] {
      std::string_view line;
      // Good lines before the bad one are read and dropped. Reaching the end without an exception
      // makes parseErrorOf report a failure.
      while (reader.next(line)) {
      }
    });
    EXPECT_EQ(error.line(), GetParam().line) << error.what();
    EXPECT_EQ(error.column(), GetParam().column) << error.what();
    EXPECT_NE(error.message().find(GetParam().message), std::string::npos) << error.what();
  }
}

ReadOptions maxLine(std::size_t length) {
  ReadOptions options;
  options.maxLineLength = length;
  return options;
}

// Columns count bytes from 1, not characters: in NulAfterValidMultibyte a 3-byte and a 4-byte
// character, a space and an x take 9 bytes, so the nul is at column 10. A broken sequence is
// reported at its first byte, as in CutOffSequenceAtEnd, where it starts after "abc" at column 4.
// Texts with a nul byte need an explicit length, since a string built from the bare literal would
// stop there.
const ErrorCase REFUSED[] = {
    {"LineTooLong", "abcd\nabcde\n", 2, 0, "line longer than 4 bytes", maxLine(4)},
    {"LastLineTooLong", "abcd\nabcdefghij", 2, 0, "line longer than 4 bytes", maxLine(4)},
    {"CarriageReturnDoesNotHideLength", "abcde\r\n", 1, 0, "line longer than 4 bytes", maxLine(4)},
    {"NulByte", std::string("ok\na\0b\n", 7), 2, 2, "nul byte"},
    {"BadContinuationByte", "ok\n\xC3\x28\n", 2, 1, "invalid utf-8"},
    {"Surrogate", "\xED\xA0\x80", 1, 1, "invalid utf-8"},
    {"BeyondUnicode", "\xF4\x90\x80\x80", 1, 1, "invalid utf-8"},
    {"LoneContinuationByte", "ab\x80", 1, 3, "invalid utf-8"},
    {"CutOffSequenceAtEnd", "abc\xF0\x9F\x98", 1, 4, "invalid utf-8"},
    {"BadByteAfterLongAsciiRun", "abcdefghijklmnop\xFF", 1, 17, "invalid utf-8"},
    {"NulAfterValidMultibyte", std::string("\xE2\x82\xAC\xF0\x9F\x98\x80 x\0", 10), 1, 10,
     "nul byte"},
};

INSTANTIATE_TEST_SUITE_P(Refused, LineReaderRefuses, ::testing::ValuesIn(REFUSED),
                         nameOf<ErrorCase>);

}  // namespace
}  // namespace kestrin::io::test
