#ifndef KESTRIN_FORMATS_XML_OUTPUT_H
#define KESTRIN_FORMATS_XML_OUTPUT_H

// What the XML writers (GraphML, GEXF) share: buffered output with escaping, the check that a
// text can be written in XML at all, and xsd:double spellings.

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Numbers.h"
#include "TextCheck.h"

namespace kestrin::io::xml {

// Collects the output in a string and hands it to the stream in large pieces.
class Output {
 public:
  explicit Output(std::ostream& out) : out_(out) { text_.reserve(FLUSH_AT + 4096); }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  Output& operator<<(std::string_view text) {
    text_.append(text);
    if (text_.size() >= FLUSH_AT) flush();
    return *this;
  }

  // Text escaped for use inside an attribute value or element content.
  Output& escaped(std::string_view text) {
    for (const char c : text) {
      switch (c) {
        case '&':
          text_ += "&amp;";
          break;
        case '<':
          text_ += "&lt;";
          break;
        case '>':
          text_ += "&gt;";
          break;
        case '"':
          text_ += "&quot;";
          break;
        case '\'':
          text_ += "&apos;";
          break;
        // Attribute values would turn these into spaces; character references keep them.
        case '\t':
          text_ += "&#9;";
          break;
        case '\n':
          text_ += "&#10;";
          break;
        case '\r':
          text_ += "&#13;";
          break;
        default:
          text_ += c;
      }
    }
    if (text_.size() >= FLUSH_AT) flush();
    return *this;
  }

  void flush() {
    out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
  }

 private:
  static constexpr std::size_t FLUSH_AT = std::size_t{1} << 16;
  std::ostream& out_;
  std::string text_;
};

// XML 1.0 has no way to write NUL, most C0 controls, or broken UTF-8, not even escaped.
inline void checkWritable(std::string_view text, const std::string& what) {
  if (findInvalidText(text) != std::string_view::npos) {
    throw std::invalid_argument(what + " is not valid utf-8 text");
  }
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') {
      throw std::invalid_argument(what + " contains a control character xml cannot hold");
    }
  }
  // Nor the noncharacters U+FFFE and U+FFFF (valid UTF-8: EF BF BE, EF BF BF), which XML
  // excludes too: a parser refuses the whole document.
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    if (text[i] == '\xEF' && text[i + 1] == '\xBF' &&
        (text[i + 2] == '\xBE' || text[i + 2] == '\xBF')) {
      throw std::invalid_argument(what + " contains a character xml cannot hold");
    }
  }
}

// xsd:double spellings for the values to_chars writes as inf and nan.
inline std::string xmlNumber(double value) {
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  return formatNumber(value);
}

}  // namespace kestrin::io::xml

#endif
