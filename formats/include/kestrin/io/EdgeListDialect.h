#ifndef KESTRIN_IO_EDGE_LIST_DIALECT_H
#define KESTRIN_IO_EDGE_LIST_DIALECT_H

namespace kestrin::io {

// How the fields of an edge list line are separated.
enum class EdgeListDialect {
  Plain,  // blanks or a comma, "u v [w]"
  Csv,    // commas; fields may be "quoted"
  Tsv,    // tabs; fields may be "quoted"
};

}  // namespace kestrin::io

#endif
