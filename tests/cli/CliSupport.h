#ifndef KESTRIN_TESTS_CLI_CLI_SUPPORT_H
#define KESTRIN_TESTS_CLI_CLI_SUPPORT_H

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ScratchFolder.h"
#include "Subprocess.h"

namespace kestrin::test {

// The kestrin executable of this build.
fs::path kestrinExecutable();

// Runs kestrin in folder with the plugin path variable unset unless environment sets it, and a
// fixed locale so that system messages read the same everywhere. KESTRIN_CLI_WRAPPER (e.g.
// "valgrind --error-exitcode=1") is put in front of the command when it is set.
Outcome runKestrin(const ScratchFolder& folder, const std::vector<std::string>& arguments,
                   const std::string& standardInput = "",
                   const std::vector<std::pair<std::string, std::string>>& environment = {},
                   const std::string& executable = "", const std::string& standardOutputFile = "");

// The launch that runKestrin makes, for a test that needs more of it (a signal, a hang guard).
Launch kestrinLaunch(const ScratchFolder& folder, const std::vector<std::string>& arguments);

// A readable account of a run for failure messages.
std::string describe(const std::vector<std::string>& arguments, const Outcome& outcome);

}  // namespace kestrin::test

#endif
