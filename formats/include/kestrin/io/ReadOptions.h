#ifndef KESTRIN_IO_READ_OPTIONS_H
#define KESTRIN_IO_READ_OPTIONS_H

#include <cstddef>
#include <cstdint>

namespace kestrin::io {

// Limits that keep a reader's memory and time bounded on hostile or broken input.
// The defaults suit real graphs; tests shrink them to reach the limits cheaply.
struct ReadOptions {
  // A longer line is refused instead of being buffered.
  std::size_t maxLineLength = std::size_t{1} << 20;
  // More nodes than this (announced by a header, or found) are refused before memory is spent
  // on them.
  std::uint32_t maxNodes = std::uint32_t{1} << 27;
  // A count that a header announces costs memory per node even for nodes that no edge names
  // (DIMACS lists no nodes, only edges): more isolated nodes than this are refused, since the
  // file's content does not justify them. Files that list their nodes (METIS, GraphML, GML)
  // pay for each node with content and are not limited by this.
  std::uint32_t maxIsolatedNodes = std::uint32_t{1} << 20;
  // Deepest element (GraphML) or list (GML) nesting accepted.
  unsigned maxNesting = 64;
  // Bytes asked from the stream at a time.
  std::size_t chunkSize = std::size_t{1} << 18;
  // A compressed input may decompress to expansionAllowance bytes plus maxExpansion times the
  // compressed bytes read so far; past that it is refused (ExpansionError) as a decompression
  // bomb. Graph files stay below it (gzip makes them 2 to 15 times smaller, xz up to about 55;
  // a dense METIS file, which xz makes thousands of times smaller, is read up to the
  // allowance). maxExpansion 0: no bound.
  std::uint32_t maxExpansion = 100;
  std::uint64_t expansionAllowance = std::uint64_t{64} << 20;
  // How many bytes the input holds, when known (0 otherwise): a reader may then size its
  // storage once from the first lines instead of growing it by copies. Never a limit.
  std::uint64_t sizeHint = 0;
};

}  // namespace kestrin::io

#endif
