#include "FieldSplitter.h"

#include <algorithm>
#include <cstdint>

#include "PythonDict.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrin::io {

namespace {

// Stores the members in place: a Field built on the stack and copied in is reloaded with wider
// loads than it was stored with, a store-forwarding stall on every field.
void append(std::vector<Field>& fields, std::string_view text, const char* at, bool quoted) {
  Field& field = fields.emplace_back();
  field.text = text;
  field.at = at;
  field.quoted = quoted;
}

// For the plain dialect: the fields of a line of at most 64 bytes whose tokens are separated by
// blanks alone, found from bit masks of the line (16 bytes at a time) rather than a byte at a
// time, whose branch at each token's end mispredicts on most lines. False, with `fields`
// untouched, when the line needs the general rules (a comma, a quote, a brace, or more bytes);
// reads up to LineReader::PADDING bytes past the line's end.
bool splitBlankSeparated(std::string_view line, std::vector<Field>& fields) {
#if defined(__SSE2__)
  const std::size_t n = line.size();
  if (n > 64) return false;
  std::uint64_t blank = 0;
  std::uint64_t special = 0;
  for (std::size_t i = 0; i < n; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + i));
    // Blanks are ' ' and 9..13 ('\n' never occurs within a line): v - 9 <= 4, unsigned.
    const __m128i low = _mm_sub_epi8(bytes, _mm_set1_epi8(9));
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(low, _mm_set1_epi8(4)), low);
    const __m128i space = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '));
    const __m128i other = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(',')),
                                                    _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'))),
                                       _mm_cmpeq_epi8(bytes, _mm_set1_epi8('{')));
    blank |=
        std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(control, space)))}
        << i;
    special |= std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(other))} << i;
  }
  const std::uint64_t inLine = n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
  if ((special & inLine) != 0) return false;
  const std::uint64_t text = ~blank & inLine;
  std::uint64_t starts = text & ~(text << 1);
  std::uint64_t ends = text & ~(text >> 1);  // the last byte of each token
  while (starts != 0) {
    const auto start = static_cast<std::size_t>(__builtin_ctzll(starts));
    const auto last = static_cast<std::size_t>(__builtin_ctzll(ends));
    append(fields, line.substr(start, last + 1 - start), line.data() + start, false);
    starts &= starts - 1;
    ends &= ends - 1;
  }
  return true;
#else
  (void)line;
  (void)fields;
  return false;
#endif
}

}  // namespace

FieldSplitter::FieldSplitter(EdgeListDialect dialect, char separator)
    : separator_(separator), plain_(dialect == EdgeListDialect::Plain) {
  for (const char c : {' ', '\t', '\r', '\v', '\f'}) {
    classes_[static_cast<unsigned char>(c)] = CharClass::Blank;
  }
  classes_['"'] = CharClass::Quote;
  // A tab that separates is no padding.
  classes_[static_cast<unsigned char>(separator)] = CharClass::Separator;
}

const char* FieldSplitter::quotedField(const char* p, const char* end, const LineReader& lines,
                                       std::vector<Field>& fields) {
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
    // unquoted_ has room for the whole line, so earlier views into it stay valid.
    const std::size_t offset = unquoted_.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
      unquoted_ += text[i];
      if (text[i] == '"') ++i;
    }
    text = std::string_view(unquoted_).substr(offset);
  }
  append(fields, text, open, true);
  return p + 1;
}

void FieldSplitter::split(std::string_view line, const LineReader& lines,
                          std::vector<Field>& fields) {
  fields.clear();
  unquoted_.clear();
  if (plain_ && splitBlankSeparated(line, fields)) return;
  if (unquoted_.capacity() < line.size()) unquoted_.reserve(line.size());
  const char* p = line.data();
  const char* const end = p + line.size();

  while (p < end && classOf(*p) == CharClass::Blank) ++p;
  if (p == end) return;
  for (;;) {
    const char* const start = p;
    const char* what = "quoted field";  // what a missing separator comes after
    const CharClass first = classOf(*p);
    if (first == CharClass::Separator) {
      if (plain_) throw lines.errorAt(p, "empty field");
      append(fields, std::string_view(p, 0), p, false);
    } else if (first == CharClass::Quote) {
      p = quotedField(p, end, lines, fields);
    } else if (plain_ && *p == '{' && fields.size() >= 2) {
      p = endOfPythonGroup(p, end);
      if (p == nullptr) throw lines.errorAt(start, "unterminated attribute dictionary");
      append(fields, std::string_view(start, static_cast<std::size_t>(p - start)), start, false);
      what = "attribute dictionary";
    } else if (plain_) {
      while (p < end && classOf(*p) != CharClass::Blank && classOf(*p) != CharClass::Separator) {
        ++p;
      }
      append(fields, std::string_view(start, static_cast<std::size_t>(p - start)), start, false);
    } else {
      const char* last = p;  // one past the last non-blank character
      for (; p < end; ++p) {
        const CharClass c = classOf(*p);
        if (c == CharClass::Separator) break;
        if (c != CharClass::Blank) last = p + 1;
      }
      append(fields, std::string_view(start, static_cast<std::size_t>(last - start)), start, false);
    }

    const char* afterField = p;
    while (p < end && classOf(*p) == CharClass::Blank) ++p;
    if (p == end) return;
    if (classOf(*p) == CharClass::Separator) {
      const char* separator = p++;
      while (p < end && classOf(*p) == CharClass::Blank) ++p;
      if (p == end) {
        if (plain_) throw lines.errorAt(separator, "empty field after the last separator");
        append(fields, std::string_view(p, 0), p, false);
        return;
      }
      continue;
    }
    // Only the plain dialect separates fields by blanks alone.
    if (!plain_ || afterField == p) {
      throw lines.errorAt(p, std::string("expected a separator after the ") + what);
    }
  }
}

char detectSeparator(std::string_view firstLine, EdgeListDialect dialect) noexcept {
  const char own = dialect == EdgeListDialect::Tsv ? '\t' : ',';
  std::size_t commas = 0;
  std::size_t semicolons = 0;
  std::size_t tabs = 0;
  bool inQuotes = false;
  for (const char c : firstLine) {
    if (c == '"') inQuotes = !inQuotes;
    if (inQuotes) continue;
    commas += c == ',';
    semicolons += c == ';';
    tabs += c == '\t';
  }
  if ((own == ',' ? commas : tabs) > 0) return own;
  const std::size_t most = std::max({commas, semicolons, tabs});
  if (most == 0) return own;
  return most == commas ? ',' : most == tabs ? '\t' : ';';
}

std::string separatorName(char separator) {
  if (separator == '\t') return "tab";
  return std::string("'") + separator + "'";
}

}  // namespace kestrin::io
