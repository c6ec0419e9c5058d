#ifndef KESTRIN_IO_GML_READER_H
#define KESTRIN_IO_GML_READER_H

#include <istream>
#include <string>

#include <kestrin/io/GraphData.h>
#include <kestrin/io/ReadOptions.h>

namespace kestrin::io {

// Reads the graph of a GML file: graph [ directed 0|1 node [ id N label "..." ] ... edge [ source N
// target M weight 3.5 ] ]. Node ids are integers; a node's label is its name (igraph writes one),
// else its label string, else its id. Edges may name nodes defined later, but every node they name
// must be defined. An edge key other than source, target and label is numeric when an edge gives it
// a number; a quoted value that reads as a number counts as one (writers often quote numbers) and a
// quoted "" as no value. Each numeric key becomes an edge attribute (NaN for edges that lack it),
// and a value of it that is not a number is an error at that value, even when the key's first
// number comes later; a key given twice on one node, or twice with numbers on one edge, keeps its
// last value, which alone types it. Reals include the infinities and NaN as networkx and igraph
// write them (+INF, -INF, Inf, NAN); a NaN on an edge is no value. Edge keys that never hold a
// number, label included, are named in GraphData::textAttributes and their values kept as text in
// GraphData::keptAttributes. Node keys other than id, name and label are kept there too, each value
// as written (typed Long, Double or String by what the key holds), and named in
// GraphData::nodeAttributes. Lists under other keys (graphics [ ... ]) are ignored.
// Lists may nest at most maxNesting deep.
GraphData readGml(std::istream& in, std::string fileName, const ReadOptions& options = {});

}  // namespace kestrin::io

#endif
