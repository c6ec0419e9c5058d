/*
 * Runs one table-driven command-line case: it lays out the files, runs kestrin, then checks the
 * exit, the output and the state of the folder. The small builders make the expected file states
 * that a Case lists, and expectCase turns each into a check. Special files are made after the
 * plain ones, and both before the program starts.
 */
#include "CommandCase.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <regex>

#include "CliSupport.h"

namespace kestrin::test {
namespace {

// With multiline, ^ and $ match at each line of the output and not just at its ends.
std::regex lines(const std::string& pattern) {
  return std::regex(pattern, std::regex::ECMAScript | std::regex::multiline);
}

// Searches from the start again after each replacement, so the plugin folder's path must not
// contain the placeholder itself, or the loop would not end.
std::string withPlugins(std::string text) {
  const std::string placeholder = "{plugins}";
  for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder))
    text.replace(at, placeholder.size(), KESTRIN_TEST_PLUGIN_FOLDER);
  return text;
}

// A failed ASSERT returns from here only, so expectCase still goes on to run the program.
void make(const ScratchFolder& folder, const Made& made) {
  const fs::path path = folder / made.name;
  fs::create_directories(path.parent_path());
  switch (made.kind) {
    case Made::Kind::Symlink:
      fs::create_symlink(made.target, path);
      break;
    case Made::Kind::Fifo:
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
      break;
    case Made::Kind::Folder:
      fs::create_directories(path);
      break;
    case Made::Kind::Socket: {
      // The file stays when the socket is closed; opening it then fails with ENXIO.
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      // Strictly less, because the copy below also needs room for the terminating zero.
      ASSERT_LT(path.string().size(), sizeof address.sun_path) << path;
      std::strcpy(address.sun_path, path.c_str());
      const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
      ASSERT_GE(socket, 0);
      // The result is kept and checked after the close, since a failed ASSERT returns at once and
      // would leave the descriptor open.
      const int bound = ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
      ::close(socket);
      ASSERT_EQ(bound, 0) << path;
      break;
    }
  }
}

}  // namespace

FileAfter absent(std::string name) {
  return {FileAfter::Kind::Absent, std::move(name), ""};
}
FileAfter matching(std::string name, std::string pattern) {
  return {FileAfter::Kind::Matches, std::move(name), std::move(pattern)};
}
FileAfter equal(std::string name, std::string content) {
  return {FileAfter::Kind::Equals, std::move(name), std::move(content)};
}
// For a link, the text field holds the target path instead of file content.
FileAfter linkTo(std::string name, std::string target) {
  return {FileAfter::Kind::IsLink, std::move(name), std::move(target)};
}
FileAfter fifo(std::string name) {
  return {FileAfter::Kind::IsFifo, std::move(name), ""};
}

// Takes files by value, so a shared base list can be extended for one case without changing it.
Files with(Files files, const Files& more) {
  files.insert(files.end(), more.begin(), more.end());
  return files;
}

// GoogleTest finds this by its name and argument type and prints the case name instead of raw
// bytes.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

void expectCase(const Case& c) {
  ScratchFolder folder;
  for (const auto& [name, content] : c.files) folder.write(name, content);
  for (const Made& made : c.made) make(folder, made);
  std::vector<std::string> arguments;
  for (const std::string& argument : c.arguments) arguments.push_back(withPlugins(argument));
  std::vector<std::pair<std::string, std::string>> environment;
  for (const auto& [name, value] : c.environment)
    environment.emplace_back(name, withPlugins(value));

  const Outcome outcome = runKestrin(folder, arguments, c.standardInput, environment);
  const std::string account = describe(arguments, outcome);

  // Stops here after a timeout, since the exit and output of a killed run say nothing about the
  // case.
  ASSERT_FALSE(outcome.killed) << account;
  EXPECT_EQ(outcome.signal, c.signal) << account;
  // The exit code is compared only when the case expects a normal exit.
  if (c.signal == 0) {
    EXPECT_EQ(outcome.exitCode, c.exitCode) << account;
  }
  // An empty pattern means that the case makes no claim about this stream.
  if (!c.stdoutPattern.empty()) {
    EXPECT_TRUE(std::regex_search(outcome.standardOutput, lines(c.stdoutPattern)))
        << "stdout does not match /" << c.stdoutPattern << "/\n"
        << account;
  }
  if (!c.stderrPattern.empty()) {
    EXPECT_TRUE(std::regex_search(outcome.standardError, lines(c.stderrPattern)))
        << "stderr does not match /" << c.stderrPattern << "/\n"
        << account;
  }
  if (!c.neverSaid.empty()) {
    EXPECT_FALSE(std::regex_search(outcome.standardOutput, lines(c.neverSaid))) << account;
    EXPECT_FALSE(std::regex_search(outcome.standardError, lines(c.neverSaid))) << account;
  }
  for (const FileAfter& file : c.after) {
    const fs::path path = folder / file.name;
    std::error_code failure;
    // Does not follow links, so a dangling link still counts as present and fails an Absent check.
    // With the error code passed, a missing file gives a status instead of an exception.
    const fs::file_status status = fs::symlink_status(path, failure);
    switch (file.kind) {
      case FileAfter::Kind::Absent:
        EXPECT_FALSE(fs::exists(status)) << file.name << " was made\n" << account;
        break;
      case FileAfter::Kind::Matches:
        // Must hold before the file is read for the match.
        ASSERT_TRUE(folder.exists(file.name)) << file.name << " is missing\n" << account;
        EXPECT_TRUE(std::regex_search(folder.read(file.name), lines(file.text)))
            << file.name << " does not match /" << file.text << "/:\n"
            << folder.read(file.name);
        break;
      case FileAfter::Kind::Equals:
        EXPECT_EQ(folder.read(file.name), file.text) << file.name << " changed\n" << account;
        break;
      case FileAfter::Kind::IsLink:
        ASSERT_TRUE(fs::is_symlink(status)) << file.name << " is no longer a link\n" << account;
        // Compares the stored target text as written, without resolving it.
        EXPECT_EQ(fs::read_symlink(path, failure).string(), file.text) << account;
        break;
      case FileAfter::Kind::IsFifo:
        EXPECT_TRUE(fs::is_fifo(status)) << file.name << " is no longer a FIFO\n" << account;
        break;
    }
  }
  // Whatever happened, the atomic writer leaves no temporary file behind.
  EXPECT_EQ(folder.temporaryLeftovers(), std::vector<std::string>()) << account;
}

}  // namespace kestrin::test
