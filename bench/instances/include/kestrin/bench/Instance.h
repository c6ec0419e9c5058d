#ifndef KESTRIN_BENCH_INSTANCE_H
#define KESTRIN_BENCH_INSTANCE_H
// Benchmark inputs for the minimum-cut comparison, in a form no solver owns: every solver
// (ours and each peer) converts an Instance into its own graph type.
//
// Every generator is a pure function of its arguments: it draws from std::mt19937_64 (whose
// output the C++ standard fixes) through our own integer arithmetic, never through the
// standard distributions (whose output the standard leaves to each library), so one seed gives
// the same instance with libstdc++, libc++ or MSVC.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kestrin::bench {

struct Instance {
  std::string name;
  uint32_t nodeCount = 0;
  // Undirected edges as given to the solvers; may hold parallel edges and self-loops.
  std::vector<std::pair<uint32_t, uint32_t>> edges;
  // One per edge, integers 1..100 stored as double.
  std::vector<double> weights;
};

// ---- generators -------------------------------------------------------------------------
// All of them number the nodes in a random order and list the edges in a random order, so that
// no solver profits from the order a generator happens to build things in.

// A random spanning tree (random recursive tree) plus distinct random extra edges: a simple
// connected graph with exactly m edges. Needs n-1 <= m <= n(n-1)/2.
Instance randomConnected(uint32_t n, uint64_t m, uint64_t seed);

// rows x cols grid with 4-neighbourhood.
Instance grid(uint32_t rows, uint32_t cols, uint64_t seed);

// Two random connected clusters of n/2 nodes and `edgesPerCluster` edges each, joined by
// `bridgeEdges` edges of weight 1..5: the lightest cut is the bridge unless a cluster is sparse.
Instance twoClusters(uint32_t n, uint64_t edgesPerCluster, uint32_t bridgeEdges, uint64_t seed);

// Preferential attachment (Barabasi-Albert): a clique on k+1 nodes, then each new node joins k
// distinct earlier nodes chosen with probability proportional to their degree.
Instance powerLaw(uint32_t n, uint32_t k, uint64_t seed);

// `cliques` complete graphs of `cliqueSize` nodes, consecutive cliques (cyclically) joined by
// one edge.
Instance ringOfCliques(uint32_t cliques, uint32_t cliqueSize, uint64_t seed);

// randomConnected(n, m - parallel) where `parallel` = round(m * parallelShare) further edges
// repeat existing ones (each with its own weight), plus `selfLoops` loops on random nodes.
// Has m + selfLoops edges in total.
Instance multigraph(uint32_t n, uint64_t m, double parallelShare, uint32_t selfLoops,
                    uint64_t seed);

// Families on which a round of maximum-adjacency scans certifies only the few edges it closes
// last, so that a solver that shrinks them by a constant per round takes quadratic time. Unit
// weights unless said otherwise.
// A cycle of n nodes of weight `weight`; with chordEvery > 0, node i (i a multiple of
// chordEvery, i < n/2) is also joined to node i + n/2 by a chord of weight 1.
Instance cycle(uint32_t n, double weight, uint32_t chordEvery, uint64_t seed);
// Two cycles of n nodes joined rung by rung (every node has degree 3).
Instance circularLadder(uint32_t n, uint64_t seed);
// side x side grid with wrap-around (every node has degree 4).
Instance torus(uint32_t side, uint64_t seed);
// A cycle of n nodes and a random Hamiltonian cycle on the same nodes (a random 4-regular
// multigraph: an edge the two share is doubled), so every node's cut weighs 4.
Instance twoCycles(uint32_t n, uint64_t seed);
// `count` cycles of `length` nodes, each joined to one hub at two opposite nodes.
Instance starOfCycles(uint32_t count, uint32_t length, uint64_t seed);

// ---- suites -----------------------------------------------------------------------------

// The instances the published figures are measured on (n from 2000 to 10000).
std::vector<Instance> suite();
// The same families at n in the hundreds: seconds in total, for trying things out.
std::vector<Instance> smokeSuite();
// The "large" suite has no function of its own, as its instances take gigabytes once built:
// 10^5 nodes / 10^6 edges and 10^6 / 10^7 (random, power-law with ten edges per new node, two
// dense halves joined by three light edges), the grid 1000 x 1000 and a ring of 200 cliques of
// 300 nodes. Take them one by one with instanceByName.

// The "cycles" suite: those families at 10^4 to 10^6 nodes (see cycle() and the ones after it).

// Names in the order the suite lists them; "full", "smoke", "large" or "cycles". Throws
// std::invalid_argument for another suite name.
std::vector<std::string> suiteNames(const std::string& suiteName);
// Builds one instance of either suite by name; throws std::invalid_argument for an unknown one.
// "<name>-div7" is instance <name> with every weight divided by 7: the same graph and the same
// cuts, but weights that are not integers and sums that round, which keeps solvers with a
// special path for exact sums on their general one.
Instance instanceByName(const std::string& name);
// A comma-separated list of suite names ("full", "smoke", "large", "cycles", and "full-div7", "smoke-div7" for
// their -div7 variants) and instance names, in order, without duplicates. Throws
// std::invalid_argument for an unknown word.
std::vector<std::string> resolveNames(const std::string& selection);

// ---- small graphs with a minimum cut worked out by hand ------------------------------------
// Every solver must get these right; they pin down the peer faults we know of.

struct KnownCase {
  Instance instance;
  double minimumCut;
  std::string why;  // what the case exercises
};
std::vector<KnownCase> knownCases();

// ---- helpers shared by the solvers and the tests ----------------------------------------

// The same instance without its self-loops (they never cross a cut, so the minimum is
// unchanged), for solvers that miscount them.
Instance withoutSelfLoops(const Instance& instance);

// Number of connected components, ignoring weights.
uint32_t componentCount(const Instance& instance);

// FNV-1a over node count, edges and weights: a fingerprint for checking that generation is
// reproducible.
uint64_t fingerprint(const Instance& instance);

}  // namespace kestrin::bench

#endif
