#ifndef KESTRIN_FORMATS_DIGITS_H
#define KESTRIN_FORMATS_DIGITS_H

#include <cstdint>
#include <cstring>
#include <string_view>

namespace kestrin::io {

// The value of `text` when it is 1 to 8 ASCII digits, found without a branch per digit: the
// lengths of labels and weights vary from line to line, and a loop that stops at the first
// non-digit mispredicts its exit on almost every one. Reads only the bytes of `text`.
inline bool parseDigits8(std::string_view text, std::uint32_t& value) noexcept {
  const std::size_t n = text.size();
  if (n == 0 || n > 8) return false;
  const char* p = text.data();
  // The n bytes of text in the low bytes of `word`, by loads that stay inside the text: two
  // overlapping 4-byte loads, or the first, middle and last byte.
  std::uint64_t word;
  if (n >= 4) {
    std::uint32_t low;
    std::uint32_t high;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + n - 4, 4);
    word = low | (std::uint64_t{high} << (8 * (n - 4)));
  } else {
    word = std::uint64_t{static_cast<unsigned char>(p[0])} |
           std::uint64_t{static_cast<unsigned char>(p[n / 2])} << 8 * (n / 2) |
           std::uint64_t{static_cast<unsigned char>(p[n - 1])} << 8 * (n - 1);
  }
  // As eight digits with leading zeros: the text moves to the high bytes, '0's fill the rest.
  if (n < 8) word = (word << (8 * (8 - n))) | (0x3030303030303030ull >> (8 * n));
  // Every byte in '0'..'9': adding 0x46 carries into the high bit above '9', subtracting '0'
  // borrows into it below '0'.
  if ((((word + 0x4646464646464646ull) | (word - 0x3030303030303030ull)) & 0x8080808080808080ull) !=
      0)
    return false;
  word -= 0x3030303030303030ull;
  // Pairs, then quadruples, then the whole: the first byte is the most significant digit.
  word = word * 10 + (word >> 8);
  word = (((word & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
          (((word >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
         32;
  value = static_cast<std::uint32_t>(word);
  return true;
}

}  // namespace kestrin::io

#endif  // KESTRIN_FORMATS_DIGITS_H
