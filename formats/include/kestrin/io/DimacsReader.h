#ifndef KESTRIN_IO_DIMACS_READER_H
#define KESTRIN_IO_DIMACS_READER_H

#include <istream>
#include <string>

#include <kestrin/io/GraphData.h>
#include <kestrin/io/ReadOptions.h>

namespace kestrin::io {

// Reads a DIMACS graph: 'c' comment lines, one problem line "p cut N M" (also "p edge" and
// "p col", the undirected graphs of the colouring files), then M edge lines, each "a u v w"
// (weight required) or "e u v [w]", with node numbers 1..N. Either every edge has a weight
// (attribute "weight") or none has. A max-flow problem "p max N M" (igraph's write_dimacs, the
// DIMACS challenges) is read too: its arcs "a u v capacity" are the edges (GraphData::directed
// is set), and its source and sink lines "n ID s" / "n ID t" are checked and ignored, with a
// note (GraphData::notes).
GraphData readDimacs(std::istream& in, std::string fileName, const ReadOptions& options = {});

}  // namespace kestrin::io

#endif
