#include "PythonDict.h"

#include "Tokens.h"

namespace kestrin::io {

namespace {

const char* skipBlanks(const char* p, const char* end) noexcept {
  while (p < end && isBlank(*p)) ++p;
  return p;
}

// One past the closing quote of the string literal at p, or nullptr.
const char* endOfString(const char* p, const char* end) noexcept {
  const char quote = *p++;
  while (p < end) {
    if (*p == '\\') {
      p += 2;
      continue;
    }
    if (*p == quote) return p + 1;
    ++p;
  }
  return nullptr;
}

// The text of the string literal [open, close) without its quotes; escapes of quotes and
// backslashes are undone into `scratch` (which has room for the whole field, so that earlier
// views into it stay valid), others are kept as written.
std::string_view unquote(const char* open, const char* close, std::string& scratch) {
  const std::string_view inner(open + 1, static_cast<std::size_t>(close - open - 2));
  if (inner.find('\\') == std::string_view::npos) return inner;
  const std::size_t start = scratch.size();
  for (std::size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] == '\\' && i + 1 < inner.size() &&
        (inner[i + 1] == '\\' || inner[i + 1] == '\'' || inner[i + 1] == '"')) {
      ++i;
    }
    scratch += inner[i];
  }
  return std::string_view(scratch).substr(start);
}

}  // namespace

const char* endOfPythonGroup(const char* p, const char* end) noexcept {
  if (*p == '\'' || *p == '"') return endOfString(p, end);
  // Brackets nest at most as deep as the line is long; a count per kind is not needed, since a
  // mismatched closer is a syntax error that the caller's parse reports where it stands.
  std::size_t depth = 0;
  while (p < end) {
    const char c = *p;
    if (c == '\'' || c == '"') {
      p = endOfString(p, end);
      if (p == nullptr) return nullptr;
      continue;
    }
    if (c == '{' || c == '[' || c == '(') ++depth;
    if (c == '}' || c == ']' || c == ')') {
      if (--depth == 0) return p + 1;
    }
    ++p;
  }
  return nullptr;
}

void splitPythonDict(std::string_view text, const LineReader& lines,
                     std::vector<DictEntry>& entries, std::string& scratch) {
  entries.clear();
  scratch.clear();
  scratch.reserve(text.size());
  const char* p = text.data() + 1;                        // after '{'
  const char* const end = text.data() + text.size() - 1;  // the matching '}'
  p = skipBlanks(p, end);
  if (p == end) return;
  for (;;) {
    if (*p != '\'' && *p != '"') {
      throw lines.errorAt(p, "expected a quoted key in the attribute dictionary");
    }
    const char* keyEnd = endOfString(p, end);
    if (keyEnd == nullptr) throw lines.errorAt(p, "unterminated key in the attribute dictionary");
    DictEntry entry{unquote(p, keyEnd, scratch), p, {}, nullptr, DictEntry::Kind::Text};
    p = skipBlanks(keyEnd, end);
    if (p == end || *p != ':') {
      throw lines.errorAt(p, "expected ':' after the key in the attribute dictionary");
    }
    p = skipBlanks(p + 1, end);
    if (p == end) throw lines.errorAt(p, "expected a value in the attribute dictionary");
    const char* valueStart = p;
    if (*p == '\'' || *p == '"' || *p == '{' || *p == '[' || *p == '(') {
      p = endOfPythonGroup(p, end);
      if (p == nullptr) {
        throw lines.errorAt(valueStart, "unterminated value in the attribute dictionary");
      }
    } else {
      while (p < end && *p != ',' && !isBlank(*p)) ++p;
      const std::string_view word(valueStart, static_cast<std::size_t>(p - valueStart));
      entry.kind = word == "None"                      ? DictEntry::Kind::None
                   : word == "True" || word == "False" ? DictEntry::Kind::Text
                                                       : DictEntry::Kind::Number;
    }
    entry.value = std::string_view(valueStart, static_cast<std::size_t>(p - valueStart));
    entry.valueAt = valueStart;
    entries.push_back(entry);
    p = skipBlanks(p, end);
    if (p == end) return;
    if (*p != ',') throw lines.errorAt(p, "expected ',' or '}' in the attribute dictionary");
    p = skipBlanks(p + 1, end);
    if (p == end) return;  // Python accepts a trailing comma
  }
}

}  // namespace kestrin::io
