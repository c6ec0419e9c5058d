/*
 * Turns HTML into plain text in one forward pass, with no document tree: some tags become line
 * breaks or cell separators, a few entities are decoded, and the rest of the text is copied. The
 * loop in htmlToText owns the read position, which decodeEntity advances by reference. Tags may
 * emit more line breaks than needed, because tidy runs last and merges them.
 */
#include <kestrin/host/HtmlText.h>

#include <cctype>
#include <vector>

namespace kestrin {
namespace {

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The element name of a tag's inside ("/td class=x" -> "td"), and whether it closes.
std::string tagName(const std::string& inside, bool& closing) {
  std::size_t i = 0;
  closing = !inside.empty() && inside[0] == '/';
  if (closing) ++i;
  std::size_t end = i;
  while (end < inside.size() && std::isalnum(static_cast<unsigned char>(inside[end]))) ++end;
  return lower(inside.substr(i, end - i));
}

// Expects html[i] to be '&' and moves i past what it used. An entity not in the list yields just
// the '&', and the caller copies the rest as text. Output is not scanned again, so "&amp;lt;"
// gives "&lt;", not "<".
void decodeEntity(const std::string& html, std::size_t& i, std::string& out) {
  static const std::vector<std::pair<std::string, std::string>> entities = {
      {"&amp;", "&"}, {"&lt;", "<"},   {"&gt;", ">"},  {"&quot;", "\""},
      {"&#39;", "'"}, {"&apos;", "'"}, {"&nbsp;", " "}};
  for (const auto& entity : entities) {
    if (html.compare(i, entity.first.size(), entity.first) == 0) {
      out += entity.second;
      i += entity.first.size();
      return;
    }
  }
  out += '&';
  ++i;
}

// Collapses blanks inside lines, drops blank lines at the ends and runs of blank lines.
std::string tidy(const std::string& raw) {
  std::string out;
  std::string line;
  bool blankPending = false;
  const auto flushLine = [&]() {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (line.empty()) {
      // A blank line is only remembered, then written before the next line with text, so none
      // appears at either end: "\n\na\n\n\nb" gives "a\n\nb\n".
      blankPending = !out.empty();
    } else {
      if (blankPending) out += '\n';
      out += line;
      out += '\n';
      blankPending = false;
    }
    line.clear();
  };
  for (const char c : raw) {
    if (c == '\n') {
      flushLine();
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      if (!line.empty() && line.back() != ' ') line += ' ';
    } else {
      line += c;
    }
  }
  flushLine();
  return out;
}

}  // namespace

std::string htmlToText(const std::string& html) {
  // Lowering works byte by byte and keeps the length, so a position found in lowered is valid in
  // html too.
  const std::string lowered = lower(html);
  std::string raw;
  bool inHead = false;  // everything up to </head> is dropped
  bool firstCell = true;
  std::size_t i = 0;
  while (i < html.size()) {
    const char c = html[i];
    if (html.compare(i, 4, "<!--") == 0) {
      // A comment may hold '>' of its own: it ends at "-->" only.
      const std::size_t end = html.find("-->", i + 4);
      if (end == std::string::npos) break;
      i = end + 3;
      continue;
    }
    if (c == '<') {
      const std::size_t close = html.find('>', i);
      if (close == std::string::npos) break;
      const std::string inside = html.substr(i + 1, close - i - 1);
      i = close + 1;
      bool closing = false;
      const std::string name = tagName(inside, closing);
      if (!closing && (name == "style" || name == "script" || name == "title")) {
        // Raw text: a '<' inside (as in "1 < 2") starts no tag, so go straight to the end tag.
        const std::size_t end = lowered.find("</" + name, i);
        if (end == std::string::npos) break;
        // Stops at the end tag, not past it: the next turn reads it as a closing tag, which adds
        // no output.
        i = end;
        continue;
      }
      // Tested after the raw text elements, so a "</head>" inside a script does not end the head.
      if (inHead) {
        inHead = !(closing && name == "head");
        continue;
      }
      if (!closing && name == "head") {
        inHead = true;
      } else if ((name == "tr" && !closing) || name == "br" || name == "table") {
        raw += '\n';
        firstCell = true;
      } else if (name == "p" || name == "div" || name == "h1" || name == "h2" || name == "h3" ||
                 name == "li") {
        raw += "\n\n";
      } else if (name == "td" || name == "th") {
        // "<tr><td>a</td><td>b</td></tr>" gives the line "a: b".
        if (!closing) {
          if (!firstCell) raw += ": ";
          firstCell = false;
        }
      }
      continue;
    }
    if (inHead) {
      ++i;
      continue;
    }
    if (c == '&') {
      decodeEntity(html, i, raw);
      continue;
    }
    raw += c;
    ++i;
  }
  return tidy(raw);
}

}  // namespace kestrin
