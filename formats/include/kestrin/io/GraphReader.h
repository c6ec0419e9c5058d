#ifndef KESTRIN_IO_GRAPH_READER_H
#define KESTRIN_IO_GRAPH_READER_H

#include <istream>
#include <optional>
#include <string>

#include <kestrin/io/GraphData.h>
#include <kestrin/io/GraphFormat.h>
#include <kestrin/io/ReadOptions.h>

namespace kestrin::io {

// Reads a graph in `format` from `in`; `fileName` is what messages call the input.
GraphData readGraph(std::istream& in, std::string fileName, GraphFormat format,
                    const ReadOptions& options = {});

// Reads the graph file at `path`, or standard input when `path` is "-" (called "<stdin>" in
// messages). Compressed data (gzip, bzip2, xz, told by its first bytes) is decompressed as it is
// read, whatever the name; a name ending in .gz, .bz2 or .xz (in any case) must hold data of
// that compression. Without `format` the name's extension decides (under a compression
// suffix: "g.txt.gz" is an edge list); a name without one is read as its first bytes (after
// decompression) look (detectFormat). Throws
// IoError when the file cannot be opened or read, ParseError for bad content, and Error when the
// extension is unknown and no format is given.
GraphData readGraphFile(const std::string& path, std::optional<GraphFormat> format = std::nullopt,
                        const ReadOptions& options = {});

}  // namespace kestrin::io

#endif
