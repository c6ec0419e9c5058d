#ifndef KESTRIN_IO_GRAPH_FORMAT_H
#define KESTRIN_IO_GRAPH_FORMAT_H

#include <cstdint>
#include <optional>
#include <string>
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
  MatrixMarket,  // "%%MatrixMarket matrix coordinate ..." (scipy, SuiteSparse): an adjacency matrix
  Lgl,           // "# node" lines, each followed by "neighbour [weight]" lines (igraph)
  Pajek,         // "*Vertices N", "*Edges"/"*Arcs" (Pajek, igraph, networkx)
  AdjList,           // networkx's write_adjlist: "u v1 v2 ..."
  MultilineAdjList,  // networkx's write_multiline_adjlist: "u k", then k lines "v {...}"
  Gexf,              // Gephi's XML format (networkx's write_gexf)
  Json,              // node-link data (networkx's node_link_data, d3)
  Dot,               // Graphviz DOT, through Graphviz's parser
};

// Lower-case canonical name: edgelist, csv, tsv, metis, dimacs, graphml, gml, mtx, lgl, pajek,
// adjlist, multiline-adjlist, gexf, json, dot.
std::string_view formatName(GraphFormat format) noexcept;

// The canonical names of the formats read, for messages: "edgelist, csv, ...".
std::string_view knownFormatNames() noexcept;

// A format named by the user (canonical names and a few aliases, any case).
std::optional<GraphFormat> formatFromName(std::string_view name) noexcept;

// The format a file name's extension stands for, looking under a compression suffix (.gz,
// .bz2, .xz): "karate.txt.gz" is an edge list. std::nullopt when the extension is unknown or
// there is none.
std::optional<GraphFormat> formatFromPath(std::string_view path) noexcept;

// For a file name whose extension is that of a format that is not read (.xlsx, .gpickle,
// .graph6, ...): what the file is and what to do instead, as "an Excel workbook, which is not
// read: ...". Empty for any other name.
std::string_view formatNotReadOfPath(std::string_view path) noexcept;

// Whether the file name (without a compression suffix) has an extension at all: "graph" and
// "/dev/stdin" have none, ".profile" neither.
bool hasExtension(std::string_view path) noexcept;

// What the first bytes of an input tell about its format, for an input whose name does not say
// (standard input, a pipe, a name without an extension or with an unknown one). `head` is the
// start of the input, `complete` tells whether it is all of it. First the files of formats that
// are not read are told by their first bytes (a zip archive such as .xlsx, an .xls workbook, a
// Python pickle, graph6) and refused by name; then, after a byte order mark and blank space:
// - '<' is XML: GEXF when its root element is <gexf>, GraphML otherwise;
// - '{' or '[' is JSON, read as node-link data;
// - "%%MatrixMarket" is Matrix Market;
// - a first key "graph" followed by '[' (after any "Creator"/"Version" keys and '#' comments)
//   is GML; "graph", "digraph" or "strict" then '{' is DOT;
// - a first "*Vertices", "*Network", "*Edges" or "*Arcs" line (after '%' comments) is Pajek;
// - leading '#' comments with networkx's "# GMT <date>" line are an adjacency list, multiline
//   when its lines are "u k" each followed by k lines of one neighbour (multilineAdjacency);
// - 'c' comment lines up to a "p <problem> <nodes> <edges>" line are DIMACS;
// - "# node" lines each followed by lines of one or two fields are LGL, when the head has two
//   of them or a line of one field (an edge list with a one-word comment looks alike);
// - a first line of 2 to 4 unsigned integers, after '%' comments, is a METIS header when the
//   lines after it do not read as edges (their field counts differ, one is empty); when they do
//   and the METIS reading fits too (each line has the degree that the header's counts imply and
//   names no node above its node count) the input is refused, naming both;
// - a first line that starts with an empty field (pandas' index) is CSV, and so is one with
//   ';' between its fields, no ',' or tab, that does not read as an edge list's line when
//   blanks separate its fields (two fields, or three with a number last);
// - anything else is Fallback: no format is told, and an edge list is what to try.
struct ContentFormat {
  enum class Kind { Format, Fallback, Refused };
  Kind kind = Kind::Fallback;
  GraphFormat format = GraphFormat::EdgeList;  // when Format
  // When Refused: why, naming the formats the content reads as and how to pick one, and the
  // line it is about (0 for the input as a whole).
  std::string reason;
  std::uint64_t line = 0;
};
ContentFormat formatOfContent(std::string_view head, bool complete);

// Whether the head's lines, after '#' comments, are blocks of a line "u k" followed by k lines
// of a neighbour and an optional attribute dictionary: networkx's write_multiline_adjlist,
// rather than write_adjlist (whose lines may look alike only by chance).
bool multilineAdjacency(std::string_view head, bool complete);

// formatOfContent's format, or the edge list when it tells none or refuses the input.
GraphFormat detectFormat(std::string_view head, bool complete) noexcept;

}  // namespace kestrin::io

#endif
