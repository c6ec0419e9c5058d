#include "ExitCode.h"

namespace kestrin {

ExitCode exitCodeOf(HostError::Reason reason) {
  switch (reason) {
    case HostError::Reason::BAD_PARAMETER:
      return EXIT_USAGE;
    case HostError::Reason::BAD_INPUT:
      return EXIT_DATA;
    case HostError::Reason::UNAVAILABLE:
      return EXIT_UNAVAILABLE;
  }
  return EXIT_SOFTWARE;
}

ExitCode exitCodeOf(OutputError::Reason reason) {
  switch (reason) {
    case OutputError::Reason::TOO_LARGE:
      return EXIT_USAGE;
    case OutputError::Reason::RENDERER:
      return EXIT_SOFTWARE;
  }
  return EXIT_SOFTWARE;
}

}  // namespace kestrin
