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
// messages). Without `format` the file name's extension decides; standard input is then
// taken as an edge list. Throws IoError when the file cannot be opened or read, and Error when
// the extension is unknown and no format is given.
GraphData readGraphFile(const std::string& path, std::optional<GraphFormat> format = std::nullopt,
                        const ReadOptions& options = {});

}  // namespace kestrin::io

#endif
