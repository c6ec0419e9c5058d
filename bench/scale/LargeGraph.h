#ifndef KESTRIN_BENCH_SCALE_LARGE_GRAPH_H
#define KESTRIN_BENCH_SCALE_LARGE_GRAPH_H

#include <cstdint>
#include <utility>
#include <vector>

namespace kestrin::bench {

// A connected random multigraph: a ring through every node and random edges for the rest, all in
// a random order (a ring first would let a connectivity test stop after n edges), and weights
// 1..100. Deterministic for a seed.
struct LargeGraph {
  std::uint32_t nodeCount = 0;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
  std::vector<double> weights;
};

LargeGraph randomLargeGraph(std::uint32_t nodes, std::size_t edges, std::uint64_t seed);

// 10^6 nodes and 10^7 edges, made once per process.
const LargeGraph& graphOfTenMillionEdges();

// Resident memory figures of this process from /proc/self/status ("VmRSS", "VmHWM"), in bytes.
long statusBytes(const char* field);
// Starts a new peak: VmHWM is reset to the current resident size.
void resetPeak();

}  // namespace kestrin::bench

#endif
