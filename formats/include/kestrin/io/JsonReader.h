#ifndef KESTRIN_IO_JSON_READER_H
#define KESTRIN_IO_JSON_READER_H

#include <istream>
#include <string>

#include <kestrin/io/GraphData.h>
#include <kestrin/io/ReadOptions.h>

namespace kestrin::io {

// Reads node-link JSON as networkx's node_link_data and d3 write it: one object with "nodes"
// (objects) and "links" or "edges" (objects with "source" and "target"), in any order, and an
// optional "directed" (GraphData::directed). When the nodes have an "id", the ends name nodes by
// id (a number and a string of the same text are one id); otherwise they are indexes into
// "nodes", from 0, as d3 writes them. Nodes show their "name" (d3), else their "label", else
// their id (or index). Each other key of a link holding numbers is a numeric edge attribute
// (d3's "value", networkx's "weight", any other), one holding strings or booleans is text; null
// is no value; nested arrays and objects are skipped. Other node keys are kept as text for
// writing back. Streamed: memory grows with the graph, not with the file, and nesting is
// bounded by ReadOptions::maxNesting.
GraphData readJson(std::istream& in, std::string fileName, const ReadOptions& options = {});

}  // namespace kestrin::io

#endif
