#ifndef KESTRIN_HOST_HOST_ERROR_H
#define KESTRIN_HOST_HOST_ERROR_H

#include <stdexcept>
#include <string>
#include <utility>

namespace kestrin {

// A plugin run that the host refuses or that fails, with a message in the GNU form (without the
// program name) and in words that suit every front end. Each front end (the command line, a
// language binding) maps the reason to its own way of failing, and may add in its own terms what
// the detail concerns (how its users give a parameter, the file the weights came from); none of
// that is decided here.
class HostError : public std::runtime_error {
 public:
  enum class Reason {
    BadParameter,  // an unknown, missing or malformed parameter, or an absent attribute
    BadInput,      // the plugin's check refused the graph
    Unavailable,   // no such plugin, not a selection, or its run failed
    PluginFailed,  // the plugin threw, whatever it threw
  };

  // What a front end may want to say in its own words, beside the message.
  enum class Detail {
    None,
    MissingParameter,      // `parameter` is mandatory and was not given
    UnsupportedParameter,  // `parameter` has a type that no text gives
    NotACut,               // a plugin that finds cuts answered with edges that are not one
    WeightTooLarge,        // the cut's weight is beyond the largest double
  };

  HostError(Reason reason, const std::string& message, Detail detail = Detail::None,
            std::string parameter = {})
      : std::runtime_error(message),
        reason(reason),
        detail(detail),
        parameter(std::move(parameter)) {}

  Reason reason;
  Detail detail;
  std::string parameter;  // the parameter of MissingParameter or UnsupportedParameter
};

}  // namespace kestrin

#endif
