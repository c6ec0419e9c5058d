#ifndef KESTRIN_APP_PLAIN_TEXT_H
#define KESTRIN_APP_PLAIN_TEXT_H

#include <string>
#include <string_view>

namespace kestrin {

// How text that came from a file is written into kestrin's text answers and messages, so that
// no file can move the cursor, recolour the terminal, forge a report line or hide characters.
//
// A label is written bare when it is not empty and every character is printable and none is a
// space, '"', '\'', '\\' or a leading '#'. Otherwise it is written in double quotes, inside which
//   \"  \\  \t  \n  \r            stand for themselves,
//   \xHH                          for another ASCII control character or a byte that is not UTF-8,
//   \uHHHH                        for a C1 control (U+0080..U+009F) or an invisible formatting or
//                                 direction character (U+200B..U+200F, U+2028..U+202E,
//                                 U+2060..U+2069, U+FEFF),
// and every other character is itself. Splitting a line at unquoted spaces and undoing these
// escapes gives the labels back exactly.
std::string quotedLabel(std::string_view label);

// text with the same escapes for control, formatting and non-UTF-8 bytes, but no quotes and
// nothing else changed: for names inside messages and other prose.
std::string escapedText(std::string_view text);

// The shortest text that reads back as the same double.
std::string numberText(double value);

}  // namespace kestrin

#endif
