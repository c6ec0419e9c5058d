#include "CliSupport.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace kestrin::test {

fs::path kestrinExecutable() {
  return fs::path(KESTRIN_EXECUTABLE);
}

ScratchFolder::ScratchFolder() {
  std::string pattern = (fs::temp_directory_path() / "kestrin-cli-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::system_error(errno, std::generic_category(), "mkdtemp");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // A test may have taken the write bit off a folder; give it back so that it can be emptied.
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    if (it->is_directory(ignored))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(path_, ignored);
}

void ScratchFolder::write(const std::string& name, const std::string& content) const {
  const fs::path file = path_ / name;
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string ScratchFolder::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool ScratchFolder::exists(const std::string& name) const {
  std::error_code ignored;
  return fs::exists(path_ / name, ignored);
}

std::vector<std::string> ScratchFolder::temporaryLeftovers() const {
  std::vector<std::string> names;
  std::error_code ignored;
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    const std::string name = it->path().filename().string();
    if (name.find(".tmp-") != std::string::npos)
      names.push_back(fs::relative(it->path(), path_).string());
  }
  return names;
}

Outcome runKestrin(const ScratchFolder& folder, const std::vector<std::string>& arguments,
                   const std::string& standardInput,
                   const std::vector<std::pair<std::string, std::string>>& environment,
                   const std::string& executable, const std::string& standardOutputFile) {
  Launch launch;
  const std::vector<std::string> wrapper = wrapperFromEnvironment("KESTRIN_CLI_WRAPPER");
  const std::string program = executable.empty() ? kestrinExecutable().string() : executable;
  if (wrapper.empty()) {
    launch.program = program;
  } else {
    launch.program = wrapper.front();
    launch.arguments.assign(wrapper.begin() + 1, wrapper.end());
    launch.arguments.push_back(program);
    launch.killAfterSeconds = 600;
  }
  launch.arguments.insert(launch.arguments.end(), arguments.begin(), arguments.end());
  launch.standardInput = standardInput;
  launch.folder = folder.path().string();
  launch.standardOutputFile = standardOutputFile;
  launch.unset = {"KESTRIN_PLUGIN_PATH"};
  launch.environment = {{"LC_ALL", "C"}};
  launch.environment.insert(launch.environment.end(), environment.begin(), environment.end());
  return runProgram(launch);
}

std::string describe(const std::vector<std::string>& arguments, const Outcome& outcome) {
  std::ostringstream text;
  text << "kestrin";
  for (const std::string& argument : arguments) text << " '" << argument << "'";
  text << "\nexit " << outcome.exitCode;
  if (outcome.signal != 0) text << " (signal " << outcome.signal << ")";
  if (outcome.killed) text << " (killed: it did not finish)";
  text << "\n--- stdout\n" << outcome.standardOutput << "--- stderr\n" << outcome.standardError;
  return text.str();
}

}  // namespace kestrin::test
