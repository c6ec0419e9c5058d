#ifndef KESTRIN_IO_GRAPH_DATA_H
#define KESTRIN_IO_GRAPH_DATA_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <kestrin/io/AttributeValues.h>
#include <kestrin/io/GraphFormat.h>
#include <kestrin/io/TextValues.h>

namespace kestrin::io {

// The type a file gave an attribute's values (GraphML's attr.type; GML's integers, reals and
// strings; a CSV column of numbers or of text), so that writing the graph back keeps it.
enum class ValueType : std::uint8_t { Boolean, Int, Long, Float, Double, String };

// A numeric value per edge, e.g. "weight" or a CSV column.
struct EdgeAttribute {
  std::string name;
  // By edge index; NaN where a file gave no value and no default. Stored sparsely where the
  // file is sparse, so reading values[e] is O(log n) for some attributes: copy the values out
  // (values.toVector()) to read them many times.
  AttributeValues values;
  // Int or Long when the file declared integers, Float for floats; Double otherwise.
  ValueType type = ValueType::Double;
};

// An attribute that is not a numeric edge attribute, kept as the file wrote each value so that
// the graph can be written back with it: every node attribute (but the names and labels that
// become nodeLabels) and every edge attribute of text or booleans.
struct KeptAttribute {
  enum class Of : std::uint8_t { Node, Edge };
  std::string name;
  Of of = Of::Edge;
  ValueType type = ValueType::String;
  // By node or edge index; finished (in index order).
  TextValues values;
  // The value of the elements that hold none, when the file declared one (a GraphML default).
  bool hasFill = false;
  std::string fill;
};

// A deque, not a vector: a file may have an attribute per edge, and readers append them one by
// one, which a vector does holding up to three times their size while it moves them.
using KeptAttributes = std::deque<KeptAttribute>;

// A graph as read from a file: nothing is merged, dropped or reordered, so an edge index
// always leads back to the place in the file the edge came from.
struct GraphData {
  // Node index -> its label as written in the file (for METIS/DIMACS: the 1-based number).
  std::vector<std::string> nodeLabels;
  // In file order; parallel edges and self-loops are kept.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
  std::vector<EdgeAttribute> edgeAttributes;
  // Per-edge values that are text, not numbers (a CSV column of names, a GML edge key with
  // string values), by name: they are not edge attributes, but are listed so that a caller
  // asked for one can say why it cannot weigh the edges. The edge list and GML readers fill this,
  // and the GraphML reader with its string keys.
  std::vector<std::string> textAttributes;
  // Attributes that nodes carry (GraphML node keys, GML node keys other than id, name and
  // label), by name. Nothing reads their values; they are listed so that a caller can say that
  // one named like a weight does not weigh anything, since only edges are weighed.
  std::vector<std::string> nodeAttributes;
  // The values of the text edge attributes and of the node attributes, for writing the graph
  // back (the names above stay the lists that messages use): in the order the file declared
  // or first used them, nodes' and edges' mixed.
  KeptAttributes keptAttributes;
  // Line of each edge in the file (of its first listing for METIS), for messages about it.
  // Saturates at 2^32-1 for files with more lines than that.
  std::vector<std::uint32_t> edgeLines;
  // The file name that messages use ("<stdin>" for standard input).
  std::string fileName;
  GraphFormat format = GraphFormat::EdgeList;
  // The file declares its edges directed (GraphML edgedefault, GML "directed 1"); they are read
  // all the same, as they are, and a caller that takes them as undirected can say so.
  bool directed = false;
  // What the reader did that the user should hear of although nothing is wrong (lines of the
  // file that mean nothing for an undirected cut, a matrix read as undirected), each a sentence
  // in lower case without the file name, for a caller to show.
  std::vector<std::string> notes;

  std::size_t nodeCount() const noexcept { return nodeLabels.size(); }
  std::size_t edgeCount() const noexcept { return edges.size(); }

  // The attribute with this name, or nullptr.
  const EdgeAttribute* findAttribute(std::string_view name) const noexcept;

  // The edge attribute, numeric or text, that weighs the edges when none is named: "weight",
  // else the only one named "weight" in other cases ("Weight", "WEIGHT"), as tools differ in
  // that. Empty when there is none, or several in other cases and none in lower case.
  std::string defaultWeightName() const;

  // An attribute named like a weight: "weight" in any case anywhere in its name.
  struct WeightLike {
    enum class Kind { Edge, TextEdge, Node };
    std::string name;
    Kind kind;
  };
  // The attributes named like a weight other than `used` ("" when none is used): numeric and
  // text edge attributes and node attributes, for a warning that a weight may have been missed.
  std::vector<WeightLike> unusedWeightLike(std::string_view used) const;

  // Gives back the spare capacity the readers' growing vectors leave behind.
  void shrinkToFit();
};

}  // namespace kestrin::io

#endif
