/*
 * Scans the bytes once from the front, testing plain ASCII a word at a time and decoding every
 * other sequence, and stops at the first that cannot be text.
 */
#include "TextCheck.h"

#include <cstdint>
#include <cstring>

namespace kestrin::io {

std::size_t findInvalidText(std::string_view text) noexcept {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  constexpr std::uint64_t HIGH = 0x8080808080808080ull;
  constexpr std::uint64_t ONES = 0x0101010101010101ull;
  std::size_t i = 0;
  while (i < n) {
    // Real files are mostly ASCII: skip eight bytes at a time while none is NUL or >= 0x80.
    while (i + 8 <= n) {
      std::uint64_t w;
      std::memcpy(&w, s + i, 8);
      // Subtracting 1 from a NUL byte sets its top bit, and ~w drops bytes that had it set
      // already. A borrow can mark a wrong byte only above a real NUL, so the word is still judged
      // rightly.
      if (((w & HIGH) | ((w - ONES) & ~w & HIGH)) != 0) break;
      i += 8;
    }
    if (i >= n) break;
    const unsigned char c = s[i];
    if (c == 0) return i;
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t length;
    std::uint32_t code;
    std::uint32_t smallest;
    if ((c & 0xE0) == 0xC0) {
      length = 2, code = c & 0x1Fu, smallest = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3, code = c & 0x0Fu, smallest = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4, code = c & 0x07u, smallest = 0x10000;
    } else {
      return i;
    }
    // Keeps the continuation loop from reading past the end.
    if (n - i < length) return i;
    for (std::size_t k = 1; k < length; ++k) {
      const unsigned char d = s[i + k];
      if ((d & 0xC0) != 0x80) return i;
      code = (code << 6) | (d & 0x3Fu);
    }
    // E2 82 AC builds 0x02, 0x82, then 0x20AC, which passes; C0 80 builds 0, below 0x80, and is
    // refused as overlong.
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return i;
    i += length;
  }
  return std::string_view::npos;
}

const char* describeInvalidText(char byte) noexcept {
  return byte == '\0' ? "nul byte in text (is this a binary file?)" : "invalid utf-8";
}

}  // namespace kestrin::io
