#ifndef KESTRIN_IO_PAJEK_READER_H
#define KESTRIN_IO_PAJEK_READER_H

#include <istream>
#include <string>

#include <kestrin/io/GraphData.h>
#include <kestrin/io/ReadOptions.h>

namespace kestrin::io {

// Reads a Pajek network (.net), as Pajek, igraph's write_pajek and networkx's write_pajek write
// it: '%' comments, an optional "*Network name", "*Vertices N", then N vertex lines at most,
// "id [label] [x y [z]] [shape] [...]" (the second field is the label, which double quotes let
// hold blanks; a vertex without a line or a label shows its number), then sections "*Edges" and "*Arcs" of lines
// "u v [weight] [...]", or "*Edgeslist" and "*Arcslist" of lines "u v1 v2 ..." (unweighted).
// Section names are in any case; nodes are 1..N. A weight is the third field when it is a number
// (the attribute "weight"; lines without one have no value); what follows it (drawing
// attributes) is skipped. Arcs make the graph directed (GraphData::directed). Refused: "*Matrix"
// sections and two-mode networks ("*Vertices N N1"), and any other section. Vertices that no
// line and no edge names count against ReadOptions::maxIsolatedNodes, as for DIMACS.
GraphData readPajek(std::istream& in, std::string fileName, const ReadOptions& options = {});

}  // namespace kestrin::io

#endif
