#ifndef KESTRIN_FORMATS_FIELD_SPLITTER_H
#define KESTRIN_FORMATS_FIELD_SPLITTER_H

#include <string>
#include <string_view>
#include <vector>

#include <kestrin/io/EdgeListDialect.h>
#include <kestrin/io/LineReader.h>

namespace kestrin::io {

struct Field {
  std::string_view text;  // without quotes and surrounding blanks
  const char* at;         // where the field starts in the line, for messages
};

// Splits an edge list line into fields. A field may be double-quoted (a doubled quote inside
// stands for one quote); quoting lets labels hold blanks or separators. Empty fields are refused.
class FieldSplitter {
 public:
  explicit FieldSplitter(EdgeListDialect dialect) : dialect_(dialect) {}

  // Replaces `fields` with those of `line` (the line last returned by `lines`, which locates
  // errors). The views stay valid until the next call or the next line.
  void split(std::string_view line, const LineReader& lines, std::vector<Field>& fields);

 private:
  const char* quotedField(const char* p, const char* end, const LineReader& lines, Field& field);

  EdgeListDialect dialect_;
  std::string unquoted_;  // fields that had doubled quotes, unescaped
};

}  // namespace kestrin::io

#endif
