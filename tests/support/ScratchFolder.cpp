/*
 * Gives a test its own folder on disk, with helpers that resolve names against it and hand the
 * file work to writeFile and readFile. The constructor makes the folder and the destructor removes
 * it, ignoring errors there because an exception leaving a destructor would end the program.
 */
#include "ScratchFolder.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace kestrin::test {

ScratchFolder::ScratchFolder() {
  std::string pattern = (fs::temp_directory_path() / "kestrin-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then holds the name of the folder it created.
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::system_error(errno, std::generic_category(), "mkdtemp");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // A test may have taken the write bit off a folder; give it back so that it can be emptied.
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    // The bits come back before the increment that descends into this folder, so one that was also
    // unreadable can still be walked.
    if (it->is_directory(ignored))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(path_, ignored);
}

void ScratchFolder::write(const std::string& name, const std::string& content) const {
  const fs::path file = path_ / name;
  fs::create_directories(file.parent_path());
  writeFile(file.string(), content);
}

std::string ScratchFolder::read(const std::string& name) const {
  return readFile((path_ / name).string());
}

bool ScratchFolder::exists(const std::string& name) const {
  std::error_code ignored;
  return fs::exists(path_ / name, ignored);
}

std::vector<std::string> ScratchFolder::entries() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path_))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no specified order.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> ScratchFolder::temporaryLeftovers() const {
  std::vector<std::string> names;
  std::error_code ignored;
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    const std::string name = it->path().filename().string();
    // Matches anywhere in the last path component, at any depth: "sub/a.tmp-1" is listed under
    // that relative name.
    if (name.find(".tmp-") != std::string::npos)
      names.push_back(fs::relative(it->path(), path_).string());
  }
  return names;
}

void writeFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened reads as "", just like an empty one; ScratchFolder::exists tells a
// missing file apart.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace kestrin::test
