#ifndef KESTRIN_IO_GML_WRITER_H
#define KESTRIN_IO_GML_WRITER_H

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <kestrin/io/GraphData.h>
#include <kestrin/io/GraphWriter.h>

namespace kestrin::io {

// Writes graph as GML: nodes with ids 0, 1, ... and their labels and kept attributes, edges in
// order with their numeric attributes (NaN values left out, integers as integers while the file
// declared them so, reals always with a '.' as GML reals have one: "2.0", "1.0e+300", +INF and
// -INF) and kept text attributes, "directed 1" for a directed graph, and the answer's values as
// integer keys (a flag as 0 or 1). A kept value of a number type that is a GML number is written
// bare (a real one with a '.'), a real's infinity or NaN as +INF, -INF or NAN, any other as a
// string; a kept attribute's default is written on each element without a value, as GML has no
// defaults; an empty text on an edge, which the reader takes for no value, is left out. Strings are
// 7-bit ASCII, as GML tools expect: '"', '&', backslash, control and non-ASCII characters are
// written as character references (&quot; &amp; &#NNN;). Throws std::invalid_argument for names
// that are no GML keys or that GML uses itself (a node's "name" too, read back as its label), for
// two edge attributes of one name, for a text edge value that reads as a number (the reader would
// take it for one), or for lengths that do not match the graph.
// An attribute whose name GML cannot hold as a key (networkx's "_nx_name", "edge weight") is
// written under gmlKeys()'s key for it instead of being refused.
void writeGml(std::ostream& out, const GraphData& graph, const GraphAnswer& answer);

// The attributes writeGml() writes under another key, as (name, key) pairs in the order of the
// graph's attributes, numeric edge attributes first: a name that is no GML key (a key starts
// with a letter and goes on with letters, digits and '_') becomes one, its other characters '_'
// and "x" put before it when it does not start with a letter ("_nx_name" as "x_nx_name"), with
// a number added when that key is taken. Names GML uses itself (id, label, source, ...) are not
// renamed but refused, as before. For a caller to say once what was renamed.
std::vector<std::pair<std::string, std::string>> gmlKeys(const GraphData& graph);

}  // namespace kestrin::io

#endif
