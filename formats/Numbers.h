#ifndef KESTRIN_FORMATS_NUMBERS_H
#define KESTRIN_FORMATS_NUMBERS_H

#include <cstdint>
#include <string>
#include <string_view>

#include "Digits.h"

namespace kestrin::io {

enum class NumberStatus { Ok, Invalid, OutOfRange };

// parseDouble() for what is not a short integer.
NumberStatus parseDecimal(std::string_view text, double& value) noexcept;

// The whole of `text` as a decimal floating-point number ("inf" and "nan" included, a leading
// '+' allowed). Out of range means too large or too small for a double. Inline for its common
// case, a weight that is a small integer, which needs none of from_chars's generality.
inline NumberStatus parseDouble(std::string_view text, double& value) noexcept {
  std::uint32_t integer;
  if (parseDigits8(text, integer)) {
    value = integer;
    return NumberStatus::Ok;
  }
  return parseDecimal(text, value);
}

// The whole of `text` as an unsigned decimal integer (a leading '+' allowed).
NumberStatus parseUnsigned(std::string_view text, std::uint64_t& value) noexcept;

// The whole of `text` as a signed decimal integer.
NumberStatus parseSigned(std::string_view text, std::int64_t& value) noexcept;

// Written like a number, even one too large for a double: "1e999" is a bad weight, not a
// column name.
inline bool isNumber(std::string_view text) noexcept {
  double ignored;
  return parseDouble(text, ignored) != NumberStatus::Invalid;
}

// The message for a number that did not parse: "<what> '<text>' is not a number" or
// "... is out of range".
std::string numberProblem(std::string_view what, std::string_view text, NumberStatus status);

// Shortest text that reads back as the same double ("inf", "-inf", "nan" for the specials).
std::string formatNumber(double value);

// `text` quoted for a message, cut short when long, so a message never grows with the input.
std::string quoted(std::string_view text);

}  // namespace kestrin::io

#endif
