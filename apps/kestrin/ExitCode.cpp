/*
 * Turns the failure reasons of the host and of the drawing code into exit codes, and sorts errno
 * values into failures to open and all others.
 */
#include "ExitCode.h"

#include <cerrno>

namespace kestrin {

ExitCode exitCodeOf(HostError::Reason reason) {
  switch (reason) {
    case HostError::Reason::BadParameter:
      return EXIT_USAGE;
    case HostError::Reason::BadInput:
      return EXIT_DATA;
    case HostError::Reason::Unavailable:
      return EXIT_UNAVAILABLE;
    case HostError::Reason::PluginFailed:
      return EXIT_SOFTWARE;
  }
  // Reached for a value no case names. Having no default in the switch lets compilers warn when a
  // reason is added.
  return EXIT_SOFTWARE;
}

ExitCode exitCodeOf(OutputError::Reason reason) {
  switch (reason) {
    case OutputError::Reason::TooLarge:
      return EXIT_USAGE;
    case OutputError::Reason::Renderer:
      return EXIT_SOFTWARE;
  }
  return EXIT_SOFTWARE;
}

bool opensFailure(int errorNumber) noexcept {
  switch (errorNumber) {
    case ENOENT:
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
    case EROFS:
    case EEXIST:
    case ENXIO:
      return true;
    default:
      return false;
  }
}

}  // namespace kestrin
