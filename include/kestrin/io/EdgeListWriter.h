#ifndef KESTRIN_IO_EDGE_LIST_WRITER_H
#define KESTRIN_IO_EDGE_LIST_WRITER_H

#include <ostream>

#include <kestrin/io/EdgeListDialect.h>
#include <kestrin/io/GraphData.h>
#include <kestrin/io/GraphWriter.h>

namespace kestrin::io {

// Writes graph as an edge list with a header row: source, target, every numeric edge attribute,
// then the answer's edge flag as 1 or 0. One row per edge, in order; a NaN value is an empty
// field. Csv and Tsv quote a field that holds the separator, a quote or a line break (doubling
// its quotes); a plain edge list, whose fields are separated by blanks, cannot quote, so a label
// with a blank, a comma, a quote or a '#' or '%' at its start is std::invalid_argument there.
// Node values are not written: these formats have no place for them.
void writeEdgeList(std::ostream& out, const GraphData& graph, const GraphAnswer& answer,
                   EdgeListDialect dialect);

}  // namespace kestrin::io

#endif
