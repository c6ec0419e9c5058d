#ifndef KESTRIN_IO_GML_WRITER_H
#define KESTRIN_IO_GML_WRITER_H

#include <ostream>

#include <kestrin/io/GraphData.h>
#include <kestrin/io/GraphWriter.h>

namespace kestrin::io {

// Writes graph as GML: nodes with ids 0, 1, ... and their labels, edges in order with their
// numeric attributes (NaN values left out, infinities as +INF and -INF), "directed 1" for a
// directed graph, and the answer's values as integer keys (a flag as 0 or 1). Strings are 7-bit
// ASCII, as GML tools expect: '"', '&', control and non-ASCII characters are written as
// character references (&quot; &amp; &#NNN;). Throws std::invalid_argument for names that are no
// GML keys, or for lengths that do not match the graph.
void writeGml(std::ostream& out, const GraphData& graph, const GraphAnswer& answer);

}  // namespace kestrin::io

#endif
