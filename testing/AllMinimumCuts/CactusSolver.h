#ifndef KESTRIN_TESTING_ALL_MINIMUM_CUTS_CACTUS_SOLVER_H
#define KESTRIN_TESTING_ALL_MINIMUM_CUTS_CACTUS_SOLVER_H

#include <cstdint>
#include <string>
#include <vector>

#include "ExactWeights.h"

namespace allcuts {

// Every minimum cut of an undirected multigraph with whole-number weights, as a cactus: a graph
// of cactus nodes joined by tree edges (each weighing lambda) and by cycles (each edge weighing
// lambda / 2), every cycle sharing at most one node with another. Removing one tree edge, or two
// edges of one cycle, splits the cactus in two; the input nodes mapped to either part are the two
// sides of a minimum cut, and every minimum cut comes out that way. Two input nodes share a
// cactus node exactly when no minimum cut separates them. A cactus node may hold no input node.
struct Cactus {
  struct Edge {
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    bool cycle = false;  // an edge of a cycle (lambda / 2) rather than a tree edge (lambda)
  };
  // Whether the edges of positive weight join every node; when not, lambda is 0, every node's
  // cactus node is its component (numbered in the order of their first nodes) and edges is
  // empty: the cuts of weight 0 are then the 2^(c-1) - 1 ways to split the components, which a
  // cactus does not hold.
  bool connected = true;
  Weight lambda = 0;
  std::uint32_t nodeCount = 0;
  std::vector<std::uint32_t> nodeOf;  // per input node
  std::vector<Edge> edges;            // each cycle's edges in its order around the cycle
  // The number of distinct minimum cuts (a cut and its complement count once), in decimal.
  std::string count = "0";
};

// edges: the ends and weights of the edges, self-loops and zero weights allowed (neither can
// cross a cut of positive weight). The weights must sum below 2^127. Memory and time: O(n + m)
// for each of the solver's steps; the steps are the reductions of CactusSolver.cpp (which take
// away many nodes at once) and one maximum flow for every node they leave.
struct SolveOptions {
  // The reductions (contractions, leaves, cycle nodes) before each flow; without them every node
  // costs a flow and the splits do all the work, which the tests use to reach them.
  bool reductions = true;
};
Cactus allMinimumCuts(std::uint32_t nodeCount, const std::vector<std::uint32_t>& source,
                      const std::vector<std::uint32_t>& target, const std::vector<Weight>& weight,
                      const SolveOptions& options = {});

}  // namespace allcuts

#endif
