#ifndef KESTRIN_APP_OUTPUT_ERROR_H
#define KESTRIN_APP_OUTPUT_ERROR_H

#include <stdexcept>
#include <string>

namespace kestrin {

// An answer that cannot be shown, with a message in the GNU form (without the program name). The
// command layer decides what it means for the exit code.
class OutputError : public std::runtime_error {
 public:
  enum class Reason {
    TooLarge,  // the graph is beyond what a picture can show
    Renderer,  // the drawing library failed
  };

  OutputError(Reason reason, const std::string& message)
      : std::runtime_error(message), reason(reason) {}

  Reason reason;
};

}  // namespace kestrin

#endif
