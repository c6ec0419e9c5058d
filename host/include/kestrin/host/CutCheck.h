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
  // For a graph that is not connected, the component of every node, numbered 0, 1, ... in the
  // order of their first nodes; empty for a connected graph.
  std::vector<std::uint32_t> component;
  // The selected edges' weights summed exactly and rounded once to the nearest double; infinity
  // when that sum is beyond the largest double.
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

// Whether sums of these weights in doubles can lose whole edges: their total reaches 2^53 times
// the smallest positive weight, so adding that weight to a partial sum may change nothing and two
// cuts of different weight can come out equal, or in the wrong order. Below that, integer weights
// are summed exactly by any order of additions. NaN and negative values are ignored. O(m).
bool sumsMayLoseEdges(const std::vector<double>& weights);

}  // namespace kestrin

#endif
