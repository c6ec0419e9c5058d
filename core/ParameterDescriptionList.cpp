/*
 * Finds parameter descriptions by name and renders one as an HTML help page. Help that is already
 * a whole document is returned as it stands; otherwise the page is built from a table and a help
 * paragraph, with the caller's text escaped on the way in.
 */
#include <kestrin/ParameterDescriptionList.h>

namespace ksn {
namespace {

std::string escapeHtml(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

bool isWholeDocument(const std::string& help) {
  // Searching backwards from position 0 can match only at the very start, so this is a prefix test
  // that does not scan the text.
  const auto startsWith = [&](const char* prefix) { return help.rfind(prefix, 0) == 0; };
  return startsWith("<!DOCTYPE") || startsWith("<!doctype") || startsWith("<html");
}

}  // namespace

// The first entry wins when a name occurs twice. The result points into parameters and is valid
// only as long as that element stays in place.
const ParameterDescription* ParameterDescriptionList::find(const std::string& name) const {
  for (const ParameterDescription& parameter : parameters) {
    if (parameter.name == name) return &parameter;
  }
  return nullptr;
}

std::string ParameterDescriptionList::generateParameterHTMLDocumentation(
    const std::string& name, const std::string& help, const std::string& type,
    const std::string& defaultValue, const std::string& valuesDescription,
    const ParameterDirection& direction) {
  if (isWholeDocument(help)) return help;
  std::string page = "<!DOCTYPE html><html><head><title>" + escapeHtml(name) +
                     "</title></head><body><table class=\"paramtable\">"
                     "<tr><td><b>type</b></td><td>" +
                     escapeHtml(readableTypeName(type)) + "</td></tr>";
  if (!valuesDescription.empty())
    page += "<tr><td><b>values</b></td><td>" + escapeHtml(valuesDescription) + "</td></tr>";
  if (!defaultValue.empty())
    page += "<tr><td><b>default</b></td><td>" + escapeHtml(defaultValue) + "</td></tr>";
  page += "<tr><td><b>direction</b></td><td>" + std::string(directionName(direction)) +
          "</td></tr></table>";
  if (!help.empty()) page += "<p class=\"help\">" + escapeHtml(help) + "</p>";
  page += "</body></html>";
  return page;
}

}  // namespace ksn
