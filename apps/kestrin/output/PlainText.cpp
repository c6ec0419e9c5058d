#include "PlainText.h"

#include <charconv>
#include <cstdint>

namespace kestrin {
namespace {

const char* const HEX = "0123456789abcdef";

// One character of UTF-8: its code point and length, or length 0 for a byte that does not start
// a well-formed sequence (overlong forms and surrogates included).
struct Character {
  std::uint32_t codePoint;
  std::size_t length;
};

Character decode(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char first = byte(0);
  if (first < 0x80) return {first, 1};
  std::size_t length = 0;
  std::uint32_t point = 0;
  std::uint32_t least = 0;
  if ((first & 0xE0) == 0xC0) {
    length = 2, point = first & 0x1Fu, least = 0x80;
  } else if ((first & 0xF0) == 0xE0) {
    length = 3, point = first & 0x0Fu, least = 0x800;
  } else if ((first & 0xF8) == 0xF0) {
    length = 4, point = first & 0x07u, least = 0x10000;
  } else {
    return {0, 0};
  }
  if (at + length > text.size()) return {0, 0};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {0, 0};
    point = (point << 6) | (byte(i) & 0x3Fu);
  }
  if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return {0, 0};
  return {point, length};
}

// Characters that change how a terminal shows what follows, or that show as nothing.
bool invisible(std::uint32_t c) {
  return (c >= 0x80 && c <= 0x9F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
}

void appendByte(std::string& out, unsigned char byte) {
  out += "\\x";
  out += HEX[byte >> 4];
  out += HEX[byte & 15];
}

void appendCodePoint(std::string& out, std::uint32_t c) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += HEX[(c >> shift) & 15];
}

// Appends text with every control, formatting and non-UTF-8 byte escaped; quoting also escapes
// the quote and the backslash. Answers whether anything needed escaping or quoting.
bool escapeInto(std::string& out, std::string_view text, bool quoting) {
  bool changed = false;
  for (std::size_t i = 0; i < text.size();) {
    const Character c = decode(text, i);
    if (c.length == 0) {
      appendByte(out, static_cast<unsigned char>(text[i]));
      changed = true;
      ++i;
      continue;
    }
    const std::uint32_t point = c.codePoint;
    if (point == '\n' || point == '\t' || point == '\r') {
      out += point == '\n' ? "\\n" : point == '\t' ? "\\t" : "\\r";
      changed = true;
    } else if (point < 0x20 || point == 0x7F) {
      appendByte(out, static_cast<unsigned char>(point));
      changed = true;
    } else if (invisible(point)) {
      appendCodePoint(out, point);
      changed = true;
    } else if (quoting && (point == '"' || point == '\\')) {
      out += '\\';
      out += static_cast<char>(point);
      changed = true;
    } else {
      out.append(text.substr(i, c.length));
      if (quoting && (point == ' ' || point == '\'' || (point == '#' && i == 0))) changed = true;
    }
    i += c.length;
  }
  return changed;
}

}  // namespace

std::string quotedLabel(std::string_view label) {
  std::string quoted = "\"";
  const bool needsQuotes = escapeInto(quoted, label, true) || label.empty();
  if (!needsQuotes) return std::string(label);
  quoted += '"';
  return quoted;
}

std::string escapedText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  escapeInto(out, text, false);
  return out;
}

std::string numberText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace kestrin
