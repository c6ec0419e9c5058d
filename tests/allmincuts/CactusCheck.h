#ifndef KESTRIN_TESTS_ALLMINCUTS_CACTUS_CHECK_H
#define KESTRIN_TESTS_ALLMINCUTS_CACTUS_CHECK_H

// All Minimum Cuts run as a host runs it, with a cactus in the data set, and the referees its
// answers are judged by: every bipartition weighed in exact whole numbers, and the cuts a cactus
// stands for read off it by taking its edges away.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <kestrin/MinimumCutCactus.h>

#include "CutOracle.h"
#include "PluginHarness.h"

namespace allcuts_test {

inline const std::string ALL_PLUGIN_NAME = "All Minimum Cuts";
inline const std::string FAST_PLUGIN_NAME = "Fast Minimum Cut";

struct AllRun {
  bool ran = false;
  std::vector<bool> selected;  // per edge of host.edges
  ksn::MinimumCutCactus cactus;
};

// Sets result true on every edge first, so that the run must clear it.
AllRun runAllMinimumCuts(mincut::HostGraph& host, mincut::Metric metric,
                         std::optional<unsigned> threads = std::nullopt);

// The selection of another plugin ("Minimum Cut", "Fast Minimum Cut") on the same host graph.
std::vector<bool> runOther(const std::string& plugin, mincut::HostGraph& host,
                           mincut::Metric metric);

// A side of a bipartition of at most 32 nodes, as a bit set without node 0.
using Side = std::uint32_t;

struct BruteForce {
  bool connected = true;
  double weight = 0;               // the lightest, exactly summed then rounded once
  std::set<Side> cuts;             // every bipartition of that weight, exactly
  std::vector<bool> crossingSome;  // per edge: crosses at least one of them
};
// Needs 2 <= nodeCount <= 20 and a connected graph (weights ignored for connectivity: zero
// weights make zero cuts).
BruteForce bruteForce(const mincut::CutGraph& graph);

// The exact weight of the selected edges, rounded once.
double exactWeight(const mincut::CutGraph& graph, const std::vector<bool>& selected);

// The partitions of the graph's nodes the cactus stands for (one per tree edge and per pair of
// edges of a cycle, repeats kept apart in `repeats`); nodeOf is by host node id, read through
// host.nodes.
struct CactusCuts {
  std::set<Side> cuts;
  std::size_t repeats = 0;
  std::string problem;  // why the cactus is not one (a cycle that does not close, ...)
};
CactusCuts cutsOfCactus(const ksn::MinimumCutCactus& cactus, const mincut::HostGraph& host);

// Judges a complete run on `graph` (2 to 20 nodes; host built from it) against every
// bipartition with non-fatal checks: the cactus's weight and count, the selection (exactly the
// edges some minimum cut crosses) and, when the cactus is connected, the cuts it stands for.
// Answers the brute force, for what a caller checks beyond that.
BruteForce expectEveryLightestBipartition(const AllRun& all, const mincut::CutGraph& graph,
                                          const mincut::HostGraph& host);

// A graph drawn as a cactus of up to 16 nodes: tree edges of weight 2 and cycles of weight 1
// hung on earlier nodes, some nodes doubled into a pair joined by 5, and with one seed in three
// a few extra edges of weight 1 that take some of the cuts away.
mincut::CutGraph drawCactusLike(unsigned seed);

}  // namespace allcuts_test

#endif
