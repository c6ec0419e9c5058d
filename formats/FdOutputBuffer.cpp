/*
 * Collects small writes in a fixed buffer and passes them to the descriptor when it fills or is
 * synced. The first failure stays in error_, and every later write is then refused without
 * touching the descriptor.
 */
#include "FdOutputBuffer.h"

#include <unistd.h>

#include <cerrno>

namespace kestrin::io {

FdOutputBuffer::FdOutputBuffer(int fd) : fd_(fd) {
  setp(buffer_, buffer_ + SIZE);
}

bool FdOutputBuffer::writeAll(const char* data, std::size_t count) noexcept {
  if (error_ != 0) return false;
  while (count > 0) {
    const ssize_t written = ::write(fd_, data, count);
    if (written < 0) {
      // A signal interrupted the call before any byte was written, so it is retried.
      if (errno == EINTR) continue;
      error_ = errno;
      return false;
    }
    // write may accept fewer bytes than asked; the loop continues with the rest.
    data += written;
    count -= static_cast<std::size_t>(written);
    written_.fetch_add(static_cast<std::uint64_t>(written), std::memory_order_relaxed);
  }
  return true;
}

bool FdOutputBuffer::flushBuffer() noexcept {
  const auto pending = static_cast<std::size_t>(pptr() - pbase());
  // Resetting only moves pointers, so the pending bytes are still there for writeAll.
  setp(buffer_, buffer_ + SIZE);
  return writeAll(buffer_, pending);
}

FdOutputBuffer::int_type FdOutputBuffer::overflow(int_type c) {
  if (!flushBuffer()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize FdOutputBuffer::xsputn(const char* data, std::streamsize count) {
  const auto n = static_cast<std::size_t>(count);
  if (n <= static_cast<std::size_t>(epptr() - pptr())) {
    traits_type::copy(pptr(), data, n);
    pbump(static_cast<int>(n));
    return count;
  }
  // Large writes go straight through instead of being copied piecewise.
  if (!flushBuffer() || !writeAll(data, n)) return 0;
  return count;
}

int FdOutputBuffer::sync() {
  return flushBuffer() ? 0 : -1;
}

}  // namespace kestrin::io
