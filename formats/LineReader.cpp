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
      // Zeroed, padding included, so that reads past a line's end see defined bytes.
      buffer_(new char[capacity_ + PADDING]()) {}

bool LineReader::next(std::string_view& line) {
  for (;;) {
    if (nextInBlock(line)) return true;
    if (!nextBlock()) return false;
  }
}

bool LineReader::nextBlock() {
  for (;;) {
    char* data = buffer_.get();
    // [begin_, scanned_) is known to hold no '\n', so a short refill does not rescan it.
    const std::size_t from = std::max(begin_, scanned_);
    const auto* newline = static_cast<const char*>(memrchr(data + from, '\n', end_ - from));
    scanned_ = end_;
    if (newline != nullptr) {
      blockEnd_ = static_cast<std::size_t>(newline - data) + 1;
    } else {
      // Two extra bytes: the '\r' and '\n' that may still follow a line of the largest length.
      if (end_ - begin_ > maxLine_ + 1) {
        lineNumber_ += 1;
        lineStart_ = data + begin_;
        throw errorAtLine("line longer than " + std::to_string(maxLine_) + " bytes");
      }
      if (!eof_) {
        refill();
        continue;
      }
      if (begin_ == end_) return false;
      blockEnd_ = end_;
    }
    // One check for the whole block; nextInBlock() reports the first bad byte with its line.
    const std::string_view block(data + begin_, blockEnd_ - begin_);
    const std::size_t bad = findInvalidText(block);
    badText_ = bad == std::string_view::npos ? nullptr : block.data() + bad;
    return true;
  }
}

bool LineReader::nextInBlock(std::string_view& line) {
  if (begin_ == blockEnd_) return false;
  const char* start = buffer_.get() + begin_;
  const auto* newline = static_cast<const char*>(std::memchr(start, '\n', blockEnd_ - begin_));
  std::size_t length;
  if (newline != nullptr) {
    length = static_cast<std::size_t>(newline - start);
    begin_ += length + 1;
    endedWithNewline_ = true;
  } else {  // the last line of the input, without a final newline
    length = blockEnd_ - begin_;
    begin_ = blockEnd_;
    endedWithNewline_ = false;
  }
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
  // Lines are handed out in order, so the first line that reaches the bad byte holds it.
  if (badText_ != nullptr && badText_ < start + length) {
    throw errorAt(badText_, describeInvalidText(*badText_));
  }
  line = std::string_view(start, length);
  return true;
}

void LineReader::refill() {
  char* data = buffer_.get();
  if (begin_ > 0) {
    std::memmove(data, data + begin_, end_ - begin_);
    dropped_ += begin_;
    end_ -= begin_;
    scanned_ -= std::min(scanned_, begin_);
    begin_ = 0;
  }
  blockEnd_ = 0;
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

ParseError LineReader::errorAtLine(std::uint64_t line, std::string message) const {
  return ParseError(fileName_, line, 0, std::move(message));
}

ParseError LineReader::errorAtEnd(std::string message) const {
  return ParseError(fileName_, endLineNumber(), 0, std::move(message));
}

}  // namespace kestrin::io
