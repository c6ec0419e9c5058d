#include "ExitCode.h"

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

}  // namespace kestrin
