#ifndef KESTRIN_IO_ATOMIC_FILE_H
#define KESTRIN_IO_ATOMIC_FILE_H

#include <memory>
#include <ostream>
#include <string>

namespace kestrin::io {

class FdOutputBuffer;

// Writes a file so that readers see either the old content or the complete new one: the data
// goes to a temporary file in the same folder, which commit() flushes to disk and renames
// over `path`. Until then, and whenever something fails, `path` is left as it was and the
// temporary file is removed (also when the object is destroyed without commit()).
// Failures throw IoError carrying the errno text.
class AtomicFile {
 public:
  explicit AtomicFile(std::string path);
  ~AtomicFile();

  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Where to write the content.
  std::ostream& stream() noexcept { return *stream_; }

  // Flushes, syncs and renames the temporary file into place. An existing file keeps its
  // permissions; a new one gets 0666 less the umask.
  void commit();

  const std::string& path() const noexcept { return path_; }
  const std::string& temporaryPath() const noexcept { return temporaryPath_; }

 private:
  void discard() noexcept;

  std::string path_;
  std::string temporaryPath_;
  int fd_ = -1;
  std::unique_ptr<FdOutputBuffer> buffer_;
  std::unique_ptr<std::ostream> stream_;
};

}  // namespace kestrin::io

#endif
