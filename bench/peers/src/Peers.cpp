#include "kestrin/bench/Peers.h"

namespace kestrin::bench {

const std::vector<Solver>& peerSolvers() {
  static const std::vector<Solver> solvers{
      {"boost", "Boost Graph Library stoer_wagner_min_cut (self-loops dropped first)",
       prepareBoostStoerWagner},
      {"igraph", "igraph igraph_mincut_value (Stoer-Wagner on an undirected graph)",
       prepareIgraphMincut},
      {"lemon-ni", "LEMON NagamochiIbaraki (int capacities)", prepareLemonNagamochiIbaraki},
      {"lemon-ho", "LEMON HaoOrlin, first phase, on both arcs of every edge (int capacities)",
       prepareLemonHaoOrlin},
  };
  return solvers;
}

}  // namespace kestrin::bench
