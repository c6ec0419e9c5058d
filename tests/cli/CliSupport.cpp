/*
 * Builds the command line and environment for one run of kestrin in a scratch folder, runs it and
 * words the result for failure messages. kestrinLaunch prepares the launch, with or without a
 * wrapper in front, and runKestrin then adjusts it and hands it to runProgram.
 */
#include "CliSupport.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace kestrin::test {

fs::path kestrinExecutable() {
  return fs::path(KESTRIN_EXECUTABLE);
}

Launch kestrinLaunch(const ScratchFolder& folder, const std::vector<std::string>& arguments) {
  Launch launch;
  const std::vector<std::string> wrapper = wrapperFromEnvironment("KESTRIN_CLI_WRAPPER");
  const std::string program = kestrinExecutable().string();
  if (wrapper.empty()) {
    launch.program = program;
  } else {
    // With the wrapper "valgrind --error-exitcode=1", valgrind becomes the program and its option
    // the first argument, followed by the kestrin path and then the test's own arguments.
    launch.program = wrapper.front();
    launch.arguments.assign(wrapper.begin() + 1, wrapper.end());
    launch.arguments.push_back(program);
    // A wrapped run can be many times slower, so it gets its own time limit.
    launch.killAfterSeconds = 600;
  }
  launch.arguments.insert(launch.arguments.end(), arguments.begin(), arguments.end());
  launch.folder = folder.path().string();
  launch.unset = {"KESTRIN_PLUGIN_PATH"};
  launch.environment = {{"LC_ALL", "C"}};
  return launch;
}

Outcome runKestrin(const ScratchFolder& folder, const std::vector<std::string>& arguments,
                   const std::string& standardInput,
                   const std::vector<std::pair<std::string, std::string>>& environment,
                   const std::string& executable, const std::string& standardOutputFile) {
  Launch launch = kestrinLaunch(folder, arguments);
  if (!executable.empty()) {
    // Another executable takes the place of the built one, behind the wrapper if there is one.
    auto built =
        std::find(launch.arguments.begin(), launch.arguments.end(), kestrinExecutable().string());
    // Without a wrapper the built path is the program itself; with one it sits among the
    // arguments, where find located it.
    if (launch.program == kestrinExecutable().string())
      launch.program = executable;
    else if (built != launch.arguments.end())
      *built = executable;
  }
  launch.standardInput = standardInput;
  launch.standardOutputFile = standardOutputFile;
  // Added after the fixed entries, so LC_ALL stays in front of whatever the caller passes.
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
