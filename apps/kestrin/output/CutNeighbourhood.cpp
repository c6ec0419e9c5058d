/*
 * Copies out the part of a graph that shows its cut, for a graph too large to draw whole. of()
 * goes over the edge list in passes: it numbers the ends of the cut edges, then adds neighbours
 * while nodes are allowed, and then copies edges under the new numbers. input() hands the copy out
 * as pointers into this object, and summary() reports the counts gathered on the way.
 */
#include "CutNeighbourhood.h"

namespace kestrin {

namespace {

// Must stay above every index in use: isEnd() relies on that to reject nodes not taken with a
// single comparison.
constexpr std::uint32_t OUTSIDE = 0xFFFFFFFFu;

std::string counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::optional<CutNeighbourhood> CutNeighbourhood::of(const DrawingInput& whole,
                                                     std::uint32_t maxNodes, std::size_t maxEdges) {
  const auto& edges = *whole.edges;
  const auto& selected = *whole.selected;
  CutNeighbourhood part;
  part.wholeNodes_ = whole.nodeCount;
  part.wholeEdges_ = edges.size();
  // The new index of each node of the part, by its index in the whole.
  std::vector<std::uint32_t> index(whole.nodeCount, OUTSIDE);
  const auto take = [&](std::uint32_t node) {
    if (index[node] != OUTSIDE) return;
    index[node] = static_cast<std::uint32_t>(part.labels_.size());
    part.labels_.push_back((*whole.labels)[node]);
    if (whole.side != nullptr && !whole.side->empty()) part.side_.push_back((*whole.side)[node]);
  };
  for (std::size_t e = 0; e < edges.size(); ++e) {
    if (!selected[e]) continue;
    ++part.cutEdges_;
    take(edges[e].first);
    take(edges[e].second);
  }
  // Fixed before any neighbour is taken: the end nodes hold the indexes 0 to endNodes_ - 1, and
  // that range is what isEnd() tests.
  part.endNodes_ = part.labels_.size();
  if (part.cutEdges_ == 0 || part.cutEdges_ > maxEdges || part.endNodes_ > maxNodes)
    return std::nullopt;

  // Neighbours of the end nodes, in input order of the edges that reach them.
  const std::uint32_t ends = static_cast<std::uint32_t>(part.endNodes_);
  const auto isEnd = [&](std::uint32_t node) { return index[node] < ends; };
  std::vector<bool> neighbour(whole.nodeCount, false);
  for (const auto& [u, v] : edges) {
    for (const auto& [from, to] : {std::make_pair(u, v), std::make_pair(v, u)}) {
      if (!isEnd(from) || isEnd(to) || neighbour[to]) continue;
      neighbour[to] = true;
      // Counts a neighbour even when there is no room to take it. With maxNodes 10, 2 end nodes
      // and 12 neighbours, 8 are taken and allNeighbours_ is 12.
      ++part.allNeighbours_;
      if (part.labels_.size() < maxNodes) take(to);
    }
  }
  part.neighbours_ = part.labels_.size() - part.endNodes_;

  // No limit is tested here, since more than maxEdges cut edges were refused above.
  for (std::size_t e = 0; e < edges.size(); ++e) {
    if (!selected[e]) continue;
    part.edges_.emplace_back(index[edges[e].first], index[edges[e].second]);
    part.selected_.push_back(true);
  }
  for (std::size_t e = 0; e < edges.size() && part.edges_.size() < maxEdges; ++e) {
    const auto [u, v] = edges[e];
    if (selected[e] || index[u] == OUTSIDE || index[v] == OUTSIDE) continue;
    part.edges_.emplace_back(index[u], index[v]);
    part.selected_.push_back(false);
  }

  return part;
}

DrawingInput CutNeighbourhood::input() const {
  DrawingInput input;
  input.nodeCount = static_cast<std::uint32_t>(labels_.size());
  input.edges = &edges_;
  input.labels = &labels_;
  input.side = &side_;
  input.selected = &selected_;
  input.title = "the cut and its neighbourhood: " + std::to_string(labels_.size()) + " of " +
                std::to_string(wholeNodes_) + " nodes, " + std::to_string(edges_.size()) + " of " +
                std::to_string(wholeEdges_) + " edges";
  return input;
}

std::string CutNeighbourhood::summary() const {
  return "the " + counted(cutEdges_, "cut edge", "cut edges") + ", " +
         (cutEdges_ == 1 ? "its " : "their ") + counted(endNodes_, "end node", "end nodes") +
         " and " + std::to_string(neighbours_) + " of their " +
         counted(allNeighbours_, "neighbour", "neighbours") + " (" +
         std::to_string(labels_.size()) + " of " + std::to_string(wholeNodes_) + " nodes, " +
         std::to_string(edges_.size()) + " of " + std::to_string(wholeEdges_) + " edges)";
}

}  // namespace kestrin
