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
// stands for one quote); quoting lets labels hold blanks or separators. Empty fields are refused.
class FieldSplitter {
 public:
  explicit FieldSplitter(EdgeListDialect dialect);

  // Replaces `fields` with those of `line` (the line last returned by `lines`, which locates
  // errors). The views stay valid until the next call or the next line.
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
  bool blanksSeparate_;
  std::string unquoted_;  // fields that had doubled quotes, unescaped
};

}  // namespace kestrin::io

#endif
