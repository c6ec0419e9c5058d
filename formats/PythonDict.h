#ifndef KESTRIN_FORMATS_PYTHON_DICT_H
#define KESTRIN_FORMATS_PYTHON_DICT_H

#include <string>
#include <string_view>
#include <vector>

#include <kestrin/io/LineReader.h>

namespace kestrin::io {

// One entry of a dictionary written as Python writes it, the data column of networkx's
// write_edgelist: {'weight': 4, 'color': 'red'}.
struct DictEntry {
  enum class Kind {
    Number,  // a literal that may be a number (parse `value` to know): 4, -2.5, 1e-05, inf, nan
    Text,    // a string, True or False, or a nested list, tuple, set or dictionary
    None,    // None: no value
  };
  std::string_view key;  // without its quotes, escapes undone
  const char* keyAt;     // where the key starts in the line, for messages
  std::string_view value;
  const char* valueAt;
  Kind kind;
};

// Splits `text`, one field of the line last returned by `lines` from its '{' to its matching
// '}', into its entries, replacing `entries`. Keys must be string literals. Views point into the
// line or into `scratch` (keys with escapes), valid until the next call. Throws a ParseError at
// the first place that does not follow the syntax.
void splitPythonDict(std::string_view text, const LineReader& lines,
                     std::vector<DictEntry>& entries, std::string& scratch);

// A Python string literal without its quotes when it has no escapes to undo; anything else
// (True, None, a list, a string with escapes) as written.
inline std::string_view pythonText(std::string_view literal) noexcept {
  if (literal.size() >= 2 && (literal.front() == '\'' || literal.front() == '"') &&
      literal.back() == literal.front() && literal.find('\\') == std::string_view::npos)
    return literal.substr(1, literal.size() - 2);
  return literal;
}

// The end of the Python literal or bracketed group starting at p (a quote, or '{', '[', '('):
// one past its closing character, or nullptr when `end` comes first. Quotes inside brackets and
// escapes inside quotes are followed, so that "{'a': '}'}" ends at its last brace.
const char* endOfPythonGroup(const char* p, const char* end) noexcept;

}  // namespace kestrin::io

#endif
