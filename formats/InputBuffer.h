#ifndef KESTRIN_FORMATS_INPUT_BUFFER_H
#define KESTRIN_FORMATS_INPUT_BUFFER_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrin::io {

// The bytes of an input, for the readers' std::istream: a file descriptor, or what a
// decompressor makes of another InputBuffer. It can show the first bytes before anything is
// read (to tell the compression and the format), and a large read (the readers ask for a chunk
// at a time) is produced straight into the reader's buffer rather than copied through this one.
//
// Failures are exceptions (IoError, ParseError for corrupt compressed data): an istream over it
// must have badbit in its exceptions() mask, or they would turn into a mere failed read.
class InputBuffer : public std::streambuf {
 public:
  explicit InputBuffer(std::string name, std::size_t capacity = std::size_t{1} << 16);
  ~InputBuffer() override = default;
  InputBuffer(const InputBuffer&) = delete;
  InputBuffer& operator=(const InputBuffer&) = delete;

  // Up to `count` (at most the capacity) bytes ahead without consuming them; fewer only at the
  // end of the input.
  std::string_view peek(std::size_t count);

  // What messages call the input.
  const std::string& name() const noexcept { return name_; }

  // What the user should hear of although the input was read (GraphData::notes' form), once
  // the input has been read to its end.
  const std::vector<std::string>& notes() const noexcept { return notes_; }

 protected:
  void addNote(std::string note) { notes_.push_back(std::move(note)); }

  // Writes up to `room` (> 0) bytes of the input at `to` and answers how many: 0 only at its
  // end. Throws on failure.
  virtual std::size_t produce(char* to, std::size_t room) = 0;

  int_type underflow() override;
  std::streamsize xsgetn(char* to, std::streamsize count) override;

 private:
  std::string name_;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  bool ended_ = false;
  std::vector<std::string> notes_;
};

// A file descriptor's bytes; the descriptor is closed at the end when owned.
class FileInput final : public InputBuffer {
 public:
  FileInput(int fd, bool owned, std::string name)
      : InputBuffer(std::move(name)), fd_(fd), owned_(owned) {}
  ~FileInput() override;

 protected:
  std::size_t produce(char* to, std::size_t room) override;

 private:
  int fd_;
  bool owned_;
};

enum class Compression { None, Gzip, Bzip2, Xz };

// The compression that the first bytes of an input announce (gzip, bzip2 and xz magic numbers).
Compression compressionOf(std::string_view firstBytes) noexcept;

// The suffix that names a compression: ".gz", ".bz2" or ".xz".
const char* compressionSuffix(Compression compression) noexcept;

// How far decompressed data may grow: to `allowance` bytes plus `ratio` times the compressed
// bytes read so far. Against the bytes read rather than the whole file, so that a bomb (a few
// kilobytes that expand a thousandfold or more) is stopped near the allowance whatever its
// size, and a pipe, whose size is not known, is bounded alike. ratio 0: no bound.
struct ExpansionBound {
  std::uint64_t ratio = 0;
  std::uint64_t allowance = 0;
};

// An InputBuffer that decompresses `source` as it is read: streaming, so memory stays fixed
// whatever the sizes; concatenated streams (as pigz, pbzip2 and xz write them) are read on.
// Corrupt, truncated or trailing data is a ParseError naming the input; data that grows past
// `bound` an ExpansionError.
std::unique_ptr<InputBuffer> decompressing(Compression compression, InputBuffer& source,
                                           ExpansionBound bound = {});

}  // namespace kestrin::io

#endif
