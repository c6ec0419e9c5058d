#include <kestrin/host/CutCheck.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

#include "ExactSum.h"

namespace kestrin {
namespace {

// Union-find with path halving: iterative, so no graph is too long for it.
class Components {
 public:
  explicit Components(std::uint32_t n) : parent_(n) {
    std::iota(parent_.begin(), parent_.end(), 0u);
  }
  std::uint32_t find(std::uint32_t x) {
    while (parent_[x] != x) x = parent_[x] = parent_[parent_[x]];
    return x;
  }
  // Asks for x's entry ahead of its use: the entries of a large graph's ends are random reads.
  void prefetch(std::uint32_t x) const { __builtin_prefetch(&parent_[x]); }
  bool unite(std::uint32_t a, std::uint32_t b) {
    a = find(a);
    b = find(b);
    if (a == b) return false;
    parent_[b] = a;
    return true;
  }

 private:
  std::vector<std::uint32_t> parent_;
};

}  // namespace

CutSummary checkCut(std::uint32_t nodeCount,
                    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges,
                    const std::vector<bool>& selected, const std::vector<double>* weights) {
  CutSummary summary;
  // One pass over the edges: the unselected ones join the nodes into the pieces that the sides
  // must be made of; the selected ones, few in any answer, are counted, weighed and set aside.
  Components kept(nodeCount);
  unsigned int keptCount = nodeCount;
  std::vector<std::uint32_t> chosen;
  // Summed exactly: a plain running sum drops small weights next to large ones, so that two cuts
  // of different weight could be reported as equal.
  host::ExactSum weight;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    if (i + 32 < edges.size()) {
      kept.prefetch(edges[i + 32].first);
      kept.prefetch(edges[i + 32].second);
    }
    if (!selected[i]) {
      if (kept.unite(edges[i].first, edges[i].second)) --keptCount;
    } else {
      chosen.push_back(static_cast<std::uint32_t>(i));
      weight.add(weights != nullptr ? (*weights)[i] : 1.0);
    }
  }
  summary.weight = weight.value();
  summary.edgeCount = chosen.size();
  // The graph's own components: the pieces, joined along the selected edges too.
  Components whole = kept;
  unsigned int wholeCount = keptCount;
  for (const std::uint32_t i : chosen) {
    if (whole.unite(edges[i].first, edges[i].second)) --wholeCount;
  }
  summary.components = wholeCount;
  summary.graphConnected = wholeCount <= 1;
  if (!summary.graphConnected) {
    summary.component.assign(nodeCount, 0);
    std::vector<std::uint32_t> numberOfRoot(nodeCount, UINT32_MAX);
    std::uint32_t next = 0;
    for (std::uint32_t v = 0; v < nodeCount; ++v) {
      std::uint32_t& number = numberOfRoot[whole.find(v)];
      if (number == UINT32_MAX) number = next++;
      summary.component[v] = number;
    }
  }

  if (!summary.graphConnected || nodeCount < 2) {
    summary.isCut = summary.edgeCount == 0;
    if (!summary.isCut) summary.problem = "edges are selected although the graph has no cut";
    return summary;
  }

  // Two-colour the components of the unselected edges along the selected ones: the selection is
  // a cut exactly when every selected edge joins components of different colours. The graph is
  // connected, so the colouring is unique up to a swap and both colours are used.
  // The selected edges between pieces, by piece (compressed rows, in edge order): (other piece,
  // edge index).
  std::vector<std::uint32_t> piece(2 * chosen.size());
  std::vector<std::uint32_t> rowStart(std::size_t{nodeCount} + 1, 0);
  for (std::size_t k = 0; k < chosen.size(); ++k) {
    const std::uint32_t i = chosen[k];
    const std::uint32_t a = kept.find(edges[i].first);
    const std::uint32_t b = kept.find(edges[i].second);
    if (a == b) {
      summary.problem = "selected edge " + std::to_string(i) + " does not cross the cut";
      return summary;
    }
    piece[2 * k] = a;
    piece[2 * k + 1] = b;
    ++rowStart[a + 1];
    ++rowStart[b + 1];
  }
  for (std::size_t v = 1; v <= nodeCount; ++v) rowStart[v] += rowStart[v - 1];
  std::vector<std::pair<std::uint32_t, std::uint32_t>> across(2 * chosen.size());
  {
    std::vector<std::uint32_t> next(rowStart.begin(), rowStart.end() - 1);
    for (std::size_t k = 0; k < chosen.size(); ++k) {
      const std::uint32_t a = piece[2 * k];
      const std::uint32_t b = piece[2 * k + 1];
      across[next[a]++] = {b, chosen[k]};
      across[next[b]++] = {a, chosen[k]};
    }
  }
  std::vector<std::uint8_t> colour(nodeCount, 2);
  std::vector<std::uint32_t> queue;
  const std::uint32_t root = kept.find(0);
  colour[root] = 0;
  queue.push_back(root);
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const std::uint32_t current = queue[head];
    for (std::uint32_t r = rowStart[current]; r < rowStart[current + 1]; ++r) {
      const auto [other, edgeIndex] = across[r];
      if (colour[other] == 2) {
        colour[other] = static_cast<std::uint8_t>(1 - colour[current]);
        queue.push_back(other);
      } else if (colour[other] == colour[current]) {
        summary.problem =
            "selected edge " + std::to_string(edgeIndex) + " joins two nodes of the same side";
        return summary;
      }
    }
  }
  summary.side.resize(nodeCount);
  for (std::uint32_t v = 0; v < nodeCount; ++v) {
    const std::uint8_t c = colour[kept.find(v)];
    summary.side[v] = c;
    ++summary.sideSize[c == 1 ? 1 : 0];
  }
  summary.isCut = summary.sideSize[0] > 0 && summary.sideSize[1] > 0;
  if (!summary.isCut) summary.problem = "the selection does not split the nodes into two sides";
  return summary;
}

bool sumsMayLoseEdges(const std::vector<double>& weights) {
  // A plain sum first, which costs a tenth of the exact one: for k non-negative terms it is within
  // a factor 1 +- k * 2^-53 (and a little more) of the exact total, so a plain total below the
  // bound by a margin of 2k ulps answers alone, and only a total near the bound is summed exactly.
  double plain = 0;
  double smallest = std::numeric_limits<double>::infinity();
  std::size_t count = 0;
  for (const double weight : weights) {
    if (!(weight > 0)) continue;
    plain += weight;
    smallest = std::min(smallest, weight);
    ++count;
  }
  if (!std::isfinite(smallest)) return false;
  // 2^53 * smallest overflows only for a smallest weight beyond 2^971, and then so does the test.
  const double bound = std::ldexp(smallest, 53);
  const double margin = 2.0 * static_cast<double>(count) * std::numeric_limits<double>::epsilon();
  if (margin < 0.5 && plain < bound * (1 - margin)) return false;
  host::ExactSum total;
  for (const double weight : weights)
    if (weight > 0) total.add(weight);
  return total.value() >= bound;
}

}  // namespace kestrin
