#ifndef KESTRIN_IO_MATRIX_MARKET_READER_H
#define KESTRIN_IO_MATRIX_MARKET_READER_H

#include <istream>
#include <string>

#include <kestrin/io/GraphData.h>
#include <kestrin/io/ReadOptions.h>

namespace kestrin::io {

// Reads a Matrix Market coordinate file (scipy.io.mmwrite, SuiteSparse) as the adjacency matrix
// of a graph: the banner "%%MatrixMarket matrix coordinate real|integer|pattern
// general|symmetric", '%' comments, the size line "N N NNZ", then NNZ entries "i j [value]"
// with 1-based indexes. The matrix must be square; nodes are 1..N, each entry an edge i-j
// (the diagonal gives self-loops), its value the attribute "weight" (a pattern matrix has none).
// A symmetric file stores the lower triangle only (an entry above it is refused). A general
// matrix that is symmetric (every entry i j v has its mirror j i v) is an undirected graph
// written in full: each pair is one edge, read from its entry with i <= j, and a note says so;
// any other general matrix is a directed graph (GraphData::directed), one edge per entry.
// Refused: array (dense) files, complex, hermitian and skew-symmetric matrices. Nodes that no
// entry names count against ReadOptions::maxIsolatedNodes, as for DIMACS.
GraphData readMatrixMarket(std::istream& in, std::string fileName, const ReadOptions& options = {});

}  // namespace kestrin::io

#endif
