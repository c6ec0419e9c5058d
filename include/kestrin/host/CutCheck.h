#ifndef KESTRIN_HOST_CUT_CHECK_H
#define KESTRIN_HOST_CUT_CHECK_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kestrin {

// What a selection is, seen as an edge cut of an undirected multigraph.
struct CutSummary {
  // The selection is exactly the set of edges between two non-empty sides (or, for a graph that
  // is not connected, empty).
  bool isCut = false;
  // Why it is not, when it is not.
  std::string problem;
  bool graphConnected = true;
  unsigned int components = 0;
  double weight = 0;
  std::size_t edgeCount = 0;
  // The side (0 or 1) of every node; side 0 holds node 0. Empty when there is no cut.
  std::vector<std::uint8_t> side;
  std::size_t sideSize[2] = {0, 0};
};

// Checks, independently of whoever made the selection, that it is a cut, and finds its sides and
// its weight (weights null: every edge weighs 1). O(n + m).
CutSummary checkCut(std::uint32_t nodeCount,
                    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges,
                    const std::vector<bool>& selected, const std::vector<double>* weights);

}  // namespace kestrin

#endif
