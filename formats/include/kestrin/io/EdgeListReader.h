#ifndef KESTRIN_IO_EDGE_LIST_READER_H
#define KESTRIN_IO_EDGE_LIST_READER_H

#include <istream>
#include <string>

#include <kestrin/io/EdgeListDialect.h>
#include <kestrin/io/GraphData.h>
#include <kestrin/io/ReadOptions.h>

namespace kestrin::io {

// Reads an edge list: one edge per line, "u v" or "u v w" where the third column becomes the
// attribute "weight". Lines starting with '#' or '%' are comments; blank lines are skipped.
// Labels are any tokens and become nodes in order of first appearance.
//
// A header row names the columns instead. Only the first non-comment line can be one. For
// CSV and TSV it is one when a third or later column is not a number, or when no column is.
// A plain edge list, where headers are rare and a typo must not cost the first edge, needs
// more: at least three columns, the first two named for the ends (source and target, src and
// dst, from and to, or u and v, in any case and either order) and every other one a word
// (not a number, starting with a letter or '_'). So "source target weight" is a header, while
// "a b 3x" is an edge whose weight '3x' is not a number. The source and target are the
// columns named as above, else the first two; every other column is an edge attribute named
// by the header. A column with a number in it is numeric: each of its values must be a number,
// or empty, which reads as NaN; a value that is not is an error at that value, even when the
// column's first number comes later, since a typo must not quietly turn a weight column into
// text. A column without any number (names, ids) is no edge attribute; its name goes to
// GraphData::textAttributes and its values, empty cells left out, to
// GraphData::keptAttributes. Without a header the third column is the weight, numeric.
// Every line must have as many fields as the first one.
//
// CSV and TSV files take their separator from their first line (FieldSplitter's
// detectSeparator: a CSV may use ';' or tabs, a TSV commas); with ';' a number may have a
// decimal comma ("2,5"). A cell may be empty (",,"): a column may then be unused on some rows,
// but the source and target never are.
//
// A plain edge list whose first edge has a third field starting with '{' holds networkx's
// attribute dictionaries ("0 1 {'weight': 4, 'color': 'red'}", as write_edgelist writes them):
// each key is an attribute, numeric or text by the rule above, with NaN on the edges without it
// (or with None); a line may then also give no dictionary. A text value is kept as a string's
// text when it needs no escapes undone, and as written otherwise (True, a list).
GraphData readEdgeList(std::istream& in, std::string fileName,
                       EdgeListDialect dialect = EdgeListDialect::Plain,
                       const ReadOptions& options = {});

}  // namespace kestrin::io

#endif
