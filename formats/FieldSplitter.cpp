#include "FieldSplitter.h"

#include "Tokens.h"

namespace kestrin::io {

namespace {

const char* skipBlanks(const char* p, const char* end, char separator) noexcept {
  // In a tab-separated line only spaces are padding; a tab is the separator.
  while (p < end && isBlank(*p) && *p != separator) ++p;
  return p;
}

}  // namespace

const char* FieldSplitter::quotedField(const char* p, const char* end, const LineReader& lines,
                                       Field& field) {
  const char* open = p++;
  const char* start = p;
  bool doubled = false;
  for (;;) {
    if (p == end) throw lines.errorAt(open, "unterminated quoted field");
    if (*p == '"') {
      if (p + 1 < end && p[1] == '"') {
        doubled = true;
        p += 2;
        continue;
      }
      break;
    }
    ++p;
  }
  std::string_view text(start, static_cast<std::size_t>(p - start));
  if (doubled) {
    // unquoted_ was reserved for the whole line, so earlier views into it stay valid.
    const std::size_t offset = unquoted_.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
      unquoted_ += text[i];
      if (text[i] == '"') ++i;
    }
    text = std::string_view(unquoted_).substr(offset);
  }
  field = Field{text, open};
  return p + 1;
}

void FieldSplitter::split(std::string_view line, const LineReader& lines,
                          std::vector<Field>& fields) {
  fields.clear();
  unquoted_.clear();
  unquoted_.reserve(line.size());
  const char separator = dialect_ == EdgeListDialect::Tsv ? '\t' : ',';
  const bool blanksSeparate = dialect_ == EdgeListDialect::Plain;
  const char* p = line.data();
  const char* const end = p + line.size();

  p = skipBlanks(p, end, separator);
  if (p == end) return;
  for (;;) {
    Field field{};
    if (*p == separator) throw lines.errorAt(p, "empty field");
    if (*p == '"') {
      p = quotedField(p, end, lines, field);
    } else {
      const char* start = p;
      const char* last = p;  // one past the last non-blank character
      while (p < end && *p != separator) {
        if (isBlank(*p)) {
          if (blanksSeparate) break;
        } else {
          last = p + 1;
        }
        ++p;
      }
      field = Field{std::string_view(start, static_cast<std::size_t>(last - start)), start};
    }
    fields.push_back(field);

    const char* afterField = p;
    p = skipBlanks(p, end, separator);
    if (p == end) return;
    if (*p == separator) {
      const char* sep = p;
      p = skipBlanks(p + 1, end, separator);
      if (p == end) throw lines.errorAt(sep, "empty field after the last separator");
      continue;
    }
    // Only the plain dialect separates fields by blanks alone.
    if (!blanksSeparate || afterField == p) {
      throw lines.errorAt(p, "expected a separator after the quoted field");
    }
  }
}

}  // namespace kestrin::io
