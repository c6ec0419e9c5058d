#ifndef KESTRIN_HOST_HOST_ERROR_H
#define KESTRIN_HOST_HOST_ERROR_H

#include <stdexcept>
#include <string>

namespace kestrin {

// A plugin run that the host refuses or that fails, with a message in the GNU form (without the
// program name). Each front end (the command line, a language binding) maps the reason to its own
// way of failing; none of them is decided here.
class HostError : public std::runtime_error {
 public:
  enum class Reason {
    BadParameter,  // an unknown, missing or malformed parameter, or an absent attribute
    BadInput,      // the plugin's check refused the graph
    Unavailable,   // no such plugin, not a selection, or its run failed
    PluginFailed,  // the plugin threw, whatever it threw
  };

  HostError(Reason reason, const std::string& message)
      : std::runtime_error(message), reason(reason) {}

  Reason reason;
};

}  // namespace kestrin

#endif
