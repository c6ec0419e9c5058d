#ifndef KESTRIN_FORMATS_FIELD_SPLITTER_H
#define KESTRIN_FORMATS_FIELD_SPLITTER_H

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <kestrin/io/EdgeListDialect.h>
#include <kestrin/io/LineReader.h>

namespace kestrin::io {

struct Field {
  std::string_view text;  // without quotes and surrounding blanks
  const char* at;         // where the field starts in the line, for messages
  bool quoted = false;    // written in double quotes ("" is then an empty text, not a gap)
};

// Splits an edge list line into fields. A field may be double-quoted (a doubled quote inside
// stands for one quote); quoting lets labels hold blanks or separators.
//
// In the plain dialect fields are separated by blanks or by one separator (','), empty fields
// are refused, and a third or later field that starts with '{' runs to its matching '}' (the
// attribute dictionary networkx writes, blanks and all). In CSV and TSV only the separator
// separates, blanks around a field are dropped, and an empty field (nothing between two
// separators, or after the last) is a field with an empty text that is not quoted.
class FieldSplitter {
 public:
  // `separator` is ',' for the plain dialect; CSV and TSV take the one their file uses.
  FieldSplitter(EdgeListDialect dialect, char separator);

  char separator() const noexcept { return separator_; }

  // Replaces `fields` with those of `line`, the line last returned by `lines`, which locates
  // errors; up to LineReader::PADDING bytes past its end are read. The views stay valid until
  // the next call or the next line.
  void split(std::string_view line, const LineReader& lines, std::vector<Field>& fields);

  // Whether the field's text lives in the splitter (a quoted field with doubled quotes) rather
  // than in the line, and so only until the next call.
  bool holds(const Field& field) const noexcept {
    return !unquoted_.empty() && field.text.data() >= unquoted_.data() &&
           field.text.data() <= unquoted_.data() + unquoted_.size();
  }

 private:
  enum class CharClass : unsigned char { Text, Blank, Separator, Quote };

  CharClass classOf(char c) const noexcept { return classes_[static_cast<unsigned char>(c)]; }
  const char* quotedField(const char* p, const char* end, const LineReader& lines,
                          std::vector<Field>& fields);

  std::array<CharClass, 256> classes_{};
  char separator_;
  bool plain_;
  std::string unquoted_;  // fields that had doubled quotes, unescaped
};

// The separator a CSV or TSV file uses, from its first line: the dialect's own (',' or tab)
// when the line has one outside quotes, else whichever of ',', ';' and tab it has most of
// (spreadsheets in many locales write ';'), else the dialect's own.
char detectSeparator(std::string_view firstLine, EdgeListDialect dialect) noexcept;

// How messages name a separator: "','", "';'", "tab".
std::string separatorName(char separator);

}  // namespace kestrin::io

#endif
