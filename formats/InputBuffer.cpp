#include "InputBuffer.h"

#include <bzlib.h>
#include <lzma.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include <kestrin/io/Errors.h>

namespace kestrin::io {

InputBuffer::InputBuffer(std::string name, std::size_t capacity)
    : name_(std::move(name)), capacity_(capacity), buffer_(new char[capacity]) {
  // The get area starts out empty, so the first read has to go through produce().
  setg(buffer_.get(), buffer_.get(), buffer_.get());
}

// The view points into buffer_, so it holds only until a later read or peek refills the buffer.
std::string_view InputBuffer::peek(std::size_t count) {
  count = std::min(count, capacity_);
  if (static_cast<std::size_t>(egptr() - gptr()) < count && !ended_) {
    char* data = buffer_.get();
    std::size_t have = static_cast<std::size_t>(egptr() - gptr());
    // Unread bytes move to the front to make room behind them: with 3 left of a 65536-byte buffer,
    // produce() may then add up to 65533. The two ranges can overlap, hence memmove.
    std::memmove(data, gptr(), have);
    // produce() may return less than asked, as a pipe does, so one call is not enough to tell that
    // the input is short.
    while (have < count) {
      const std::size_t got = produce(data + have, capacity_ - have);
      if (got == 0) {
        ended_ = true;
        break;
      }
      have += got;
    }
    setg(data, data, data + have);
  }
  return std::string_view(gptr(), std::min(count, static_cast<std::size_t>(egptr() - gptr())));
}

InputBuffer::int_type InputBuffer::underflow() {
  // Bytes left by peek() are answered first; refilling here would overwrite them.
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (ended_) return traits_type::eof();
  const std::size_t got = produce(buffer_.get(), capacity_);
  setg(buffer_.get(), buffer_.get(), buffer_.get() + got);
  if (got == 0) {
    ended_ = true;
    return traits_type::eof();
  }
  return traits_type::to_int_type(*gptr());
}

// istream::read asks once and takes a short count for the end of the input, so this fills the
// whole request unless the input ends.
std::streamsize InputBuffer::xsgetn(char* to, std::streamsize count) {
  std::streamsize done = 0;
  while (done < count) {
    // Buffered bytes go out before anything new is produced, which keeps the order after a peek().
    // Example with a capacity of 65536: a read of 100000 with 10 bytes buffered copies those 10,
    // then asks produce() for 99990 directly; if that gives 65536, the remaining 34454 are below
    // the capacity and go through the buffer.
    const std::streamsize buffered = egptr() - gptr();
    if (buffered > 0) {
      const std::streamsize taken = std::min(buffered, count - done);
      std::memcpy(to + done, gptr(), static_cast<std::size_t>(taken));
      gbump(static_cast<int>(taken));
      done += taken;
      continue;
    }
    if (ended_) break;
    const auto wanted = static_cast<std::size_t>(count - done);
    if (wanted >= capacity_) {  // straight into the caller's buffer
      const std::size_t got = produce(to + done, wanted);
      if (got == 0) {
        ended_ = true;
        break;
      }
      done += static_cast<std::streamsize>(got);
    } else if (underflow() == traits_type::eof()) {
      break;
    }
  }
  return done;
}

FileInput::~FileInput() {
  if (owned_) ::close(fd_);
}

std::size_t FileInput::produce(char* to, std::size_t room) {
  for (;;) {
    // POSIX leaves reads above SSIZE_MAX to the implementation, so larger requests are cut; a
    // short count is fine because the callers loop.
    const ssize_t got = ::read(fd_, to, std::min<std::size_t>(room, SSIZE_MAX));
    if (got >= 0) return static_cast<std::size_t>(got);
    // A signal that arrives before any byte was read is no failure, so the read is repeated.
    if (errno != EINTR) throw IoError(name(), "cannot read", errno);
  }
}

// The bzip2 test needs 10 bytes, so a shorter view of such a stream answers None. Its longer
// pattern keeps a text that merely begins with "BZh" from being taken for compressed data.
Compression compressionOf(std::string_view first) noexcept {
  const auto starts = [&](std::string_view magic) {
    return first.size() >= magic.size() && first.substr(0, magic.size()) == magic;
  };
  if (starts("\x1f\x8b")) return Compression::Gzip;
  // The literal is split because "\xfd7" would be read as one hex escape, and the length is given
  // because the magic ends in a NUL byte.
  if (starts(std::string_view("\xfd"
                              "7zXZ\0",
                              6)))
    return Compression::Xz;
  // "BZh", the block size '1'..'9', then the magic of a first block or of an empty stream's end.
  if (first.size() >= 10 && starts("BZh") && first[3] >= '1' && first[3] <= '9' &&
      (first.substr(4, 6) == "1AY&SY" || first.substr(4, 6) == "\x17\x72\x45\x38\x50\x90")) {
    return Compression::Bzip2;
  }
  return Compression::None;
}

const char* compressionSuffix(Compression compression) noexcept {
  switch (compression) {
    case Compression::Gzip:
      return ".gz";
    case Compression::Bzip2:
      return ".bz2";
    case Compression::Xz:
      return ".xz";
    case Compression::None:
      break;
  }
  return "";
}

namespace {

// Equal to the default InputBuffer capacity, so a refill from a source with nothing buffered takes
// the direct path in xsgetn() and skips a copy.
constexpr std::size_t COMPRESSED_CHUNK = std::size_t{1} << 16;

// "69.0 MiB", rounded down.
std::string mebibytes(std::uint64_t bytes) {
  const std::uint64_t tenths = (bytes >> 20) * 10 + ((bytes & 0xFFFFF) * 10 >> 20);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MiB";
}

// A decompressor's input side: chunks of the compressed source, and the count of what became of
// them against the bound.
class CompressedSource {
 public:
  CompressedSource(InputBuffer& source, ExpansionBound bound)
      : source_(source), chunk_(new char[COMPRESSED_CHUNK]), bound_(bound) {}

  // Counts `count` more decompressed bytes; throws ExpansionError past the bound.
  void produced(std::size_t count) {
    produced_ += count;
    if (bound_.ratio == 0) return;
    const std::uint64_t read = std::max<std::uint64_t>(read_, 1);
    const std::uint64_t allowed = read > (UINT64_MAX - bound_.allowance) / bound_.ratio
                                      ? UINT64_MAX
                                      : bound_.allowance + bound_.ratio * read;
    if (produced_ <= allowed) return;
    throw ExpansionError(source_.name(), 0, 0,
                         "decompresses to over " + mebibytes(produced_) + " from its first " +
                             std::to_string(read_) + " bytes, " + std::to_string(produced_ / read) +
                             " times as many, past the bound of " + mebibytes(bound_.allowance) +
                             " plus " + std::to_string(bound_.ratio) +
                             " times the bytes read (a likely decompression bomb)");
  }

  // More compressed bytes when all before were used; false at the source's end.
  bool refill(const char*& next, std::size_t& available) {
    if (available > 0) return true;
    if (ended_) return false;
    const auto got = static_cast<std::size_t>(
        source_.sgetn(chunk_.get(), static_cast<std::streamsize>(COMPRESSED_CHUNK)));
    if (got == 0) ended_ = true;
    read_ += got;
    next = chunk_.get();
    available = got;
    return got > 0;
  }
  bool ended() const noexcept { return ended_; }

  // What follows the end of one compressed stream, once zero bytes (padding) are skipped: the
  // end of the input, another stream (its first bytes, as far as they are at hand, are `magic`)
  // or something else. The zeros skipped are added to `zeros`.
  enum class After { End, Stream, Other };
  After afterStream(const char*& next, std::size_t& available, std::string_view magic,
                    std::uint64_t& zeros) {
    for (;;) {
      if (!refill(next, available)) return After::End;
      while (available > 0 && *next == 0) {
        ++next;
        --available;
        ++zeros;
      }
      if (available == 0) continue;
      const std::size_t compared = std::min(available, magic.size());
      return std::string_view(next, compared) == magic.substr(0, compared) ? After::Stream
                                                                           : After::Other;
    }
  }

  // The offset in the compressed input of the next byte, when `available` are still unused.
  std::uint64_t offset(std::size_t available) const noexcept { return read_ - available; }

 private:
  InputBuffer& source_;
  std::unique_ptr<char[]> chunk_;
  bool ended_ = false;
  ExpansionBound bound_;
  std::uint64_t read_ = 0;
  std::uint64_t produced_ = 0;
};

ParseError corrupt(const std::string& name, const char* format, const std::string& reason) {
  return ParseError(name, 0, 0, std::string(format) + " data is corrupt (" + reason + ")");
}

ParseError cutShort(const std::string& name, const char* format) {
  return ParseError(name, 0, 0, std::string(format) + " data ends early (the file is cut short)");
}

ParseError followedByOther(const std::string& name, const char* format, std::uint64_t offset) {
  return ParseError(name, 0, 0,
                    std::string("what follows the ") + format + " data, from byte " +
                        std::to_string(offset) + " on, is not " + format + " (trailing garbage)");
}

std::string zerosIgnored(std::uint64_t zeros, const char* format) {
  return std::to_string(zeros) + (zeros == 1 ? " zero byte" : " zero bytes") + " after the " +
         format + " data ignored (padding, as " + format + " -d takes it)";
}

class GzipInput final : public InputBuffer {
 public:
  GzipInput(InputBuffer& source, ExpansionBound bound)
      : InputBuffer(source.name()), source_(source, bound) {
    // 15 + 32: a window of up to 32 KiB, gzip or zlib header detected.
    if (inflateInit2(&stream_, 15 + 32) != Z_OK) throw Error(name() + ": cannot start gzip");
  }
  ~GzipInput() override { inflateEnd(&stream_); }

 protected:
  std::size_t produce(char* to, std::size_t room) override {
    stream_.next_out = reinterpret_cast<Bytef*>(to);
    stream_.avail_out = static_cast<uInt>(std::min<std::size_t>(room, UINT_MAX));
    const uInt asked = stream_.avail_out;
    while (stream_.avail_out > 0) {
      const char* next = reinterpret_cast<const char*>(stream_.next_in);
      std::size_t available = stream_.avail_in;
      const bool more = source_.refill(next, available);
      stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(next));
      stream_.avail_in = static_cast<uInt>(available);
      if (memberEnded_) {
        if (finished_) break;
        // Another member, the end, or tar-style zero padding, which gzip -d takes with a warning.
        const auto after = source_.afterStream(next, available, "\x1f\x8b", zeros_);
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(next));
        stream_.avail_in = static_cast<uInt>(available);
        if (after == CompressedSource::After::End) {
          finished_ = true;
          if (zeros_ > 0) addNote(zerosIgnored(zeros_, "gzip"));
          break;
        }
        if (after == CompressedSource::After::Other)
          throw followedByOther(name(), "gzip", source_.offset(available));
        inflateReset(&stream_);
        memberEnded_ = false;
        continue;
      }
      if (!more) throw cutShort(name(), "gzip");
      const int result = inflate(&stream_, Z_NO_FLUSH);
      if (result == Z_STREAM_END) {
        memberEnded_ = true;
      } else if (result != Z_OK && result != Z_BUF_ERROR) {
        throw corrupt(name(), "gzip", stream_.msg != nullptr ? stream_.msg : "unknown error");
      }
    }
    source_.produced(asked - stream_.avail_out);
    return asked - stream_.avail_out;
  }

 private:
  CompressedSource source_;
  z_stream stream_{};
  bool memberEnded_ = false;
  bool finished_ = false;
  std::uint64_t zeros_ = 0;
};

class Bzip2Input final : public InputBuffer {
 public:
  Bzip2Input(InputBuffer& source, ExpansionBound bound)
      : InputBuffer(source.name()), source_(source, bound) {
    start();
  }
  ~Bzip2Input() override {
    if (started_) BZ2_bzDecompressEnd(&stream_);
  }

 protected:
  std::size_t produce(char* to, std::size_t room) override {
    stream_.next_out = to;
    stream_.avail_out = static_cast<unsigned>(std::min<std::size_t>(room, UINT_MAX));
    const unsigned asked = stream_.avail_out;
    while (stream_.avail_out > 0) {
      const char* next = stream_.next_in;
      std::size_t available = stream_.avail_in;
      const bool more = source_.refill(next, available);
      stream_.next_in = const_cast<char*>(next);
      stream_.avail_in = static_cast<unsigned>(available);
      if (!started_) {
        if (finished_) break;
        const auto after = source_.afterStream(next, available, "BZh", zeros_);
        stream_.next_in = const_cast<char*>(next);
        stream_.avail_in = static_cast<unsigned>(available);
        if (after == CompressedSource::After::End) {
          finished_ = true;
          if (zeros_ > 0) addNote(zerosIgnored(zeros_, "bzip2"));
          break;
        }
        if (after == CompressedSource::After::Other)
          throw followedByOther(name(), "bzip2", source_.offset(available));
        // A stream that follows another: its output lands where the last one's ended.
        char* out = stream_.next_out;
        const unsigned room = stream_.avail_out;
        const char* in = stream_.next_in;
        const unsigned inLeft = stream_.avail_in;
        start();
        stream_.next_out = out;
        stream_.avail_out = room;
        stream_.next_in = const_cast<char*>(in);
        stream_.avail_in = inLeft;
      }
      if (!more) throw cutShort(name(), "bzip2");
      const int result = BZ2_bzDecompress(&stream_);
      if (result == BZ_STREAM_END) {
        BZ2_bzDecompressEnd(&stream_);
        started_ = false;
      } else if (result != BZ_OK) {
        throw corrupt(name(), "bzip2", result == BZ_MEM_ERROR ? "out of memory" : "bad block");
      }
    }
    source_.produced(asked - stream_.avail_out);
    return asked - stream_.avail_out;
  }

 private:
  void start() {
    stream_ = bz_stream{};
    if (BZ2_bzDecompressInit(&stream_, 0, 0) != BZ_OK) throw Error(name() + ": cannot start bzip2");
    // Set after the init succeeded, so a failed one is not followed by BZ2_bzDecompressEnd().
    started_ = true;
  }

  CompressedSource source_;
  bz_stream stream_{};
  bool started_ = false;
  bool finished_ = false;
  std::uint64_t zeros_ = 0;
};

// The most memory an xz stream may ask for: xz -9 needs 65 MiB to decompress; a header that
// asks for more is refused rather than allocated.
constexpr std::uint64_t XZ_MEMORY_LIMIT = std::uint64_t{1} << 28;

class XzInput final : public InputBuffer {
 public:
  XzInput(InputBuffer& source, ExpansionBound bound)
      : InputBuffer(source.name()), source_(source, bound) {
    start();
  }
  ~XzInput() override { lzma_end(&stream_); }

 protected:
  // Streams are decoded one at a time, so that what follows one (padding, another stream, or
  // bytes that are no xz) can be told apart from a stream cut short.
  std::size_t produce(char* to, std::size_t room) override {
    stream_.next_out = reinterpret_cast<std::uint8_t*>(to);
    stream_.avail_out = room;
    while (stream_.avail_out > 0 && !finished_) {
      const char* next = reinterpret_cast<const char*>(stream_.next_in);
      std::size_t available = stream_.avail_in;
      if (streamEnded_) {
        // Stream padding (zeros) is part of the format.
        std::uint64_t padding = 0;
        const auto after = source_.afterStream(next, available,
                                               std::string_view("\xfd"
                                                                "7zXZ\0",
                                                                6),
                                               padding);
        stream_.next_in = reinterpret_cast<const std::uint8_t*>(next);
        stream_.avail_in = available;
        if (after == CompressedSource::After::End) {
          finished_ = true;
          break;
        }
        if (after == CompressedSource::After::Other)
          throw followedByOther(name(), "xz", source_.offset(available));
        start();
        streamEnded_ = false;
        continue;
      }
      source_.refill(next, available);
      stream_.next_in = reinterpret_cast<const std::uint8_t*>(next);
      stream_.avail_in = available;
      const lzma_ret result = lzma_code(&stream_, source_.ended() ? LZMA_FINISH : LZMA_RUN);
      if (result == LZMA_STREAM_END) {
        streamEnded_ = true;
      } else if (result == LZMA_BUF_ERROR && source_.ended()) {
        throw cutShort(name(), "xz");
      } else if (result == LZMA_MEMLIMIT_ERROR) {
        // A valid stream whose dictionary is larger than any xz preset's (xz -9: 64 MiB).
        throw ParseError(name(), 0, 0,
                         "the xz data needs " + mebibytes(lzma_memusage(&stream_)) +
                             " of memory to decompress (its dictionary is that large), more "
                             "than the " +
                             mebibytes(XZ_MEMORY_LIMIT) + " allowed");
      } else if (result != LZMA_OK && result != LZMA_BUF_ERROR) {
        throw corrupt(name(), "xz", result == LZMA_FORMAT_ERROR ? "not xz" : "bad block");
      }
    }
    source_.produced(room - stream_.avail_out);
    return room - stream_.avail_out;
  }

 private:
  // Starts (again) on the stream at next_in.
  void start() {
    if (lzma_stream_decoder(&stream_, XZ_MEMORY_LIMIT, 0) != LZMA_OK)
      throw Error(name() + ": cannot start xz");
  }

  CompressedSource source_;
  lzma_stream stream_ = LZMA_STREAM_INIT;
  bool streamEnded_ = false;
  bool finished_ = false;
};

}  // namespace

std::unique_ptr<InputBuffer> decompressing(Compression compression, InputBuffer& source,
                                           ExpansionBound bound) {
  switch (compression) {
    case Compression::Gzip:
      return std::make_unique<GzipInput>(source, bound);
    case Compression::Bzip2:
      return std::make_unique<Bzip2Input>(source, bound);
    case Compression::Xz:
      return std::make_unique<XzInput>(source, bound);
    case Compression::None:
      break;
  }
  return nullptr;
}

}  // namespace kestrin::io
