#ifndef KESTRIN_IO_GRAPH_WRITER_H
#define KESTRIN_IO_GRAPH_WRITER_H

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <kestrin/io/GraphData.h>

namespace kestrin::io {

// What a host adds to the graph it writes back: a boolean per edge (e.g. "selected") and a
// small number per node (e.g. "side"). Either may be left out (null). The names must not be
// those of an attribute of the graph.
struct GraphAnswer {
  std::string edgeFlagName;
  const std::vector<bool>* edgeFlags = nullptr;  // one per edge; written on every edge
  std::string nodeValueName;
  const std::vector<std::uint8_t>* nodeValues = nullptr;  // one per node
};

// The formats a graph is written in. Edge lists and CSV/TSV hold no node attributes: the node
// values of a GraphAnswer are left out of them.
enum class WrittenFormat { GraphML, Gml, EdgeList, Csv, Tsv, Gexf, Pajek };

// edgelist, csv, tsv, graphml, gml, gexf or pajek.
std::string_view writtenFormatName(WrittenFormat format) noexcept;

// The format a file name asks for: .graphml and .xml (and a name without extension) GraphML,
// .gml GML, .txt, .edges and .el an edge list, .csv and .tsv, .gexf GEXF (for Gephi), .net
// Pajek; std::nullopt for any other
// extension. Case-insensitive.
std::optional<WrittenFormat> writtenFormatFromPath(std::string_view path) noexcept;

// Writes graph with every numeric edge attribute and every kept attribute it holds (node ones
// only in GraphML and GML), and the answer, so that the readers of this library read it back
// with the same nodes, edges, order and values. Throws
// std::invalid_argument for a graph the format cannot hold (e.g. a label with a character XML
// cannot hold, a label with a blank in a plain edge list); write errors show in the stream.
void writeGraph(std::ostream& out, const GraphData& graph, const GraphAnswer& answer,
                WrittenFormat format);

}  // namespace kestrin::io

#endif
