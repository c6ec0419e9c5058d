#ifndef KESTRIN_FORMATS_TOKENS_H
#define KESTRIN_FORMATS_TOKENS_H

#include <cstddef>
#include <string_view>

namespace kestrin::io {

// Blanks between tokens of the line-oriented formats ('\r' included for CRLF leftovers).
inline bool isBlank(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Offset of the first non-blank character of `line`, or npos for a blank line.
inline std::size_t firstNonBlank(std::string_view line) noexcept {
  std::size_t i = 0;
  while (i < line.size() && isBlank(line[i])) ++i;
  return i == line.size() ? std::string_view::npos : i;
}

// The next blank-separated token of `line` at or after `pos`, which moves past it;
// an empty view (pointing at the end of the line) when none is left.
inline std::string_view nextToken(std::string_view line, std::size_t& pos) noexcept {
  while (pos < line.size() && isBlank(line[pos])) ++pos;
  const std::size_t start = pos;
  while (pos < line.size() && !isBlank(line[pos])) ++pos;
  return line.substr(start, pos - start);
}

// Whether a equals lowerCase, ignoring the case of a's ASCII letters (lowerCase is in lower case).
inline bool equalsIgnoreCase(std::string_view a, std::string_view lowerCase) noexcept {
  if (a.size() != lowerCase.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (x != lowerCase[i]) return false;
  }
  return true;
}

}  // namespace kestrin::io

#endif
