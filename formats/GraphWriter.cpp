#include <kestrin/io/GraphWriter.h>

#include <cctype>

#include <kestrin/io/EdgeListWriter.h>
#include <kestrin/io/GexfWriter.h>
#include <kestrin/io/GmlWriter.h>
#include <kestrin/io/GraphMLWriter.h>

namespace kestrin::io {

std::string_view writtenFormatName(WrittenFormat format) noexcept {
  switch (format) {
    case WrittenFormat::GraphML:
      return "graphml";
    case WrittenFormat::Gml:
      return "gml";
    case WrittenFormat::EdgeList:
      return "edgelist";
    case WrittenFormat::Csv:
      return "csv";
    case WrittenFormat::Tsv:
      return "tsv";
    case WrittenFormat::Gexf:
      return "gexf";
    case WrittenFormat::Pajek:
      return "pajek";
  }
  return "graphml";
}

std::optional<WrittenFormat> writtenFormatFromPath(std::string_view path) noexcept {
  const std::size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos || dot == 0) return WrittenFormat::GraphML;
  std::string extension;
  for (const char c : name.substr(dot + 1))
    extension += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == "graphml" || extension == "xml") return WrittenFormat::GraphML;
  if (extension == "gml") return WrittenFormat::Gml;
  if (extension == "txt" || extension == "edges" || extension == "el")
    return WrittenFormat::EdgeList;
  if (extension == "csv") return WrittenFormat::Csv;
  if (extension == "tsv") return WrittenFormat::Tsv;
  if (extension == "gexf") return WrittenFormat::Gexf;
  if (extension == "net") return WrittenFormat::Pajek;
  return std::nullopt;
}

void writeGraph(std::ostream& out, const GraphData& graph, const GraphAnswer& answer,
                WrittenFormat format) {
  switch (format) {
    case WrittenFormat::GraphML:
      writeGraphML(out, graph, answer);
      return;
    case WrittenFormat::Gml:
      writeGml(out, graph, answer);
      return;
    case WrittenFormat::EdgeList:
      writeEdgeList(out, graph, answer, EdgeListDialect::Plain);
      return;
    case WrittenFormat::Csv:
      writeEdgeList(out, graph, answer, EdgeListDialect::Csv);
      return;
    case WrittenFormat::Tsv:
      writeEdgeList(out, graph, answer, EdgeListDialect::Tsv);
      return;
    case WrittenFormat::Gexf:
      writeGexf(out, graph, answer);
      return;
    case WrittenFormat::Pajek:
      writePajek(out, graph);
      return;
  }
}

}  // namespace kestrin::io
