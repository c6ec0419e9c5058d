#ifndef KESTRIN_IO_EDGE_LIST_WRITER_H
#define KESTRIN_IO_EDGE_LIST_WRITER_H

#include <ostream>

#include <kestrin/io/EdgeListDialect.h>
#include <kestrin/io/GraphData.h>
#include <kestrin/io/GraphWriter.h>

namespace kestrin::io {

// Writes graph as an edge list with a header row: source, target, every numeric edge attribute
// (integers as integers while the file declared them so), every kept text edge attribute, then
// the answer's edge flag as 1 or 0. One row per edge, in order; a NaN value, a text the edge
// lacks (or an empty text) is an empty field. Csv and Tsv quote a field that holds the separator
// or a quote (doubling its quotes); a plain edge list, whose fields are separated by blanks,
// cannot quote, so a label or text with a blank, a comma, a quote or a '#' or '%' at its start is
// std::invalid_argument there, as is a missing value. Also refused, since the file would not read
// back as it was: a line break in any field (a row is a line), a text that reads as a number, and
// two edge attributes of one name. Node values and node attributes are not written: these formats
// have no place for them.
void writeEdgeList(std::ostream& out, const GraphData& graph, const GraphAnswer& answer,
                   EdgeListDialect dialect);

}  // namespace kestrin::io

#endif
