#include <kestrin/io/GraphFormat.h>

#include <array>
#include <utility>

#include "Tokens.h"

namespace kestrin::io {

namespace {

using Entry = std::pair<std::string_view, GraphFormat>;

constexpr std::array<Entry, 25> NAMES{{
    {"edgelist", GraphFormat::EdgeList},
    {"edges", GraphFormat::EdgeList},
    {"txt", GraphFormat::EdgeList},
    {"csv", GraphFormat::Csv},
    {"tsv", GraphFormat::Tsv},
    {"metis", GraphFormat::Metis},
    {"graph", GraphFormat::Metis},
    {"dimacs", GraphFormat::Dimacs},
    {"cut", GraphFormat::Dimacs},
    {"graphml", GraphFormat::GraphML},
    {"xml", GraphFormat::GraphML},
    {"gml", GraphFormat::Gml},
    {"mtx", GraphFormat::MatrixMarket},
    {"matrixmarket", GraphFormat::MatrixMarket},
    {"lgl", GraphFormat::Lgl},
    {"ncol", GraphFormat::EdgeList},
    {"pajek", GraphFormat::Pajek},
    {"net", GraphFormat::Pajek},
    {"adjlist", GraphFormat::AdjList},
    {"multiline-adjlist", GraphFormat::MultilineAdjList},
    {"gexf", GraphFormat::Gexf},
    {"json", GraphFormat::Json},
    {"dot", GraphFormat::Dot},
    {"gv", GraphFormat::Dot},
    {"graphviz", GraphFormat::Dot},
}};

constexpr std::array<Entry, 24> EXTENSIONS{{
    {"txt", GraphFormat::EdgeList},
    {"edges", GraphFormat::EdgeList},
    {"edgelist", GraphFormat::EdgeList},
    {"el", GraphFormat::EdgeList},
    {"csv", GraphFormat::Csv},
    {"tsv", GraphFormat::Tsv},
    {"graph", GraphFormat::Metis},
    {"metis", GraphFormat::Metis},
    {"dimacs", GraphFormat::Dimacs},
    {"cut", GraphFormat::Dimacs},
    {"col", GraphFormat::Dimacs},
    {"graphml", GraphFormat::GraphML},
    {"xml", GraphFormat::GraphML},
    {"gml", GraphFormat::Gml},
    {"mtx", GraphFormat::MatrixMarket},
    {"lgl", GraphFormat::Lgl},
    {"ncol", GraphFormat::EdgeList},
    {"net", GraphFormat::Pajek},
    {"paj", GraphFormat::Pajek},
    {"adjlist", GraphFormat::AdjList},
    {"gexf", GraphFormat::Gexf},
    {"json", GraphFormat::Json},
    {"dot", GraphFormat::Dot},
    {"gv", GraphFormat::Dot},
}};

// Extensions of formats that are not read, with what they are and what to do instead.
constexpr std::array<std::pair<std::string_view, std::string_view>, 17> NOT_READ{{
    {"xlsx", "an Excel workbook, which is not read: save the sheet as CSV, with a header row "
             "naming the source, target and weight columns"},
    {"xls", "an Excel workbook, which is not read: save the sheet as CSV, with a header row "
            "naming the source, target and weight columns"},
    {"ods", "a spreadsheet, which is not read: save the sheet as CSV, with a header row naming "
            "the source, target and weight columns"},
    {"gpickle", "a Python pickle (networkx's write_gpickle), which is not read: write the graph "
                "with networkx's write_graphml or write_edgelist"},
    {"pickle", "a Python pickle, which is not read: write the graph with networkx's "
               "write_graphml or write_edgelist"},
    {"pkl", "a Python pickle, which is not read: write the graph with networkx's write_graphml "
            "or write_edgelist"},
    {"graph6", "a graph6 file, which is not read: write the graph as an edge list or GraphML"},
    {"g6", "a graph6 file, which is not read: write the graph as an edge list or GraphML"},
    {"sparse6", "a sparse6 file, which is not read: write the graph as an edge list or GraphML"},
    {"s6", "a sparse6 file, which is not read: write the graph as an edge list or GraphML"},
    {"sif", "a Cytoscape SIF file, which is not read: export the network from Cytoscape as "
            "GraphML or as a CSV edge table"},
    {"npz", "a NumPy or SciPy archive, which is not read: write the matrix with scipy.io.mmwrite "
            "(.mtx)"},
    {"npy", "a NumPy array file, which is not read: write the matrix with scipy.io.mmwrite "
            "(.mtx)"},
    {"parquet", "a Parquet file, which is not read: save it as CSV"},
    {"gt", "a graph-tool file, which is not read: save the graph as GraphML"},
    {"dl", "a UCINET DL file, which is not read: write the graph as an edge list"},
    {"gdf", "a GDF file, which is not read: save it as GraphML from Gephi"},
}};

}  // namespace

std::string_view formatName(GraphFormat format) noexcept {
  switch (format) {
    case GraphFormat::EdgeList:
      return "edgelist";
    case GraphFormat::Csv:
      return "csv";
    case GraphFormat::Tsv:
      return "tsv";
    case GraphFormat::Metis:
      return "metis";
    case GraphFormat::Dimacs:
      return "dimacs";
    case GraphFormat::GraphML:
      return "graphml";
    case GraphFormat::Gml:
      return "gml";
    case GraphFormat::MatrixMarket:
      return "mtx";
    case GraphFormat::Lgl:
      return "lgl";
    case GraphFormat::Pajek:
      return "pajek";
    case GraphFormat::AdjList:
      return "adjlist";
    case GraphFormat::MultilineAdjList:
      return "multiline-adjlist";
    case GraphFormat::Gexf:
      return "gexf";
    case GraphFormat::Json:
      return "json";
    case GraphFormat::Dot:
      return "dot";
  }
  return "unknown";
}

std::string_view knownFormatNames() noexcept {
  return "edgelist, csv, tsv, metis, dimacs, graphml, gml, gexf, json, dot, mtx, lgl, pajek, "
         "adjlist, multiline-adjlist";
}

std::optional<GraphFormat> formatFromName(std::string_view name) noexcept {
  for (const Entry& e : NAMES) {
    if (equalsIgnoreCase(name, e.first)) return e.second;
  }
  return std::nullopt;
}

namespace {

// The file name without its folder and without a compression suffix.
std::string_view baseName(std::string_view path) noexcept {
  const std::size_t slash = path.find_last_of('/');
  std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  for (const std::string_view suffix : {".gz", ".bz2", ".xz"}) {
    // The strict comparison leaves a file called just ".gz" whole, and keeps the subtraction below
    // from wrapping.
    if (base.size() > suffix.size() &&
        equalsIgnoreCase(base.substr(base.size() - suffix.size()), suffix)) {
      base.remove_suffix(suffix.size());
      // One suffix at most comes off: "a.gml.gz.xz" becomes "a.gml.gz", whose extension "gz"
      // matches no format.
      break;
    }
  }
  return base;
}

}  // namespace

bool hasExtension(std::string_view path) noexcept {
  const std::string_view base = baseName(path);
  const std::size_t dot = base.find_last_of('.');
  // A leading dot marks a hidden file, so ".gml" has no extension, while "a." has an empty one.
  return dot != std::string_view::npos && dot != 0;
}

namespace {

std::string_view extensionOf(std::string_view path) noexcept {
  if (!hasExtension(path)) return {};
  const std::string_view base = baseName(path);
  return base.substr(base.find_last_of('.') + 1);
}

}  // namespace

std::optional<GraphFormat> formatFromPath(std::string_view path) noexcept {
  const std::string_view extension = extensionOf(path);
  if (extension.empty()) return std::nullopt;
  for (const Entry& e : EXTENSIONS) {
    if (equalsIgnoreCase(extension, e.first)) return e.second;
  }
  return std::nullopt;
}

std::string_view formatNotReadOfPath(std::string_view path) noexcept {
  const std::string_view extension = extensionOf(path);
  if (extension.empty()) return {};
  for (const auto& e : NOT_READ) {
    if (equalsIgnoreCase(extension, e.first)) return e.second;
  }
  return {};
}

}  // namespace kestrin::io
