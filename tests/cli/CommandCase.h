#ifndef KESTRIN_TESTS_CLI_COMMAND_CASE_H
#define KESTRIN_TESTS_CLI_COMMAND_CASE_H

// One run of the built kestrin in a fresh folder, described as a row of a table: the files made
// first, the arguments, and what the exit code, both outputs and the folder must show after.

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace kestrin::test {

// What must be true of a path once the command has run.
struct FileAfter {
  enum class Kind { Absent, Matches, Equals, IsLink, IsFifo } kind;
  std::string name;
  std::string text;  // the pattern, the exact content, or where the link points
};
FileAfter absent(std::string name);
FileAfter matching(std::string name, std::string pattern);
FileAfter equal(std::string name, std::string content);
FileAfter linkTo(std::string name, std::string target);
FileAfter fifo(std::string name);

using Files = std::vector<std::pair<std::string, std::string>>;

// Something other than a regular file, made in the folder before the run.
struct Made {
  enum class Kind { Symlink, Fifo, Folder, Socket } kind;  // Socket: bound, no one listening
  std::string name;
  std::string target;  // for a link
};

struct Case {
  std::string name;
  // "{plugins}" in an argument or a variable stands for the folder of the command line tests'
  // own plugins.
  std::vector<std::string> arguments;
  std::string standardInput;
  Files files;  // created in the folder first: name -> content
  int exitCode;
  std::string stdoutPattern;  // searched for, ECMAScript, ^ and $ match at lines
  std::string stderrPattern;
  std::vector<std::pair<std::string, std::string>> environment = {};
  std::vector<FileAfter> after = {};
  std::string neverSaid = {};  // a pattern that neither output may contain
  std::vector<Made> made = {};
  int signal = 0;  // the signal that must end the run, when not 0
};

const std::string NOTHING = "^$";  // the whole stream is empty
const std::string ANY = "";

// A path under a regular file: no user, root included, can create anything there.
const Files BLOCKER = {{"blocker", "a regular file, not a folder\n"}};

Files with(Files files, const Files& more);

// Runs the case and reports every way in which the outcome differs from it as a test failure.
void expectCase(const Case& c);

// Cases show as their names in test listings.
void PrintTo(const Case& c, std::ostream* out);

}  // namespace kestrin::test

#endif
