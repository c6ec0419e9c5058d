#ifndef KESTRIN_IO_DOT_READER_H
#define KESTRIN_IO_DOT_READER_H

#include <istream>
#include <string>

#include <kestrin/io/GraphData.h>
#include <kestrin/io/ReadOptions.h>

namespace kestrin::io {

// Reads a Graphviz DOT file through Graphviz's own parser (cgraph), so that whatever dot reads
// is read the same: subgraphs, attribute defaults (edge [weight=2]), strict graphs (whose
// repeated edges cgraph merges), quoted and HTML ids. Nodes are named by their DOT ids, in the
// order cgraph created them; edges come in the order they were written. Each edge attribute whose
// values are all numbers (where set) is a numeric attribute ("weight" among them, as networkx's
// write_dot writes edge data); others are text. Node attributes but `label` (drawing text) are
// kept as text for writing back. A digraph sets GraphData::directed. cgraph keeps no lines of edges, so edgeLines are 0,
// and a syntax error gives the line cgraph reports. cgraph holds the whole graph while it reads
// (memory in proportion to the file) and is not reentrant: reads are serialised.
GraphData readDot(std::istream& in, std::string fileName, const ReadOptions& options = {});

}  // namespace kestrin::io

#endif
