#ifndef KESTRIN_IO_GRAPHML_READER_H
#define KESTRIN_IO_GRAPHML_READER_H

#include <istream>
#include <string>

#include <kestrin/io/GraphData.h>
#include <kestrin/io/ReadOptions.h>

namespace kestrin::io {

// Reads the first-level <graph> of a GraphML document. Node ids are the labels; edges may
// name nodes defined later, but every node they name must be defined. Keys declared
// for="edge" (or "all") with attr.type double, float, int or long become numeric edge
// attributes named by attr.name, taking their <default> where an edge has no <data>, NaN
// where there is no default either. Values of int and long keys must be written as integers
// (an optional sign and digits). Every other key on edges (strings, booleans), and every key
// on nodes but "name" and "label" (which give the node's label), is kept with its type, its
// <default> and each value as written in GraphData::keptAttributes, for writing the graph back.
// Keys for the graph itself and all foreign elements are ignored.
//
// Hostile documents are refused rather than obeyed: no entity may be declared (so no
// external entity is ever fetched and no entity expansion can blow up), element nesting is
// bounded by maxNesting and a single piece of markup or text by maxLineLength plus chunkSize.
GraphData readGraphML(std::istream& in, std::string fileName, const ReadOptions& options = {});

}  // namespace kestrin::io

#endif
