#ifndef KESTRIN_APP_CUT_NEIGHBOURHOOD_H
#define KESTRIN_APP_CUT_NEIGHBOURHOOD_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Drawing.h"

namespace kestrin {

// The part of a graph too large to draw that shows its cut: the cut edges and their end nodes,
// then the end nodes' direct neighbours in input order while there is room, and the edges among
// all of these (the cut edges first, then the others in input order) up to the drawing limits.
// It owns what its DrawingInput points to.
class CutNeighbourhood {
 public:
  // None when the cut edges and their ends alone are beyond the limits, or there are no cut
  // edges: then there is nothing sound to draw instead. O(nodes + edges) time, and O(nodes)
  // memory beside the part itself.
  static std::optional<CutNeighbourhood> of(const DrawingInput& whole, std::uint32_t maxNodes,
                                            std::size_t maxEdges);

  // The part, valid while this lives and is not moved; its nodes keep their labels and sides,
  // and its title says what it is.
  DrawingInput input() const;
  // What was drawn of what, for a message: "the 1 cut edge, its 2 end nodes and 8 of their
  // 8 neighbours (10 of 2200 nodes, 13 of 4401 edges)".
  std::string summary() const;

 private:
  CutNeighbourhood() = default;

  std::vector<std::pair<std::uint32_t, std::uint32_t>> edges_;
  std::vector<std::string> labels_;
  std::vector<std::uint8_t> side_;
  std::vector<bool> selected_;
  std::size_t cutEdges_ = 0;
  std::size_t endNodes_ = 0;
  std::size_t neighbours_ = 0;     // drawn
  std::size_t allNeighbours_ = 0;  // of the end nodes, drawn or not
  std::size_t wholeNodes_ = 0;
  std::size_t wholeEdges_ = 0;
};

}  // namespace kestrin

#endif
