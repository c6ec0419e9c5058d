#ifndef KESTRIN_APP_EXIT_CODE_H
#define KESTRIN_APP_EXIT_CODE_H

#include <stdexcept>
#include <string>

#include <kestrin/host/HostError.h>

#include "output/OutputError.h"

namespace kestrin {

// Exit codes after sysexits.h, so that scripts can tell what went wrong.
enum ExitCode : int {
  EXIT_OK = 0,
  EXIT_USAGE = 64,        // bad arguments
  EXIT_DATA = 65,         // the input is malformed or unusable
  EXIT_NO_INPUT = 66,     // the input cannot be opened
  EXIT_UNAVAILABLE = 69,  // no such plugin, or it could not run
  EXIT_SOFTWARE = 70,     // internal error, e.g. a plugin answer that is not what it claims
  EXIT_CANT_CREATE = 73,  // an output file cannot be created
  EXIT_IO_ERROR = 74,     // reading or writing failed
};

// A failure that ends the command with a message (already in the GNU form, without the
// program name) and an exit code.
class CommandError : public std::runtime_error {
 public:
  CommandError(ExitCode code, const std::string& message)
      : std::runtime_error(message), code(code) {}
  ExitCode code;
};

// What the libraries' failures mean for the exit status: the one place that decides it.
ExitCode exitCodeOf(HostError::Reason reason);
ExitCode exitCodeOf(OutputError::Reason reason);

// Whether errno says that a file could not be opened or made at all, rather than read or
// written: its path is missing, forbidden, a folder or not one, a loop of links, too long,
// read-only or already there, or it is a FIFO or socket with no one at the other end (ENXIO).
// Such a failure is 66 for an input and 73 for an output; any other is 74.
bool opensFailure(int errorNumber) noexcept;

}  // namespace kestrin

#endif
