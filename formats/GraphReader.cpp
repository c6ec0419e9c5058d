#include <kestrin/io/GraphReader.h>

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <iostream>

#include <kestrin/io/DimacsReader.h>
#include <kestrin/io/EdgeListReader.h>
#include <kestrin/io/Errors.h>
#include <kestrin/io/GmlReader.h>
#include <kestrin/io/GraphMLReader.h>
#include <kestrin/io/MetisReader.h>

namespace kestrin::io {

GraphData readGraph(std::istream& in, std::string fileName, GraphFormat format,
                    const ReadOptions& options) {
  switch (format) {
    case GraphFormat::EdgeList:
      return readEdgeList(in, std::move(fileName), EdgeListDialect::Plain, options);
    case GraphFormat::Csv:
      return readEdgeList(in, std::move(fileName), EdgeListDialect::Csv, options);
    case GraphFormat::Tsv:
      return readEdgeList(in, std::move(fileName), EdgeListDialect::Tsv, options);
    case GraphFormat::Metis:
      return readMetis(in, std::move(fileName), options);
    case GraphFormat::Dimacs:
      return readDimacs(in, std::move(fileName), options);
    case GraphFormat::GraphML:
      return readGraphML(in, std::move(fileName), options);
    case GraphFormat::Gml:
      return readGml(in, std::move(fileName), options);
  }
  throw Error(fileName + ": unknown graph format");
}

GraphData readGraphFile(const std::string& path, std::optional<GraphFormat> format,
                        const ReadOptions& options) {
  if (path == "-")
    return readGraph(std::cin, "<stdin>", format.value_or(GraphFormat::EdgeList), options);
  if (!format) {
    format = formatFromPath(path);
    if (!format) {
      throw Error(path +
                  ": cannot tell the graph format from the file name; name the format "
                  "(edgelist, csv, tsv, metis, dimacs, graphml, gml)");
    }
  }
  // Opening a folder succeeds and reading it fails quietly, which would pass for an empty file.
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) throw IoError(path, "cannot open", errno);
  if (S_ISDIR(info.st_mode)) throw IoError(path, "cannot read", EISDIR);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw IoError(path, "cannot open", errno);
  ReadOptions sized = options;
  if (S_ISREG(info.st_mode)) sized.sizeHint = static_cast<std::uint64_t>(info.st_size);
  return readGraph(in, path, *format, sized);
}

}  // namespace kestrin::io
