/*
 * Finds the lightest two-sided partition of a small undirected weighted graph in two independent
 * ways, by trying all partitions and by maximum flows, so that one result can be held against the
 * other. It also checks a selection of edges by rebuilding the partition it implies. A partition
 * is a vector with one side per node, a selection a vector with one answer per edge, and
 * crossingEdges turns the first into the second. Weights are compared through sameWeight, because
 * sums taken in different orders differ in their last digits.
 */
#include "CutOracle.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace mincut {
namespace {

// Union-find over node indexes, with path halving.
class Components {
 public:
  explicit Components(unsigned count) : parent(count) {
    std::iota(parent.begin(), parent.end(), 0u);
  }
  // Shortens the path while walking it, so even a lookup writes to parent; the roots stay the
  // same.
  unsigned find(unsigned x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  }
  // Joining two nodes of one component sets the root's parent to itself and changes nothing.
  void join(unsigned a, unsigned b) { parent[find(a)] = find(b); }

 private:
  std::vector<unsigned> parent;
};

}  // namespace

std::ostream& operator<<(std::ostream& out, const CutGraph& graph) {
  out << graph.nodeCount << " nodes:";
  for (std::size_t j = 0; j < graph.edges.size(); ++j) {
    const WeightedEdge& e = graph.edges[j];
    out << " e" << j << "=" << e.u << "-" << e.v << "/" << e.w;
  }
  return out;
}

bool isConnected(const CutGraph& graph) {
  // Also keeps find(0) away from an empty parent vector.
  if (graph.nodeCount < 2) return true;
  Components components(graph.nodeCount);
  for (const WeightedEdge& e : graph.edges) components.join(e.u, e.v);
  const unsigned root = components.find(0);
  for (unsigned x = 1; x < graph.nodeCount; ++x) {
    if (components.find(x) != root) return false;
  }
  return true;
}

// Needs one side per node. A self-loop has equal sides and never adds weight.
double crossingWeight(const CutGraph& graph, const std::vector<bool>& side) {
  double total = 0;
  for (const WeightedEdge& e : graph.edges) {
    if (side[e.u] != side[e.v]) total += e.w;
  }
  return total;
}

std::vector<bool> crossingEdges(const CutGraph& graph, const std::vector<bool>& side) {
  std::vector<bool> crossing(graph.edges.size());
  for (std::size_t j = 0; j < graph.edges.size(); ++j)
    crossing[j] = side[graph.edges[j].u] != side[graph.edges[j].v];
  return crossing;
}

double selectedWeight(const CutGraph& graph, const std::vector<bool>& selected) {
  double total = 0;
  for (std::size_t j = 0; j < graph.edges.size(); ++j) {
    if (selected[j]) total += graph.edges[j].w;
  }
  return total;
}

// Relative for large values and absolute below 1: around 1e6 a difference of 1e-3 still passes,
// around 0.5 only one of 1e-9.
bool sameWeight(double a, double b) {
  return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

LightestPartition lightestPartitionByEnumeration(const CutGraph& graph) {
  const unsigned n = graph.nodeCount;
  // The work doubles with each node; 24 nodes already mean 2^23 - 1 = 8388607 partitions.
  if (n < 2 || n > 24) throw std::invalid_argument("enumeration needs 2..24 nodes");
  // Bit i of a mask is node i's side; bit 0 stays clear, so each partition comes up once.
  struct Pair {
    unsigned u, v;
    double w;
  };
  std::vector<Pair> pairs;
  for (const WeightedEdge& e : graph.edges) {
    if (e.u != e.v) pairs.push_back({e.u, e.v, e.w});
  }
  LightestPartition best;
  best.weight = std::numeric_limits<double>::infinity();
  unsigned long bestMask = 0;
  const unsigned long end = 1ul << n;
  // Starting at 2 skips the mask with an empty side, and steps of 2 keep bit 0 clear. For three
  // nodes the masks 2, 4 and 6 put {1}, {2} and {1, 2} opposite node 0.
  for (unsigned long mask = 2; mask < end; mask += 2) {
    double weight = 0;
    for (const Pair& p : pairs) {
      // The xor leaves a 1 in the lowest bit exactly when the two ends lie on different sides.
      // With edges 0-1/1, 1-2/2 and 0-2/3, mask 2 weighs 1 + 2 = 3, mask 4 weighs 5 and mask 6
      // weighs 4, so {1} wins.
      if (((mask >> p.u) ^ (mask >> p.v)) & 1ul) weight += p.w;
    }
    // The count must be tested first: against the initial infinity sameWeight compares infinity
    // with infinity and would call the first partition a tie.
    if (best.count > 0 && sameWeight(weight, best.weight)) {
      ++best.count;
    } else if (weight < best.weight) {
      best.weight = weight;
      best.count = 1;
      bestMask = mask;
    }
  }
  best.side.resize(n);
  for (unsigned i = 0; i < n; ++i) best.side[i] = ((bestMask >> i) & 1ul) != 0;
  return best;
}

// A lightest cut separates node 0 from at least one other node, so the smallest of the maximum
// flows from 0 to each t is its weight. Node 0 can stay the source throughout.
FlowCut lightestCutByFlows(const CutGraph& graph) {
  const unsigned n = graph.nodeCount;
  if (n < 2) throw std::invalid_argument("a cut needs two nodes");
  // Parallel edges add up; self-loops carry nothing between nodes.
  std::vector<std::vector<double>> capacity(n, std::vector<double>(n, 0.0));
  for (const WeightedEdge& e : graph.edges) {
    if (e.u == e.v) continue;
    capacity[e.u][e.v] += e.w;
    // An undirected edge can carry flow either way, so both directions get its full weight.
    capacity[e.v][e.u] += e.w;
  }
  // Capacity this small is taken as rounding residue; otherwise the search could go on pushing
  // meaningless amounts.
  const double eps = 1e-12;
  // Nodes reachable from `from` along residual capacity, forwards (x to y) or backwards.
  const auto reach = [&](const std::vector<std::vector<double>>& residual, unsigned from,
                         bool forwards, std::vector<unsigned>* previous) {
    std::vector<bool> reached(n, false);
    std::vector<unsigned> queue{from};
    reached[from] = true;
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const unsigned x = queue[head];
      for (unsigned y = 0; y < n; ++y) {
        const double room = forwards ? residual[x][y] : residual[y][x];
        if (!reached[y] && room > eps) {
          reached[y] = true;
          // Remembers the node y was reached from, which lets the caller walk a path back from t
          // to 0.
          if (previous != nullptr) (*previous)[y] = x;
          queue.push_back(y);
        }
      }
    }
    return reached;
  };

  FlowCut best;
  bool found = false;
  std::vector<unsigned> previous(n);
  for (unsigned t = 1; t < n; ++t) {
    std::vector<std::vector<double>> residual = capacity;
    double flow = 0;
    for (;;) {
      // Shortest augmenting paths (breadth-first), until none is left.
      const std::vector<bool> reached = reach(residual, 0, true, &previous);
      // No path with room is left, so the flow is at its maximum.
      if (!reached[t]) break;
      double bottleneck = std::numeric_limits<double>::infinity();
      for (unsigned y = t; y != 0; y = previous[y])
        bottleneck = std::min(bottleneck, residual[previous[y]][y]);
      for (unsigned y = t; y != 0; y = previous[y]) {
        residual[previous[y]][y] -= bottleneck;
        // Room in the opposite direction lets a later path take this flow back. For 0-1/3 and
        // 1-2/2 with t = 2 the bottleneck is 2, and the next search stops at node 1.
        residual[y][previous[y]] += bottleneck;
      }
      flow += bottleneck;
    }
    const bool tie = found && sameWeight(flow, best.weight);
    if (found && !tie && flow > best.weight) continue;
    // The nodes reachable from 0 form the smallest source side of a lightest cut, and those that
    // can still reach t the smallest sink side. If together they cover all nodes, this is the only
    // lightest cut between 0 and t.
    const std::vector<bool> sourceSide = reach(residual, 0, true, nullptr);
    const std::vector<bool> sinkSide = reach(residual, t, false, nullptr);
    bool oneCut = true;
    for (unsigned x = 0; x < n; ++x) oneCut = oneCut && sourceSide[x] != sinkSide[x];
    std::vector<bool> side(n);
    // Node 0 gets false, as in the enumeration, so the sides of both methods can be compared
    // directly.
    for (unsigned x = 0; x < n; ++x) side[x] = !sourceSide[x];
    if (!tie) {
      found = true;
      best.weight = flow;
      best.side = side;
      best.unique = oneCut;
    } else {
      // Two targets may find the same partition, which keeps it unique; a different partition of
      // equal weight does not.
      best.unique = best.unique && oneCut && side == best.side;
    }
  }
  return best;
}

// Answers the partition whose crossing edges are exactly the selected ones, or no value with the
// cause in reason, which may be null.
std::optional<std::vector<bool>> partitionOfSelection(const CutGraph& graph,
                                                      const std::vector<bool>& selected,
                                                      std::string* reason) {
  const unsigned n = graph.nodeCount;
  const auto fail = [&](const std::string& why) {
    if (reason != nullptr) *reason = why;
    return std::optional<std::vector<bool>>();
  };
  // Checked first, because the loops below index selected by edge number.
  if (selected.size() != graph.edges.size()) return fail("one answer per edge was expected");

  // Edges left unselected never cross: their ends share a side.
  Components components(n);
  for (std::size_t j = 0; j < graph.edges.size(); ++j) {
    if (!selected[j]) components.join(graph.edges[j].u, graph.edges[j].v);
  }
  // Every selected edge must cross: its ends' components get different sides. Two-colour the
  // graph of components joined by selected edges.
  std::vector<std::vector<unsigned>> across(n);
  for (std::size_t j = 0; j < graph.edges.size(); ++j) {
    if (!selected[j]) continue;
    const unsigned a = components.find(graph.edges[j].u);
    const unsigned b = components.find(graph.edges[j].v);
    if (a == b) {
      return fail("selected edge e" + std::to_string(j) +
                  " has both ends on one side (joined by unselected edges or a self-loop)");
    }
    across[a].push_back(b);
    across[b].push_back(a);
  }
  // Indexed by component root; -1 means not yet coloured, and the entries of other nodes stay
  // unused.
  std::vector<int> colour(n, -1);
  for (unsigned start = 0; start < n; ++start) {
    const unsigned root = components.find(start);
    if (colour[root] != -1) continue;
    // Groups of components with no selected edge between them are coloured separately, each
    // starting with 0, so the result is one of several valid partitions then. Node 0's component
    // always gets 0.
    colour[root] = 0;
    std::vector<unsigned> stack{root};
    while (!stack.empty()) {
      const unsigned c = stack.back();
      stack.pop_back();
      for (const unsigned d : across[c]) {
        if (colour[d] == -1) {
          colour[d] = 1 - colour[c];
          stack.push_back(d);
        } else if (colour[d] == colour[c]) {
          return fail("the selected edges close an odd cycle of components: no two sides");
        }
      }
    }
  }
  std::vector<bool> side(n);
  for (unsigned x = 0; x < n; ++x) side[x] = colour[components.find(x)] == 1;
  if (std::count(side.begin(), side.end(), true) == 0) {
    // Only possible with nothing selected: the components need no separating edge.
    bool split = false;
    // Takes the first component apart from node 0's as the second side: with {0, 1}, {2} and {3},
    // only node 2 gets true.
    for (unsigned x = 1; x < n && !split; ++x) {
      if (components.find(x) != components.find(0)) {
        const unsigned other = components.find(x);
        for (unsigned y = 0; y < n; ++y) side[y] = components.find(y) == other;
        split = true;
      }
    }
    if (!split) return fail("nothing is selected and no two sides are apart");
  }
  // Compares against the edges themselves, so a partition is returned only if it reproduces the
  // selection exactly.
  if (crossingEdges(graph, side) != selected)
    return fail("the selection is not the edge set between the sides it implies");
  return side;
}

}  // namespace mincut
