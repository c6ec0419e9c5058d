#ifndef KESTRIN_IO_GRAPHML_WRITER_H
#define KESTRIN_IO_GRAPHML_WRITER_H

#include <ostream>
#include <string_view>
#include <vector>

#include <kestrin/io/GraphData.h>
#include <kestrin/io/GraphWriter.h>

namespace kestrin::io {

// Writes `graph` as GraphML: its numeric edge attributes as keys of their type (int and long
// while every value is an integer exact in a double, else double), its kept attributes as keys
// of their type with their defaults and the values as the file wrote them, and node ids that
// are the labels (or n0, n1, ... with the labels as a "label" key when labels repeat, since
// GraphML ids must be unique). Edge ids are e0, e1, ... by edge index. NaN values are left out.
// Throws std::invalid_argument for a graph that cannot be written (a label or a value with a
// character XML cannot hold, an attribute with the wrong number of values, a kept node
// attribute named "name" or "label", which would come back as the labels). Write errors show
// in the stream's state.
void writeGraphML(std::ostream& out, const GraphData& graph);

// The same with an extra boolean edge attribute `flagName` (e.g. "selected"), one value per
// edge, written on every edge (false being the key's default too, for readers that apply it).
void writeGraphML(std::ostream& out, const GraphData& graph, std::string_view flagName,
                  const std::vector<bool>& flags);

// The same with a host's answer: its edge flag as above, and its node values as an int key.
void writeGraphML(std::ostream& out, const GraphData& graph, const GraphAnswer& answer);

}  // namespace kestrin::io

#endif
