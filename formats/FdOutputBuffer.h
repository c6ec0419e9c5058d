#ifndef KESTRIN_FORMATS_FD_OUTPUT_BUFFER_H
#define KESTRIN_FORMATS_FD_OUTPUT_BUFFER_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <streambuf>

namespace kestrin::io {

// A stream buffer that writes to a file descriptor it does not own, and remembers the errno
// of the first write that failed so the caller can report it.
class FdOutputBuffer : public std::streambuf {
 public:
  explicit FdOutputBuffer(int fd);

  // errno of the first failed write; 0 while all went well.
  int error() const noexcept { return error_; }
  // Bytes written to the descriptor so far; safe to read from another thread (for progress).
  std::uint64_t written() const noexcept { return written_.load(std::memory_order_relaxed); }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* data, std::streamsize count) override;
  int sync() override;

 private:
  bool writeAll(const char* data, std::size_t count) noexcept;
  bool flushBuffer() noexcept;

  static constexpr std::size_t SIZE = std::size_t{1} << 16;
  int fd_;
  int error_ = 0;
  std::atomic<std::uint64_t> written_{0};
  char buffer_[SIZE];
};

}  // namespace kestrin::io

#endif
