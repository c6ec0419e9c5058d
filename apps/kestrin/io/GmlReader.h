#pragma once

#include <istream>
#include <string>

#include "io/GraphData.h"
#include "io/ReadOptions.h"

namespace kestrin::io {

// Reads the graph of a GML file: graph [ directed 0|1 node [ id N label "..." ] ...
// edge [ source N target M weight 3.5 ] ]. Node ids are integers; a node's label is its
// label string, or its id when it has none. Edges may name nodes defined later, but every node
// they name must be defined. Every numeric key of an edge other than source and target
// becomes an edge attribute (NaN for edges that lack it); other keys are ignored.
// Lists may nest at most maxNesting deep.
GraphData readGml(std::istream& in, std::string fileName, const ReadOptions& options = {});

}  // namespace kestrin::io
