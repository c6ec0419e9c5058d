#ifndef KESTRIN_TESTS_SUPPORT_SCRATCH_FOLDER_H
#define KESTRIN_TESTS_SUPPORT_SCRATCH_FOLDER_H

#include <filesystem>
#include <string>
#include <vector>

namespace kestrin::test {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it (write bits
// that a test took off its folders are given back first). Tests may run in parallel processes.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }
  // The path of name (relative to the folder), as a string.
  std::string file(const std::string& name) const { return (path_ / name).string(); }

  // Writes a file (making its folders); name is relative to the folder.
  void write(const std::string& name, const std::string& content) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  // The names directly in the folder, sorted.
  std::vector<std::string> entries() const;
  // Names (relative) of what the atomic writer would leave behind on a failure.
  std::vector<std::string> temporaryLeftovers() const;

 private:
  fs::path path_;
};

// Whole files by path, in binary. writeFile throws std::runtime_error when it cannot write.
void writeFile(const std::string& path, const std::string& content);
std::string readFile(const std::string& path);

}  // namespace kestrin::test

#endif
