#ifndef KESTRIN_IO_ADJ_LIST_READER_H
#define KESTRIN_IO_ADJ_LIST_READER_H

#include <istream>
#include <string>

#include <kestrin/io/GraphData.h>
#include <kestrin/io/ReadOptions.h>

namespace kestrin::io {

// Reads an adjacency list as networkx writes it, '#' comment lines first:
// - write_adjlist (multiline false): lines "u v1 v2 ...", the node u and an edge to each vi;
//   a line "u" alone is a node without further neighbours;
// - write_multiline_adjlist (multiline true): a line "u k", then k lines "v [{'weight': 3}]",
//   each an edge u-v whose dictionary's keys are attributes as in networkx's edge lists
//   (numeric keys are edge attributes, others text, kept for writing back).
// Labels are blank-separated tokens (networkx writes labels as they are, so one with a blank
// cannot be read back by networkx either).
GraphData readAdjList(std::istream& in, std::string fileName, bool multiline,
                      const ReadOptions& options = {});

}  // namespace kestrin::io

#endif
