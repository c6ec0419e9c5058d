#include <kestrin/io/AtomicFile.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <kestrin/io/Errors.h>

#include "FdOutputBuffer.h"

namespace kestrin::io {

namespace {

// The named temporaries that a signal handler must remove: the folder's descriptor (-1: free,
// -2: being filled in) and the name in it. Plain memory and lock-free atomics only, so that
// removeTemporaries() may run inside a handler.
struct TemporarySlot {
  std::atomic<int> folder{-1};
  char name[64];
};
constexpr int SLOT_COUNT = 16;
TemporarySlot slots[SLOT_COUNT];

int publish(int folder, const std::string& name) {
  if (name.size() >= sizeof slots[0].name) return -1;
  for (int i = 0; i < SLOT_COUNT; ++i) {
    int expected = -1;
    if (!slots[i].folder.compare_exchange_strong(expected, -2)) continue;
    std::memcpy(slots[i].name, name.c_str(), name.size() + 1);
    slots[i].folder.store(folder, std::memory_order_release);
    return i;
  }
  return -1;  // more live outputs than slots: this one is cleaned up by its owner only
}

void release(int slot) {
  if (slot >= 0) slots[slot].folder.store(-1, std::memory_order_release);
}

// Holds back the signals that end a program while a temporary comes into being and is
// published, so that no handler can run between the two.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t ending;
    sigemptyset(&ending);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) sigaddset(&ending, signal);
    pthread_sigmask(SIG_BLOCK, &ending, &saved_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved_;
};

// Short and of fixed length whatever the target's name, so it fits wherever that name does.
// O_EXCL and a fresh counter value on every attempt make it unique, even next to leftovers of a
// process that was killed with the same pid.
std::string temporaryName() {
  static std::atomic<unsigned> counter{0};
  return ".kestrin.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
}

// The path a chain of symbolic links at the end of path leads to, as open() follows it; the
// folders on the way are left to the system.
std::string followLinks(std::string path) {
  for (int hop = 0; hop < 40; ++hop) {
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    std::string target(static_cast<std::size_t>(status.st_size) + 1, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return path;
    target.resize(static_cast<std::size_t>(length));
    if (target.front() == '/') {
      path = target;
    } else {
      const std::size_t slash = path.find_last_of('/');
      path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + target;
    }
  }
  throw IoError(path, "cannot write", ELOOP);
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Gives the unnamed file open at fd the name `name` in folder.
int linkUnnamed(int fd, int folder, const std::string& name) {
  if (::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
  // Without CAP_DAC_READ_SEARCH the descriptor's /proc link does the same.
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  return ::linkat(AT_FDCWD, self, folder, name.c_str(), AT_SYMLINK_FOLLOW);
}

}  // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
  if (path_.empty()) throw IoError(path_, "empty output file name", 0);
  if (path_.back() == '/') throw IoError(path_, "cannot write a file here", EISDIR);

  struct stat status;
  const bool exists = path_ == "-" || ::stat(path_.c_str(), &status) == 0;
  if (!exists && errno != ENOENT) throw IoError(path_, "cannot write", errno);
  if (exists) {
    for (const int standard : {STDOUT_FILENO, STDERR_FILENO}) {
      struct stat open;
      if (::fstat(standard, &open) != 0) continue;
      // A terminal or /dev/null is opened by its own name: any writer may share it.
      if (path_ == "-" ? standard == STDOUT_FILENO
                       : sameFile(open, status) && !S_ISCHR(status.st_mode)) {
        mode_ = Mode::Through;
        fd_ = standard;
        ownsFd_ = false;
        standardOutput_ = standard == STDOUT_FILENO;
        device_ = open.st_dev;
        inode_ = open.st_ino;
        buffer_ = std::make_unique<FdOutputBuffer>(fd_);
        stream_ = std::make_unique<std::ostream>(buffer_.get());
        return;
      }
    }
    if (path_ == "-") throw IoError(path_, "standard output is closed", EBADF);
    if (S_ISDIR(status.st_mode)) throw IoError(path_, "cannot write over a folder", EISDIR);
    if (!S_ISREG(status.st_mode)) {
      // Devices, FIFOs and sockets are written as they are; replacing them would destroy them.
      mode_ = Mode::Through;
      throughPath_ = path_;
      device_ = status.st_dev;
      inode_ = status.st_ino;
      if (::access(path_.c_str(), W_OK) != 0) throw IoError(path_, "cannot write", errno);
      return;
    }
  }

  const std::string target = followLinks(path_);
  const std::size_t slash = target.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : target.substr(0, slash);
  name_ = slash == std::string::npos ? target : target.substr(slash + 1);
  folder_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0) throw IoError(path_, "cannot create a file in " + folder, errno);
  struct stat folderStatus;
  if (::fstat(folder_, &folderStatus) != 0) fail("cannot create a file in " + folder, errno);
  device_ = folderStatus.st_dev;
  inode_ = folderStatus.st_ino;
  struct stat existing;
  existed_ = ::fstatat(folder_, name_.c_str(), &existing, 0) == 0;
  if (existed_ && S_ISDIR(existing.st_mode)) fail("cannot write over a folder", EISDIR);
  openTemporary();
  if (existed_ && S_ISREG(existing.st_mode)) (void)::fchmod(fd_, existing.st_mode & 07777);
  buffer_ = std::make_unique<FdOutputBuffer>(fd_);
  stream_ = std::make_unique<std::ostream>(buffer_.get());
}

void AtomicFile::openTemporary() {
  // Unnamed where the file system has O_TMPFILE and /proc can give it its name later.
  if (::access("/proc/self/fd", X_OK) == 0) {
    fd_ = ::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0) return;
  }
  for (unsigned attempt = 0;; ++attempt) {
    SignalsHeld held;
    const std::string name = temporaryName();
    fd_ = ::openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      temporaryName_ = name;
      slot_ = publish(folder_, temporaryName_);
      return;
    }
    if (errno != EEXIST || attempt >= 100) fail("cannot create a temporary file beside it", errno);
  }
}

AtomicFile::~AtomicFile() {
  discard();
  if (folder_ >= 0) ::close(folder_);
}

void AtomicFile::discard() noexcept {
  if (fd_ >= 0 && ownsFd_) ::close(fd_);
  fd_ = -1;
  if (!temporaryName_.empty()) {
    ::unlinkat(folder_, temporaryName_.c_str(), 0);
    temporaryName_.clear();
  }
  release(slot_);
  slot_ = -1;
}

void AtomicFile::fail(const std::string& message, int error) {
  discard();
  throw IoError(path_, message, error);
}

std::ostream& AtomicFile::stream() {
  if (!stream_) openThrough();
  return *stream_;
}

void AtomicFile::openThrough() {
  fd_ = ::open(throughPath_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) fail("cannot write", errno);
  buffer_ = std::make_unique<FdOutputBuffer>(fd_);
  stream_ = std::make_unique<std::ostream>(buffer_.get());
}

bool AtomicFile::sameTarget(const AtomicFile& other) const noexcept {
  return device_ == other.device_ && inode_ == other.inode_ && name_ == other.name_;
}

std::uint64_t AtomicFile::bytesWritten() const noexcept {
  return buffer_ ? buffer_->written() : 0;
}

void AtomicFile::commit() {
  if (committed_) throw std::logic_error("AtomicFile::commit: already committed");
  if (!stream_ && mode_ == Mode::Through) openThrough();
  if (fd_ < 0) throw std::logic_error("AtomicFile::commit: the file failed before");
  stream_->flush();
  if (!*stream_ || buffer_->error() != 0) fail("cannot write", buffer_->error());
  committed_ = true;
  if (mode_ == Mode::Through) {
    const int fd = fd_;
    fd_ = -1;
    if (ownsFd_ && ::close(fd) != 0) throw IoError(path_, "cannot write", errno);
    return;
  }
  if (::fsync(fd_) != 0) fail("cannot flush to disk", errno);
  linkInPlace();
}

void AtomicFile::linkInPlace() {
  if (temporaryName_.empty()) {
    // A new file can take its name directly: no temporary name ever shows. One that appeared
    // meanwhile is replaced like any other.
    if (!existed_) {
      if (linkUnnamed(fd_, folder_, name_) == 0) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) {
          const int error = errno;
          ::unlinkat(folder_, name_.c_str(), 0);
          fail("cannot write", error);
        }
        return;
      }
      if (errno != EEXIST) fail("cannot create", errno);
    }
    for (unsigned attempt = 0;; ++attempt) {
      SignalsHeld held;
      const std::string name = temporaryName();
      if (linkUnnamed(fd_, folder_, name) == 0) {
        temporaryName_ = name;
        slot_ = publish(folder_, temporaryName_);
        break;
      }
      if (errno != EEXIST || attempt >= 100)
        fail("cannot create a temporary file beside it", errno);
    }
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) fail("cannot write", errno);
  if (::renameat(folder_, temporaryName_.c_str(), folder_, name_.c_str()) != 0)
    fail("cannot replace", errno);
  temporaryName_.clear();
  release(slot_);
  slot_ = -1;
  // Makes the rename itself durable; the new content is in place either way, so failures here
  // are not worth failing the write for.
  const int sync = ::openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (sync >= 0) {
    (void)::fsync(sync);
    ::close(sync);
  }
}

void AtomicFile::removeTemporaries() noexcept {
  for (TemporarySlot& slot : slots) {
    const int folder = slot.folder.load(std::memory_order_acquire);
    if (folder >= 0) ::unlinkat(folder, slot.name, 0);
  }
}

}  // namespace kestrin::io
