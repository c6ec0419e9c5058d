#ifndef KESTRIN_BENCH_PEERS_H
#define KESTRIN_BENCH_PEERS_H
// The general graph libraries we measure our minimum cut against. Each peer copies an
// Instance into the library's own graph type once ("prepare"), then computes the weight of a
// global minimum cut as often as asked ("solve"), so that a benchmark can time the algorithm
// alone, without our conversion into the peer's format.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kestrin/bench/Instance.h"

namespace kestrin::bench {

// A solver's own graph built from an Instance. solve() leaves the graph as it was, so it may be
// called again; it throws std::runtime_error when the library reports an error.
class PreparedCut {
 public:
  virtual ~PreparedCut() = default;
  virtual double solve() = 0;
  // How the last solve went about it, for the report (which path, where it stopped); empty when
  // there is nothing to say.
  virtual std::string note() const { return ""; }
};

using PrepareCut = std::function<std::unique_ptr<PreparedCut>(const Instance&)>;

struct Solver {
  std::string name;         // one word, e.g. "boost"; benchmarks are named mincut/<instance>/<name>
  std::string description;  // library, algorithm, and anything done to the input on the way
  PrepareCut prepare;
  // Costs about n * m steps or more (Stoer-Wagner; Hao-Orlin's push-relabel, 30 s at
  // n * m = 10^11 and far more above): hours on the large instances, so it is left out of the
  // instances where n * m exceeds QUADRATIC_LIMIT.
  bool quadratic = false;
};

// About ten minutes of a Stoer-Wagner solve on this kind of machine.
inline constexpr double QUADRATIC_LIMIT = 1e10;

// Whether the solver is run on the instance at all (see Solver::quadratic).
bool runsOn(const Solver& solver, const Instance& instance);

// Boost Graph Library: boost::stoer_wagner_min_cut on an undirected vecS/vecS adjacency_list
// with a double edge_weight property. Self-loops are dropped first: Boost adds their weight to
// the cut (it answers 211 instead of 11 on knownCases()'s triangle-with-loops).
std::unique_ptr<PreparedCut> prepareBoostStoerWagner(const Instance& instance);
// igraph: igraph_mincut_value on an undirected igraph_t with a weight vector (Stoer-Wagner).
std::unique_ptr<PreparedCut> prepareIgraphMincut(const Instance& instance);
// LEMON: NagamochiIbaraki on a SmartGraph with an int EdgeMap (it requires integer
// capacities; instances whose weights are not integers are refused).
std::unique_ptr<PreparedCut> prepareLemonNagamochiIbaraki(const Instance& instance);
// LEMON: HaoOrlin on a SmartDigraph holding both arcs of every edge, int ArcMap. Only the
// first phase (calculateOut) is run: with symmetric arcs a cut and its complement weigh the
// same, which is how LEMON's documentation says to use it on an undirected graph.
std::unique_ptr<PreparedCut> prepareLemonHaoOrlin(const Instance& instance);

// prepare + solve in one call.
double boostStoerWagner(const Instance& instance);
double igraphMincut(const Instance& instance);
double lemonNagamochiIbaraki(const Instance& instance);
double lemonHaoOrlin(const Instance& instance);

// The four above, named "boost", "igraph", "lemon-ni" and "lemon-ho", in that order; all but
// "lemon-ni" are quadratic.
const std::vector<Solver>& peerSolvers();

}  // namespace kestrin::bench

#endif
