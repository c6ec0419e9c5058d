/*
 * Holds the table of peer solvers, built on first use and shared afterwards, and decides which
 * solvers an instance is small enough for.
 */
#include "kestrin/bench/Peers.h"

namespace kestrin::bench {

// Multiplied in double, so 10^6 nodes times 10^7 edges gives 10^13 instead of wrapping in 32 bits.
bool runsOn(const Solver& solver, const Instance& instance) {
  return !solver.quadratic ||
         double(instance.nodeCount) * double(instance.edges.size()) <= QUADRATIC_LIMIT;
}

const std::vector<Solver>& peerSolvers() {
  static const std::vector<Solver> solvers{
      {"boost", "Boost Graph Library stoer_wagner_min_cut (self-loops dropped first)",
       prepareBoostStoerWagner, true},
      {"igraph", "igraph igraph_mincut_value (Stoer-Wagner on an undirected graph)",
       prepareIgraphMincut, true},
      {"lemon-ni", "LEMON NagamochiIbaraki (int capacities)", prepareLemonNagamochiIbaraki},
      {"lemon-ho", "LEMON HaoOrlin, first phase, on both arcs of every edge (int capacities)",
       prepareLemonHaoOrlin, true},
  };
  return solvers;
}

}  // namespace kestrin::bench
