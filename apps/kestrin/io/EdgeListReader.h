#pragma once

#include <istream>
#include <string>

#include "io/EdgeListDialect.h"
#include "io/GraphData.h"
#include "io/ReadOptions.h"

namespace kestrin::io {

// Reads an edge list: one edge per line, "u v" or "u v w" where the third column becomes the
// attribute "weight". Lines starting with '#' or '%' are comments; blank lines are skipped.
// Labels are any tokens and become nodes in order of first appearance.
//
// A header row names the columns instead. It is recognised on the first non-comment line
// when a third or later column is not a number, or, for CSV and TSV, when no column is. The
// source and target are the columns named source/target (or src/dst, from/to, u/v), else
// the first two; every other column is a numeric edge attribute named by the header.
// Every line must have as many fields as the first one.
GraphData readEdgeList(std::istream& in, std::string fileName,
                       EdgeListDialect dialect = EdgeListDialect::Plain,
                       const ReadOptions& options = {});

}  // namespace kestrin::io
