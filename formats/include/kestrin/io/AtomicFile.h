#ifndef KESTRIN_IO_ATOMIC_FILE_H
#define KESTRIN_IO_ATOMIC_FILE_H

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

namespace kestrin::io {

class FdOutputBuffer;

// An output file, written so that it is never left half-written. What happens depends on what
// the path names when the object is made:
// - nothing, or a regular file: the data goes to a temporary file in the same folder, which
//   commit() flushes to disk and puts in place in one step. Readers see the old content or the
//   whole new one. The temporary has no name at all where the file system allows (O_TMPFILE),
//   so that nothing can be left behind even by SIGKILL; elsewhere it has a short hidden name of
//   fixed length, removed on every failure, by the destructor without commit(), and by
//   removeTemporaries() from a signal handler. All calls are made relative to the folder, so a
//   name that fits there fits its temporary too. An existing file keeps its permissions; a new
//   one gets 0666 less the umask.
// - a symbolic link: followed, as open() would, to the file it names (which may not exist yet);
//   that file is replaced as above in its own folder and the link stays a link.
// - a character or block device, a FIFO or a socket: written straight through, nothing is
//   replaced; it is opened when stream() is first called and blocks there, as any writer to a
//   FIFO does, until a reader comes. "-", and any path that names the very file standard output
//   or standard error is (/dev/stdout, /dev/fd/2, ...), writes to that descriptor itself.
// - a folder, or a name that ends in '/': refused with EISDIR.
// Everything that can be checked before writing is checked when the object is made: the folder
// exists and takes a new file, or the device is writable. Failures throw IoError with the errno.
class AtomicFile {
 public:
  explicit AtomicFile(std::string path);
  ~AtomicFile();

  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Where to write the content. Opens a device or FIFO on the first call (throws IoError).
  std::ostream& stream();

  // Flushes and syncs the content and puts it in place. Throws IoError (after removing the
  // temporary) when any of it fails, and std::logic_error when called twice.
  void commit();

  const std::string& path() const noexcept { return path_; }
  // Whether the content replaces a file (false: it is written straight through).
  bool replaces() const noexcept { return mode_ == Mode::Replace; }
  // Whether the content goes to this process's standard output ("-", /dev/stdout, ...).
  bool toStandardOutput() const noexcept { return standardOutput_; }
  // Whether this and other end in the same file, however their paths name it.
  bool sameTarget(const AtomicFile& other) const noexcept;
  // Bytes handed to the file system so far.
  std::uint64_t bytesWritten() const noexcept;

  // Removes the named temporary file of every AtomicFile that has not committed yet.
  // Async-signal-safe: meant for the handlers of SIGINT, SIGTERM and the like, before the
  // program ends by the signal.
  static void removeTemporaries() noexcept;

 private:
  enum class Mode { Replace, Through };

  void openTemporary();
  void openThrough();
  void linkInPlace();
  void discard() noexcept;
  [[noreturn]] void fail(const std::string& message, int error);

  std::string path_;
  Mode mode_ = Mode::Replace;
  // Replace: the folder (an O_PATH descriptor), the file's name in it, the temporary's name ("" for
  // an unnamed one) and the signal-handler slot that knows it (-1 for none).
  int folder_ = -1;
  std::string name_;
  std::string temporaryName_;
  int slot_ = -1;
  bool existed_ = false;
  // Through: the path to open, or the descriptor of standard output or error, not owned.
  std::string throughPath_;
  bool ownsFd_ = true;
  bool standardOutput_ = false;
  int fd_ = -1;
  bool committed_ = false;
  // What sameTarget() compares: the folder's (or the file's) device and inode, and the name.
  dev_t device_ = 0;
  ino_t inode_ = 0;
  std::unique_ptr<FdOutputBuffer> buffer_;
  std::unique_ptr<std::ostream> stream_;
};

}  // namespace kestrin::io

#endif
