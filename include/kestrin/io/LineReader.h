#ifndef KESTRIN_IO_LINE_READER_H
#define KESTRIN_IO_LINE_READER_H

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

#include <kestrin/io/Errors.h>
#include <kestrin/io/ReadOptions.h>

namespace kestrin::io {

// Hands out the lines of a stream one at a time, reading it in chunks: memory stays at about
// maxLineLength + chunkSize whatever the size of the input. Every line is checked to be text
// (valid UTF-8 without NUL bytes) and to fit in maxLineLength, so the format readers built on
// it never see binary junk or unbounded lines.
class LineReader {
 public:
  LineReader(std::istream& in, std::string fileName, const ReadOptions& options);

  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line without its "\n" or "\r\n" (and without a leading UTF-8 byte order mark on
  // the first line). The view is valid until the next call. False at the end of the input.
  bool next(std::string_view& line);

  // Line number (1-based) of the line last returned; 0 before the first.
  std::uint64_t lineNumber() const noexcept { return lineNumber_; }

  // Where the input ended, for "unexpected end of file" messages: the line after the last
  // complete line, or the last line when it had no final newline.
  std::uint64_t endLineNumber() const noexcept;

  const std::string& fileName() const noexcept { return fileName_; }

  // A line number as GraphData::edgeLines keeps it (saturated to 32 bits).
  static std::uint32_t clampLine(std::uint64_t line) noexcept {
    return line > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(line);
  }

  // An error at `at`, which points into the line last returned (or just past its end).
  ParseError errorAt(const char* at, std::string message) const;
  // An error about the line last returned as a whole.
  ParseError errorAtLine(std::string message) const;
  // An error about the end of the input.
  ParseError errorAtEnd(std::string message) const;

 private:
  void refill();

  std::istream& in_;
  std::string fileName_;
  std::size_t maxLine_;
  std::size_t chunk_;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;    // start of the unreturned data
  std::size_t scanned_ = 0;  // no '\n' in [begin_, scanned_)
  std::size_t end_ = 0;      // end of the data read so far
  bool eof_ = false;
  bool endedWithNewline_ = true;
  std::uint64_t lineNumber_ = 0;
  const char* lineStart_ = nullptr;
};

}  // namespace kestrin::io

#endif
