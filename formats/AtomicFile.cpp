#include <kestrin/io/AtomicFile.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <stdexcept>

#include <kestrin/io/Errors.h>

#include "FdOutputBuffer.h"

namespace kestrin::io {

namespace {

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A hidden name beside the target. O_EXCL and a fresh counter value on every attempt make it
// unique, even next to leftovers of a process that crashed with the same pid.
std::string temporaryName(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + "." + base + ".tmp-" + std::to_string(::getpid()) + "-" +
         std::to_string(counter.fetch_add(1));
}

void syncFolder(const std::string& path) noexcept {
  // Makes the rename itself durable; the new content is in place either way, so failures
  // here are not worth failing the write for.
  const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
  if (path_.empty()) throw IoError(path_, "empty output file name", 0);
  for (unsigned attempt = 0;; ++attempt) {
    temporaryPath_ = temporaryName(path_);
    fd_ = ::open(temporaryPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) break;
    if (errno != EEXIST || attempt >= 100) {
      const int error = errno;
      temporaryPath_.clear();
      throw IoError(path_, "cannot create a temporary file in " + folderOf(path_), error);
    }
  }
  struct stat existing;
  if (::stat(path_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
    (void)::fchmod(fd_, existing.st_mode & 07777);
  }
  buffer_ = std::make_unique<FdOutputBuffer>(fd_);
  stream_ = std::make_unique<std::ostream>(buffer_.get());
}

AtomicFile::~AtomicFile() {
  discard();
}

void AtomicFile::discard() noexcept {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temporaryPath_.empty()) {
    ::unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
  }
}

void AtomicFile::commit() {
  if (fd_ < 0) throw std::logic_error("AtomicFile::commit: already committed or discarded");
  stream_->flush();
  if (!*stream_ || buffer_->error() != 0) {
    const int error = buffer_->error();
    discard();
    throw IoError(path_, "cannot write", error);
  }
  if (::fsync(fd_) != 0) {
    const int error = errno;
    discard();
    throw IoError(path_, "cannot flush to disk", error);
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    const int error = errno;
    discard();
    throw IoError(path_, "cannot write", error);
  }
  if (::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
    const int error = errno;
    discard();
    throw IoError(path_, "cannot replace", error);
  }
  temporaryPath_.clear();
  syncFolder(path_);
}

}  // namespace kestrin::io
