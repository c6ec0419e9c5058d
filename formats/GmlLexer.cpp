/*
 * Cuts one token per call out of the lines a LineReader supplies, keeping its place in line_ and
 * pos_ between calls. The first character of a token decides its kind, and a quote hands over to
 * readString, which builds the unescaped text in string_ and calls appendEntity at each '&'. All
 * three move the same pos_, so scanning resumes right after the closing quote. Numbers are only
 * delimited here, not converted. Input that fits no token is thrown as an error with its position.
 */
#include "GmlLexer.h"

#include <charconv>
#include <cstdio>

#include "Tokens.h"

namespace kestrin::io {

namespace {

bool isKeyStart(char c) noexcept {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isKeyChar(char c) noexcept {
  return isKeyStart(c) || (c >= '0' && c <= '9');
}

bool isNumberChar(char c) noexcept {
  return (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E';
}

bool isInfinity(std::string_view text) noexcept {
  const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
  return text.size() == 3 && lower(text[0]) == 'i' && lower(text[1]) == 'n' &&
         lower(text[2]) == 'f';
}

// No newline in the set, since the text arrives line by line. A quote or bracket may follow a
// token without a blank, as in graph[.
bool endsToken(char c) noexcept {
  return isBlank(c) || c == '[' || c == ']' || c == '"' || c == '#';
}

// Two bytes for 0xE9: 0xC0 | 3 and 0x80 | 0x29, giving C3 A9. The caller has already refused
// surrogates and codes above 0x10FFFF, so four bytes are enough.
void appendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

GmlLexer::Token GmlLexer::next() {
  for (;;) {
    if (!started_ || pos_ >= line_.size()) {
      if (!lines_.next(line_)) return Token{Kind::End, {}, lines_.endLineNumber(), 0};
      started_ = true;
      pos_ = 0;
      continue;
    }
    const char c = line_[pos_];
    if (isBlank(c)) {
      ++pos_;
      continue;
    }
    if (c == '#') {
      pos_ = line_.size();
      continue;
    }
    const std::uint64_t line = lines_.lineNumber();
    // Counted in bytes from 1, and taken before pos_ moves so that it marks the token's start.
    const std::uint64_t column = pos_ + 1;
    if (c == '[' || c == ']') {
      ++pos_;
      return Token{c == '[' ? Kind::Open : Kind::Close, line_.substr(pos_ - 1, 1), line, column};
    }
    if (c == '"') return readString(line, column);
    const std::size_t start = pos_;
    if (isKeyStart(c)) {
      while (pos_ < line_.size() && isKeyChar(line_[pos_])) ++pos_;
    } else if (isNumberChar(c)) {
      while (pos_ < line_.size() && isNumberChar(line_[pos_])) ++pos_;
      // A signed infinity, as networkx writes one ("+INF", "-INF") and so does the GML writer.
      if (pos_ == start + 1 && (c == '+' || c == '-') && isInfinity(line_.substr(pos_, 3)))
        pos_ += 3;
    }
    // Either no token starts with this character, or a run stops against one that cannot end it:
    // "12abc" fails at the 'a'. In both cases pos_ is inside the line, so reading line_[pos_]
    // below is valid.
    if (pos_ == start || (pos_ < line_.size() && !endsToken(line_[pos_]))) {
      const auto byte = static_cast<unsigned char>(line_[pos_]);
      char shown[32];
      if (byte >= 0x20 && byte < 0x7F) {
        std::snprintf(shown, sizeof shown, "'%c'", byte);
      } else {
        std::snprintf(shown, sizeof shown, "byte 0x%02x", byte);
      }
      throw lines_.errorAt(line_.data() + pos_, std::string("unexpected character ") + shown);
    }
    const std::string_view text = line_.substr(start, pos_ - start);
    if (isKeyStart(c)) return Token{Kind::Key, text, line, column};
    // The 'n' catches the signed infinities: "+INF" and "1e5" are Real, "-7" is Integer.
    const bool real = text.find_first_of(".eEnN") != std::string_view::npos;
    return Token{real ? Kind::Real : Kind::Integer, text, line, column};
  }
}

GmlLexer::Token GmlLexer::readString(std::uint64_t line, std::uint64_t column) {
  // The returned token views this buffer, so the next string read overwrites its text.
  string_.clear();
  ++pos_;
  for (;;) {
    // Each line end crossed adds one '\n', empty lines included. If the input runs out, the error
    // points at the opening quote.
    if (pos_ >= line_.size()) {
      if (!lines_.next(line_)) {
        throw ParseError(lines_.fileName(), line, column, "string is never closed");
      }
      pos_ = 0;
      string_ += '\n';
    }
    // Tested on every turn, so a string running over many lines cannot grow without bound. The
    // count is of unescaped bytes.
    if (string_.size() > maxString_) {
      throw ParseError(lines_.fileName(), line, column,
                       "string longer than " + std::to_string(maxString_) + " bytes");
    }
    // Copy the plain run up to the next special character at once.
    std::size_t stop = pos_;
    while (stop < line_.size() && line_[stop] != '"' && line_[stop] != '\\' && line_[stop] != '&')
      ++stop;
    string_.append(line_.data() + pos_, stop - pos_);
    pos_ = stop;
    if (pos_ >= line_.size()) continue;
    const char c = line_[pos_];
    if (c == '"') {
      ++pos_;
      return Token{Kind::String, string_, line, column};
    }
    if (c == '&') {
      appendEntity();
      continue;
    }
    // A backslash: known escapes stand for their character, anything else is kept as written.
    if (pos_ + 1 >= line_.size()) {
      string_ += '\\';
      ++pos_;
      continue;
    }
    const char e = line_[pos_ + 1];
    switch (e) {
      case '"':
        string_ += '"';
        break;
      case '\\':
        string_ += '\\';
        break;
      case 'n':
        string_ += '\n';
        break;
      case 't':
        string_ += '\t';
        break;
      case 'r':
        string_ += '\r';
        break;
      // Only the backslash is consumed; the character after it goes through the loop as usual, so
      // \&lt; becomes \<.
      default:
        string_ += '\\';
        ++pos_;
        continue;
    }
    pos_ += 2;
  }
}

void GmlLexer::appendEntity() {
  // line_[pos_] is '&'. An unknown or malformed entity is kept as plain text. No entity name is
  // longer than 10 bytes, so the ';' is looked for only that far: searching the rest of the line
  // for every '&' made a line of '&'s quadratic (a megabyte took minutes).
  constexpr std::size_t LONGEST_NAME = 10;
  // The window holds the '&', ten name bytes and the ';'. It is cut from the line's start so that
  // find returns a position in line_.
  const std::size_t semicolon = line_.substr(0, pos_ + LONGEST_NAME + 2).find(';', pos_);
  const std::size_t length = semicolon == std::string_view::npos ? 0 : semicolon - pos_ - 1;
  if (semicolon != std::string_view::npos && length > 0 && length <= LONGEST_NAME) {
    const std::string_view name = line_.substr(pos_ + 1, length);
    const char* replacement = nullptr;
    if (name == "quot")
      replacement = "\"";
    else if (name == "amp")
      replacement = "&";
    else if (name == "lt")
      replacement = "<";
    else if (name == "gt")
      replacement = ">";
    else if (name == "apos")
      replacement = "'";
    if (replacement != nullptr) {
      string_ += replacement;
      pos_ = semicolon + 1;
      return;
    }
    if (name.size() >= 2 && name[0] == '#') {
      const bool hex = name[1] == 'x' || name[1] == 'X';
      const std::string_view digits = name.substr(hex ? 2 : 1);
      std::uint32_t code = 0;
      const auto [end, error] =
          std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
      // Digits must fill the whole name: "&#x41;" gives 'A', while "&#12z;" stays as text.
      const bool valid = error == std::errc() && end == digits.data() + digits.size() &&
                         !digits.empty() && code != 0 && code <= 0x10FFFF &&
                         !(code >= 0xD800 && code <= 0xDFFF);
      if (valid) {
        appendUtf8(string_, code);
        pos_ = semicolon + 1;
        return;
      }
    }
  }
  // Only the '&' is consumed, so an entity starting inside the rejected name is still found:
  // "&x&lt;" becomes "&x<".
  string_ += '&';
  ++pos_;
}

}  // namespace kestrin::io
