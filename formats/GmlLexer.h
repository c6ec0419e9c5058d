#ifndef KESTRIN_FORMATS_GML_LEXER_H
#define KESTRIN_FORMATS_GML_LEXER_H

#include <cstdint>
#include <string>
#include <string_view>

#include <kestrin/io/LineReader.h>

namespace kestrin::io {

// Splits GML into keys, numbers, strings and brackets; '#' starts a comment to the end of
// the line. Strings may span lines and may use \" \\ \n \t \r escapes and the character
// entities &quot; &amp; &lt; &gt; &apos; &#N; &#xN;.
class GmlLexer {
 public:
  enum class Kind { Key, Integer, Real, String, Open, Close, End };

  struct Token {
    Kind kind = Kind::End;
    // Key and number: as written, valid until the next call. String: the unescaped content.
    std::string_view text;
    std::uint64_t line = 0;
    std::uint64_t column = 0;  // 0 for End
  };

  GmlLexer(LineReader& lines, std::size_t maxStringLength)
      : lines_(lines), maxString_(maxStringLength) {}

  Token next();

  ParseError errorAt(const Token& token, std::string message) const {
    return ParseError(lines_.fileName(), token.line, token.column, std::move(message));
  }

 private:
  Token readString(std::uint64_t line, std::uint64_t column);
  void appendEntity();

  LineReader& lines_;
  std::size_t maxString_;
  std::string_view line_;
  std::size_t pos_ = 0;
  bool started_ = false;
  std::string string_;
};

}  // namespace kestrin::io

#endif
