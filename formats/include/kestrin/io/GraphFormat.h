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

// The format a file name's extension stands for, looking under a compression suffix (.gz,
// .bz2, .xz): "karate.txt.gz" is an edge list. std::nullopt when the extension is unknown or
// there is none.
std::optional<GraphFormat> formatFromPath(std::string_view path) noexcept;

// Whether the file name (without a compression suffix) has an extension at all: "graph" and
// "/dev/stdin" have none, ".profile" neither.
bool hasExtension(std::string_view path) noexcept;

// The format that the first bytes of an input look like, for an input whose name does not say
// (standard input, a pipe, a name without an extension). `head` is the start of the input,
// `complete` tells whether it is all of it. After a byte order mark and blank space:
// - '<' is XML: GraphML;
// - a first key "graph" followed by '[' (after any "Creator"/"Version" keys and '#' comments)
//   is GML;
// - 'c' comment lines up to a "p <problem> <nodes> <edges>" line are DIMACS;
// - a first line of 2 to 4 unsigned integers, after '%' comments, is a METIS header when the
//   lines after it do not all read as edges: their field counts differ, one is empty, or each
//   has the degree that the header's counts imply and names no node above its node count;
// - a first line with ';' between its fields and no ',' or tab is CSV;
// - anything else is an edge list, whose reader says what is wrong with it.
GraphFormat detectFormat(std::string_view head, bool complete) noexcept;

}  // namespace kestrin::io

#endif
