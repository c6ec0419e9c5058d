#ifndef KESTRIN_IO_GEXF_READER_H
#define KESTRIN_IO_GEXF_READER_H

#include <istream>
#include <string>

#include <kestrin/io/GraphData.h>
#include <kestrin/io/ReadOptions.h>

namespace kestrin::io {

// Reads a GEXF file (Gephi's format; networkx's write_gexf), versions 1.1 to 1.3: the root
// <gexf> in one of GEXF's namespaces ("http://www.gexf.net/1.2draft", "http://gexf.net/1.3", ...)
// or none, one <graph> whose defaultedgetype may be directed (GraphData::directed, as is any
// edge of type "directed"), <nodes> of <node id label>, <edges> of <edge source target
// [weight]>. An edge's weight attribute is the attribute "weight"; the edge attributes declared
// in <attributes class="edge"> of a number type (integer, long, float, double) are numeric
// attributes named by their title, with their <default>, the others text; node attributes are
// kept as text for writing back. Nodes show their label, else their id. Elements of other
// namespaces (viz: colours, positions, sizes) and dynamic spells are skipped. Refused: nested
// nodes (hierarchies), edges naming nodes that are never defined, and any DOCTYPE (a GEXF file
// has none, so no entity is ever declared or fetched).
GraphData readGexf(std::istream& in, std::string fileName, const ReadOptions& options = {});

}  // namespace kestrin::io

#endif
