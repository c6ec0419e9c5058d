/*
 * Turns text into numbers and back. The parsers strip one leading '+' and share a routine that
 * accepts text only when from_chars consumes all of it; a failure is a status, which numberProblem
 * words for the user.
 */
#include "Numbers.h"

#include <charconv>
#include <system_error>

namespace kestrin::io {

namespace {

std::string_view withoutPlus(std::string_view text) noexcept {
  // from_chars takes no '+'. "+-5" and "++5" keep theirs, so they stay invalid.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  return text;
}

template <typename T>
NumberStatus parseWhole(std::string_view text, T& value) noexcept {
  if (text.empty()) return NumberStatus::Invalid;
  T parsed{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // Tested before the range, so "1e999x" is Invalid while "1e999" is OutOfRange.
  if (end != text.data() + text.size()) return NumberStatus::Invalid;
  if (error == std::errc::result_out_of_range) return NumberStatus::OutOfRange;
  if (error != std::errc()) return NumberStatus::Invalid;
  // A failed parse leaves the caller's value untouched.
  value = parsed;
  return NumberStatus::Ok;
}

}  // namespace

NumberStatus parseDecimal(std::string_view text, double& value) noexcept {
  return parseWhole(withoutPlus(text), value);
}

NumberStatus parseUnsigned(std::string_view text, std::uint64_t& value) noexcept {
  return parseWhole(withoutPlus(text), value);
}

NumberStatus parseSigned(std::string_view text, std::int64_t& value) noexcept {
  return parseWhole(withoutPlus(text), value);
}

std::string numberProblem(std::string_view what, std::string_view text, NumberStatus status) {
  std::string message(what);
  message += ' ';
  message += quoted(text);
  message += status == NumberStatus::OutOfRange ? " is out of range" : " is not a number";
  return message;
}

std::string formatNumber(double value) {
  // Enough for the longest shortest form, 24 characters as in -2.2250738585072014e-308; to_chars
  // adds no terminator.
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) return "?";
  return std::string(buffer, end);
}

std::string quoted(std::string_view text) {
  constexpr std::size_t SHOWN = 40;
  std::string result = "'";
  if (text.size() <= SHOWN) {
    result.append(text);
  } else {
    // Cut at a UTF-8 boundary so the message itself stays valid text.
    std::size_t cut = SHOWN;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    // A two-byte character at bytes 39 and 40 moves cut to 39, dropping it whole.
    result.append(text.substr(0, cut));
    result += "...";
  }
  result += '\'';
  return result;
}

}  // namespace kestrin::io
