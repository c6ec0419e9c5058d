#ifndef KESTRIN_HOST_HTML_TEXT_H
#define KESTRIN_HOST_HTML_TEXT_H

#include <string>

namespace kestrin {

// Plain text of a help page: comments and the contents of head, title, style and script dropped
// (a '<' inside a script or style starts no tag), each table row on a
// line of its own with its cells joined by ": ", paragraphs and line breaks as new lines, the
// common entities decoded and runs of white space collapsed.
std::string htmlToText(const std::string& html);

}  // namespace kestrin

#endif
