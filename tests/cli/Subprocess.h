#ifndef KESTRIN_TESTS_CLI_SUBPROCESS_H
#define KESTRIN_TESTS_CLI_SUBPROCESS_H

#include <string>
#include <utility>
#include <vector>

namespace kestrin::test {

// How to start a program: arguments (without argv[0]), standard input, folder, environment.
struct Launch {
  std::string program;
  std::vector<std::string> arguments;
  std::string standardInput;
  std::string folder;  // the child's working directory
  // Added to (or replacing in) the parent's environment, after `unset` is applied.
  std::vector<std::pair<std::string, std::string>> environment;
  std::vector<std::string> unset;
  // When not empty, standard output goes to this file instead of being captured.
  std::string standardOutputFile;
  // A hang guard, not a measurement: the child is killed after this long.
  int killAfterSeconds = 120;
  // Standard error is a terminal (a pseudo-terminal that the outcome's standardError reads).
  bool standardErrorTerminal = false;
  // When not 0, this signal is sent to the child once it has run for signalAfterMilliseconds.
  int signal = 0;
  int signalAfterMilliseconds = 0;
};

struct Outcome {
  int exitCode = -1;    // -1 when the child did not exit normally
  int signal = 0;       // the signal that ended it, if any
  bool killed = false;  // it ran into the hang guard
  std::string standardOutput;
  std::string standardError;
};

// Runs the program with posix_spawn, feeds its standard input and collects both outputs.
// A spawn failure is reported as exit code 127 with the reason in standardError.
Outcome runProgram(const Launch& launch);

// Words of a wrapper command (e.g. "valgrind --error-exitcode=1") from an environment variable,
// empty when it is unset.
std::vector<std::string> wrapperFromEnvironment(const char* variable);

}  // namespace kestrin::test

#endif
