#ifndef KESTRIN_FORMATS_TEXT_CHECK_H
#define KESTRIN_FORMATS_TEXT_CHECK_H

#include <cstddef>
#include <string_view>

namespace kestrin::io {

// Offset of the first byte that cannot be part of text (a NUL byte or a byte that breaks UTF-8:
// bad lead or continuation byte, overlong form, surrogate, beyond U+10FFFF, cut-off sequence),
// or std::string_view::npos when the whole of `text` is valid UTF-8 without NUL.
std::size_t findInvalidText(std::string_view text) noexcept;

// The message for the byte findInvalidText() stopped at.
const char* describeInvalidText(char byte) noexcept;

}  // namespace kestrin::io

#endif
