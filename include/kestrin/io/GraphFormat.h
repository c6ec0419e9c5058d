#ifndef KESTRIN_IO_GRAPH_FORMAT_H
#define KESTRIN_IO_GRAPH_FORMAT_H

#include <optional>
#include <string_view>

namespace kestrin::io {

enum class GraphFormat {
  EdgeList,  // "u v [w]" lines, whitespace or comma separated
  Csv,       // comma-separated edge list, usually with a header row
  Tsv,       // tab-separated edge list, usually with a header row
  Metis,     // METIS / DIMACS10 adjacency lists
  Dimacs,    // DIMACS "p cut N M" with "a"/"e" lines
  GraphML,
  Gml,
};

// Lower-case canonical name: edgelist, csv, tsv, metis, dimacs, graphml, gml.
std::string_view formatName(GraphFormat format) noexcept;

// A format named by the user (canonical names and a few aliases, any case).
std::optional<GraphFormat> formatFromName(std::string_view name) noexcept;

// The format a file name's extension stands for; std::nullopt when the extension is unknown.
std::optional<GraphFormat> formatFromPath(std::string_view path) noexcept;

}  // namespace kestrin::io

#endif
