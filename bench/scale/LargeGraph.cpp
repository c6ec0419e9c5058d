/*
 * Generates the seeded random graphs for the scale benchmarks, and reads and resets this process's
 * memory figures through /proc. A single generator drives the endpoints, the shuffle and the
 * weights in turn, so reordering those steps changes the graph a seed gives.
 */
#include "LargeGraph.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

namespace kestrin::bench {

LargeGraph randomLargeGraph(std::uint32_t nodes, std::size_t edges, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<std::uint32_t> node(0, nodes - 1);
  std::uniform_int_distribution<int> weight(1, 100);
  LargeGraph graph;
  graph.nodeCount = nodes;
  graph.edges.reserve(edges);
  // The modulo closes the ring: 4 nodes give 0-1, 1-2, 2-3 and 3-0. The random edges that follow
  // may be loops or duplicates.
  for (std::uint32_t i = 0; i < nodes && graph.edges.size() < edges; ++i)
    graph.edges.emplace_back(i, (i + 1) % nodes);
  while (graph.edges.size() < edges) graph.edges.emplace_back(node(random), node(random));
  std::shuffle(graph.edges.begin(), graph.edges.end(), random);
  graph.weights.reserve(edges);
  for (std::size_t i = 0; i < edges; ++i) graph.weights.push_back(weight(random));
  return graph;
}

const LargeGraph& graphOfTenMillionEdges() {
  static const LargeGraph graph = randomLargeGraph(1'000'000, 10'000'000, 7);
  return graph;
}

long statusBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t length = std::strlen(field);
  while (std::getline(status, line)) {
    // Requiring the colon stops a name from matching a longer field that starts the same way. The
    // file reports kB, hence the factor 1024.
    if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
      return std::stol(line.substr(length + 1)) * 1024;
  }
  return -1;
}

void resetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

}  // namespace kestrin::bench
