#ifndef KESTRIN_IO_METIS_READER_H
#define KESTRIN_IO_METIS_READER_H

#include <istream>
#include <string>

#include <kestrin/io/GraphData.h>
#include <kestrin/io/ReadOptions.h>

namespace kestrin::io {

// Reads a METIS / DIMACS10 graph: a header "n m [fmt [ncon]]", then one line per node (1..n)
// listing its neighbours; '%' lines are comments. fmt is up to three binary digits:
//   ones     edge weights follow each neighbour (attribute "weight")
//   tens     each line starts with ncon node weights (default 1), which are skipped
//   hundreds self-loops and parallel edges are allowed
// Every edge is listed from both ends, a self-loop twice on its node's line, and the k-th
// listing of v on u's line pairs with the k-th listing of u on v's line: the pairs must agree
// on the weight. Each edge becomes one GraphData edge, in the order of its first listing.
// The pairing is checked once every line is read (of several disagreements, the earliest in
// the file is reported); problems within a line are reported as soon as it is read.
GraphData readMetis(std::istream& in, std::string fileName, const ReadOptions& options = {});

}  // namespace kestrin::io

#endif
