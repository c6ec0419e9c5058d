#ifndef KESTRIN_IO_LGL_READER_H
#define KESTRIN_IO_LGL_READER_H

#include <istream>
#include <string>

#include <kestrin/io/GraphData.h>
#include <kestrin/io/ReadOptions.h>

namespace kestrin::io {

// Reads an LGL file (Large Graph Layout, as igraph's write_lgl writes it): a line "# name" for
// a node, then one line "neighbour [weight]" for each edge from that node; a node line with no
// neighbour lines is a node all the same. Labels are any tokens, as in an edge list. Weights
// are the attribute "weight" when any line has one (a line without is then no value); blank
// lines are skipped. Every "# ..." line is a node line: LGL has no comments.
GraphData readLgl(std::istream& in, std::string fileName, const ReadOptions& options = {});

}  // namespace kestrin::io

#endif
