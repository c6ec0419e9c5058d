#ifndef KESTRIN_IO_GEXF_WRITER_H
#define KESTRIN_IO_GEXF_WRITER_H

#include <ostream>

#include <kestrin/io/GraphData.h>
#include <kestrin/io/GraphWriter.h>

namespace kestrin::io {

// Writes graph as GEXF 1.3 for Gephi: nodes with ids 0, 1, ... and their labels, edges in
// order, "weight" (the attribute of that name) as each edge's weight, the other numeric edge
// attributes and the kept ones declared in <attributes> (long while they hold integers, double,
// string or boolean) with their values and defaults, and the answer's node values as an integer
// node attribute (Gephi's partition colours the two sides) and its edge flag as a boolean edge
// attribute. NaN values are left out. Throws std::invalid_argument for text XML cannot hold and
// for lengths that do not match the graph.
void writeGexf(std::ostream& out, const GraphData& graph, const GraphAnswer& answer);

// Writes graph as a Pajek network: "*Vertices n" with each node's label quoted, then "*Edges"
// (or "*Arcs" for a directed graph) with each edge's "weight" when the graph has that attribute.
// Pajek holds nothing else: the other attributes and the answer are left out (the caller says
// so). Throws std::invalid_argument for a label that Pajek cannot quote (with a '"' or a line
// break in it) or that is not UTF-8.
void writePajek(std::ostream& out, const GraphData& graph);

}  // namespace kestrin::io

#endif
