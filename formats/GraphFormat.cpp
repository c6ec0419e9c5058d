/*
 * Turns graph formats into names and back, and guesses a format from a file path. Names and
 * extensions are searched in separate tables, ignoring case, and an unknown one gives no value
 * rather than an error. A path first loses its folder and one compression suffix, so
 * "data/Net.GML.gz" is looked up as "GML".
 */
#include <kestrin/io/GraphFormat.h>

#include <array>
#include <utility>

#include "Tokens.h"

namespace kestrin::io {

namespace {

using Entry = std::pair<std::string_view, GraphFormat>;

// Several names may lead to one format, but formatName() gives back one of them: "cut" becomes
// Dimacs, which is named "dimacs".
constexpr std::array<Entry, 12> NAMES{{
    {"edgelist", GraphFormat::EdgeList},
    {"edges", GraphFormat::EdgeList},
    {"txt", GraphFormat::EdgeList},
    {"csv", GraphFormat::Csv},
    {"tsv", GraphFormat::Tsv},
    {"metis", GraphFormat::Metis},
    {"graph", GraphFormat::Metis},
    {"dimacs", GraphFormat::Dimacs},
    {"cut", GraphFormat::Dimacs},
    {"graphml", GraphFormat::GraphML},
    {"xml", GraphFormat::GraphML},
    {"gml", GraphFormat::Gml},
}};

// Wider than NAMES: "el" and "col" count as extensions but not as format names.
constexpr std::array<Entry, 14> EXTENSIONS{{
    {"txt", GraphFormat::EdgeList},
    {"edges", GraphFormat::EdgeList},
    {"edgelist", GraphFormat::EdgeList},
    {"el", GraphFormat::EdgeList},
    {"csv", GraphFormat::Csv},
    {"tsv", GraphFormat::Tsv},
    {"graph", GraphFormat::Metis},
    {"metis", GraphFormat::Metis},
    {"dimacs", GraphFormat::Dimacs},
    {"cut", GraphFormat::Dimacs},
    {"col", GraphFormat::Dimacs},
    {"graphml", GraphFormat::GraphML},
    {"xml", GraphFormat::GraphML},
    {"gml", GraphFormat::Gml},
}};

}  // namespace

std::string_view formatName(GraphFormat format) noexcept {
  switch (format) {
    case GraphFormat::EdgeList:
      return "edgelist";
    case GraphFormat::Csv:
      return "csv";
    case GraphFormat::Tsv:
      return "tsv";
    case GraphFormat::Metis:
      return "metis";
    case GraphFormat::Dimacs:
      return "dimacs";
    case GraphFormat::GraphML:
      return "graphml";
    case GraphFormat::Gml:
      return "gml";
  }
  return "unknown";
}

std::optional<GraphFormat> formatFromName(std::string_view name) noexcept {
  for (const Entry& e : NAMES) {
    if (equalsIgnoreCase(name, e.first)) return e.second;
  }
  return std::nullopt;
}

namespace {

// The file name without its folder and without a compression suffix.
std::string_view baseName(std::string_view path) noexcept {
  const std::size_t slash = path.find_last_of('/');
  std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  for (const std::string_view suffix : {".gz", ".bz2", ".xz"}) {
    // The strict comparison leaves a file called just ".gz" whole, and keeps the subtraction below
    // from wrapping.
    if (base.size() > suffix.size() &&
        equalsIgnoreCase(base.substr(base.size() - suffix.size()), suffix)) {
      base.remove_suffix(suffix.size());
      // One suffix at most comes off: "a.gml.gz.xz" becomes "a.gml.gz", whose extension "gz"
      // matches no format.
      break;
    }
  }
  return base;
}

}  // namespace

bool hasExtension(std::string_view path) noexcept {
  const std::string_view base = baseName(path);
  const std::size_t dot = base.find_last_of('.');
  // A leading dot marks a hidden file, so ".gml" has no extension, while "a." has an empty one.
  return dot != std::string_view::npos && dot != 0;
}

std::optional<GraphFormat> formatFromPath(std::string_view path) noexcept {
  // Without this check a missing dot would give npos + 1, which is 0, and a file called plain
  // "gml" would pass for its own extension.
  if (!hasExtension(path)) return std::nullopt;
  const std::string_view base = baseName(path);
  const std::string_view extension = base.substr(base.find_last_of('.') + 1);
  for (const Entry& e : EXTENSIONS) {
    if (equalsIgnoreCase(extension, e.first)) return e.second;
  }
  return std::nullopt;
}

}  // namespace kestrin::io
