#ifndef KESTRIN_TESTS_CLI_CLI_SUPPORT_H
#define KESTRIN_TESTS_CLI_CLI_SUPPORT_H

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Subprocess.h"

namespace kestrin::test {

namespace fs = std::filesystem;

// The kestrin executable of this build.
fs::path kestrinExecutable();

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

  // Writes a file (making its folders); name is relative to the folder.
  void write(const std::string& name, const std::string& content) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  // Names (relative) of what the atomic writer would leave behind on a failure.
  std::vector<std::string> temporaryLeftovers() const;

 private:
  fs::path path_;
};

// Runs kestrin in folder with the plugin path variable unset unless environment sets it, and a
// fixed locale so that system messages read the same everywhere. KESTRIN_CLI_WRAPPER (e.g.
// "valgrind --error-exitcode=1") is put in front of the command when it is set.
Outcome runKestrin(const ScratchFolder& folder, const std::vector<std::string>& arguments,
                   const std::string& standardInput = "",
                   const std::vector<std::pair<std::string, std::string>>& environment = {},
                   const std::string& executable = "", const std::string& standardOutputFile = "");

// A readable account of a run for failure messages.
std::string describe(const std::vector<std::string>& arguments, const Outcome& outcome);

}  // namespace kestrin::test

#endif
