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

  static constexpr std::size_t PADDING = 64;

  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line without its "\n" or "\r\n" (and without a leading UTF-8 byte order mark on
  // the first line). The view is valid until the next call. False at the end of the input.
  // The PADDING bytes after the view's end may be read (not used: they hold anything), so
  // that a scanner can load whole words without checking the line's end first.
  bool next(std::string_view& line);

  // Block-wise reading, for readers that keep views of many lines at once: nextBlock() makes
  // the next run of whole lines current (false at the end of the input), and nextInBlock()
  // hands them out one at a time, checked as next() checks them (false when the block is
  // done). Their views stay valid until the next nextBlock() call. next() is the two together.
  bool nextBlock();
  bool nextInBlock(std::string_view& line);

  // Line number (1-based) of the line last returned; 0 before the first.
  std::uint64_t lineNumber() const noexcept { return lineNumber_; }

  // Where the input ended, for "unexpected end of file" messages: the line after the last
  // complete line, or the last line when it had no final newline.
  std::uint64_t endLineNumber() const noexcept;

  const std::string& fileName() const noexcept { return fileName_; }

  // Bytes of the input before the next unreturned line.
  std::uint64_t offset() const noexcept { return dropped_ + begin_; }

  // A line number as GraphData::edgeLines keeps it (saturated to 32 bits).
  static std::uint32_t clampLine(std::uint64_t line) noexcept {
    return line > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(line);
  }

  // An error at `at`, which points into the line last returned (or just past its end).
  ParseError errorAt(const char* at, std::string message) const;
  // An error about the line last returned as a whole.
  ParseError errorAtLine(std::string message) const;
  // An error about an earlier line as a whole, for readers that finish lines after reading on.
  ParseError errorAtLine(std::uint64_t line, std::string message) const;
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
  std::size_t begin_ = 0;          // start of the unreturned data
  std::size_t blockEnd_ = 0;       // end of the current block's lines, at most end_
  std::size_t scanned_ = 0;        // no '\n' in [max(begin_, blockEnd_), scanned_)
  std::size_t end_ = 0;            // end of the data read so far
  std::uint64_t dropped_ = 0;      // bytes moved out of the buffer
  const char* badText_ = nullptr;  // the first byte in the block that is not text
  bool eof_ = false;
  bool endedWithNewline_ = true;
  std::uint64_t lineNumber_ = 0;
  const char* lineStart_ = nullptr;
};

}  // namespace kestrin::io

#endif
