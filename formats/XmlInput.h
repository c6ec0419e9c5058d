#ifndef KESTRIN_FORMATS_XML_INPUT_H
#define KESTRIN_FORMATS_XML_INPUT_H

// What the XML readers (GraphML, GEXF) share: feeding expat a chunk at a time, so that memory
// stays bounded whatever the file's size, and the small lookups both grammars make.

#include <expat.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <exception>
#include <istream>
#include <new>
#include <cstdint>
#include <string>
#include <string_view>

#include <kestrin/io/Errors.h>
#include <kestrin/io/ReadOptions.h>

namespace kestrin::io::xml {

// A place in the file: expat's line, and its column counted from 1.
struct Position {
  std::uint64_t line = 0;
  std::uint64_t column = 0;
};

// Where `parser` is now (in a handler: the start of the event being handled).
inline Position positionOf(XML_Parser parser) noexcept {
  return Position{static_cast<std::uint64_t>(XML_GetCurrentLineNumber(parser)),
                  static_cast<std::uint64_t>(XML_GetCurrentColumnNumber(parser)) + 1};
}

// Whether `a` stands before `b` in the file.
inline bool earlier(const Position& a, const Position& b) noexcept {
  return a.line < b.line || (a.line == b.line && a.column < b.column);
}

// The value of the attribute `name` in expat's null-terminated name/value array, or nullptr.
// Linear in the element's attributes, which are few.
inline const XML_Char* findAttribute(const XML_Char** attributes, std::string_view name) noexcept {
  for (const XML_Char** a = attributes; *a != nullptr; a += 2) {
    if (name == a[0]) return a[1];
  }
  return nullptr;
}

// An optional sign and digits only: "2.5" or "1e3" for an attribute declared integral is a
// broken writer, not a rounding question.
inline bool isIntegerLiteral(std::string_view text) noexcept {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Feeds all of `in` to `parser`. `error` is where the handlers keep what they threw (rethrown
// here once expat returns), `progress` the byte index of the last event they saw: more than a
// line's length plus a chunk fed without an event is one piece of markup or text too long.
// errorHere(message) makes the ParseError at expat's position. An input of blanks only is an
// empty file.
template <typename ErrorHere>
void feed(XML_Parser parser, std::istream& in, const std::string& fileName,
          const ReadOptions& options, const std::exception_ptr& error, const XML_Index& progress,
          ErrorHere&& errorHere) {
  const auto chunk = static_cast<int>(std::min<std::size_t>(options.chunkSize, INT_MAX / 2));
  const auto slack =
      static_cast<XML_Index>(std::min<std::size_t>(options.maxLineLength, INT_MAX / 2)) + chunk;
  XML_Index fed = 0;
  bool sawText = false;
  for (;;) {
    void* buffer = XML_GetBuffer(parser, chunk);
    if (buffer == nullptr) throw std::bad_alloc();
    in.read(static_cast<char*>(buffer), chunk);
    const auto got = static_cast<int>(in.gcount());
    if (in.bad()) throw IoError(fileName, "cannot read", 0);
    const bool last = got < chunk;
    if (!sawText) {
      const char* bytes = static_cast<const char*>(buffer);
      sawText = std::any_of(bytes, bytes + got,
                            [](char c) { return !std::isspace(static_cast<unsigned char>(c)); });
      if (last && !sawText) throw ParseError(fileName, 1, 0, "empty file");
    }
    fed += got;
    const XML_Status status = XML_ParseBuffer(parser, got, last ? XML_TRUE : XML_FALSE);
    if (error) std::rethrow_exception(error);
    if (status != XML_STATUS_OK) {
      std::string message = XML_ErrorString(XML_GetErrorCode(parser));
      for (char& c : message) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      throw errorHere(message);
    }
    if (fed - progress > slack)
      throw errorHere("markup or text longer than " + std::to_string(slack) + " bytes");
    if (last) break;
  }
}

}  // namespace kestrin::io::xml

#endif
