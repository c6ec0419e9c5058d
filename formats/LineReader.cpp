#include <kestrin/io/LineReader.h>

#include <algorithm>
#include <cstring>

#include "TextCheck.h"

namespace kestrin::io {

LineReader::LineReader(std::istream& in, std::string fileName, const ReadOptions& options)
    : in_(in),
      fileName_(std::move(fileName)),
      maxLine_(std::max<std::size_t>(options.maxLineLength, 1)),
      chunk_(std::max<std::size_t>(options.chunkSize, 1)),
      // A line that may still be accepted plus its '\n' (and '\r'), and room for a chunk.
      capacity_(maxLine_ + 2 + chunk_),
      buffer_(new char[capacity_]) {}

bool LineReader::next(std::string_view& line) {
  char* data = buffer_.get();
  for (;;) {
    const auto* newline =
        static_cast<const char*>(std::memchr(data + scanned_, '\n', end_ - scanned_));
    std::size_t length;
    std::size_t resume;
    if (newline != nullptr) {
      length = static_cast<std::size_t>(newline - (data + begin_));
      resume = length + 1;
      endedWithNewline_ = true;
    } else {
      scanned_ = end_;
      // Two extra bytes: the '\r' and '\n' that may still follow a line of the largest length.
      if (end_ - begin_ > maxLine_ + 1) {
        lineNumber_ += 1;
        lineStart_ = data + begin_;
        throw errorAtLine("line longer than " + std::to_string(maxLine_) + " bytes");
      }
      if (!eof_) {
        refill();
        data = buffer_.get();
        continue;
      }
      if (begin_ == end_) return false;
      length = end_ - begin_;
      resume = length;
      endedWithNewline_ = false;
    }
    const char* start = data + begin_;
    begin_ += resume;
    scanned_ = begin_;
    lineNumber_ += 1;
    lineStart_ = start;
    if (length > 0 && start[length - 1] == '\r') --length;
    if (length > maxLine_)
      throw errorAtLine("line longer than " + std::to_string(maxLine_) + " bytes");
    if (lineNumber_ == 1 && length >= 3 && std::memcmp(start, "\xEF\xBB\xBF", 3) == 0) {
      start += 3;
      length -= 3;
      lineStart_ = start;  // columns count from after the mark, as editors show them
    }
    line = std::string_view(start, length);
    const std::size_t bad = findInvalidText(line);
    if (bad != std::string_view::npos) throw errorAt(start + bad, describeInvalidText(start[bad]));
    return true;
  }
}

void LineReader::refill() {
  char* data = buffer_.get();
  if (begin_ > 0) {
    std::memmove(data, data + begin_, end_ - begin_);
    end_ -= begin_;
    scanned_ -= begin_;
    begin_ = 0;
  }
  const std::size_t room = std::min(capacity_ - end_, chunk_);
  in_.read(data + end_, static_cast<std::streamsize>(room));
  const auto got = static_cast<std::size_t>(in_.gcount());
  if (in_.bad()) throw IoError(fileName_, "cannot read", 0);
  end_ += got;
  if (got < room) eof_ = true;
}

std::uint64_t LineReader::endLineNumber() const noexcept {
  if (lineNumber_ == 0) return 1;
  return endedWithNewline_ ? lineNumber_ + 1 : lineNumber_;
}

ParseError LineReader::errorAt(const char* at, std::string message) const {
  const auto column = static_cast<std::uint64_t>(at - lineStart_) + 1;
  return ParseError(fileName_, lineNumber_, column, std::move(message));
}

ParseError LineReader::errorAtLine(std::string message) const {
  return ParseError(fileName_, lineNumber_, 0, std::move(message));
}

ParseError LineReader::errorAtEnd(std::string message) const {
  return ParseError(fileName_, endLineNumber(), 0, std::move(message));
}

}  // namespace kestrin::io
