// Files crafted to make a reader slow or hungry, each beside an ordinary file of the same size
// read the same way (argument 1: the crafted file, 0: the ordinary one). A reader is O(input) in
// the worst case when both take about the same time. The text lives in memory; "MB held" is the
// memory the graph that was read holds.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <streambuf>
#include <string>
#include <utility>

#include <kestrin/io/Errors.h>
#include <kestrin/io/GraphReader.h>

#include "HostileFiles.h"

namespace {

using namespace kestrin::io;
namespace hostile = kestrin::io::hostile;

class StringView : public std::streambuf {
 public:
  explicit StringView(const std::string& text) {
    char* begin = const_cast<char*>(text.data());
    setg(begin, begin, begin + text.size());
  }
};

double megabytesHeld(const GraphData& graph) {
  double bytes = static_cast<double>(graph.edges.capacity() * sizeof(graph.edges[0]) +
                                     graph.edgeLines.capacity() * sizeof(std::uint32_t) +
                                     graph.nodeLabels.capacity() * sizeof(std::string));
  for (const EdgeAttribute& attribute : graph.edgeAttributes)
    bytes += static_cast<double>(sizeof attribute + attribute.values.bytesHeld());
  return bytes / 1e6;
}

// One pair of files: the crafted one and an ordinary one of its size. Made once per process.
struct Pair {
  GraphFormat format;
  std::string crafted;
  std::string ordinary;
};

const Pair& pairOf(const std::string& name, GraphFormat format,
                   const std::function<std::string()>& crafted,
                   const std::function<std::string(std::size_t)>& ordinary) {
  static std::map<std::string, Pair> made;
  auto it = made.find(name);
  if (it == made.end()) {
    std::string text = crafted();
    std::string plain = ordinary(text.size());
    it = made.emplace(name, Pair{format, std::move(text), std::move(plain)}).first;
  }
  return it->second;
}

void read(benchmark::State& state, const Pair& pair) {
  const std::string& text = state.range(0) != 0 ? pair.crafted : pair.ordinary;
  GraphData graph;
  bool refused = false;
  for (auto _ : state) {
    StringView buffer(text);
    std::istream in(&buffer);
    try {
      graph = readGraph(in, "bench", pair.format);
    } catch (const ParseError&) {
      refused = true;
    }
    benchmark::DoNotOptimize(graph.edges.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["MB held"] = megabytesHeld(graph);
  state.counters["refused"] = refused ? 1 : 0;
}

constexpr std::size_t NODES = 100000;

// 100,000 numeric edge keys: each once scanned every earlier one (26 s), and 10^6 did not
// finish in 9 minutes.
void graphmlManyKeys(benchmark::State& state) {
  read(state, pairOf(
                  "graphml keys", GraphFormat::GraphML,
                  [] { return hostile::graphmlManyKeys(NODES, 0); }, hostile::graphmlOrdinary));
}

// 20,000 numeric keys and the edges that fill 1.5 MB: every edge once held a value of every key
// (4.4 GB).
void graphmlSparseKeys(benchmark::State& state) {
  read(state,
       pairOf(
           "graphml sparse keys", GraphFormat::GraphML,
           [] { return hostile::graphmlManyKeys(20000, 1500000); }, hostile::graphmlOrdinary));
}

// 100,000 node ids that all collided in the label hash before it was keyed (11.5 s).
void graphmlCollidingIds(benchmark::State& state) {
  read(state, pairOf(
                  "graphml ids", GraphFormat::GraphML,
                  [] { return hostile::graphmlPathOf(hostile::collidingIds(NODES)); },
                  [](std::size_t) { return hostile::graphmlPathOf(hostile::ordinaryIds(NODES)); }));
}

// 100,000 edge list labels that all collided in the label hash before it was keyed (400,000 took
// 112 s), beside ordinary labels of the same length.
void edgeListCollidingLabels(benchmark::State& state) {
  read(state,
       pairOf(
           "edge list labels", GraphFormat::EdgeList,
           [] {
             return hostile::edgeListPathOf(
                 hostile::collidingIds(NODES, hostile::EDGE_LIST_EXCLUDED));
           },
           [](std::size_t) { return hostile::edgeListPathOf(hostile::ordinaryIds(NODES)); }));
}

// A new edge key on each edge: a scan of all earlier keys and a value on every earlier edge for
// each (0.7 MB took 4 GB; 3.5 MB did not finish in 100 s).
void gmlKeyPerEdge(benchmark::State& state) {
  read(state, pairOf(
                  "gml keys", GraphFormat::Gml, [] { return hostile::gmlKeyPerEdge(3500000); },
                  [](std::size_t bytes) { return hostile::gmlPath(bytes, 1); }));
}

// Node ids that are multiples of the bucket count of a table hashing an integer to itself
// (13.4 s), beside consecutive ids.
void gmlIdsInOneBucket(benchmark::State& state) {
  read(state,
       pairOf(
           "gml ids", GraphFormat::Gml,
           [] { return hostile::gmlPathOfNodes(NODES, hostile::identityHashCollidingStep(NODES)); },
           [](std::size_t bytes) { return hostile::gmlPath(bytes, 1); }));
}

// A megabyte of '&' in one string, beside a megabyte of letters.
void gmlAmpersands(benchmark::State& state) {
  read(state,
       pairOf(
           "gml ampersands", GraphFormat::Gml, [] { return hostile::gmlAmpersands(1000000); },
           [](std::size_t) { return hostile::gmlAmpersands(1000000, 'a'); }));
}

// 18 bytes announcing 2^27 nodes without an edge (9.4 GB and 27 s), now refused.
void dimacsIsolatedNodes(benchmark::State& state) {
  read(state, pairOf("dimacs nodes", GraphFormat::Dimacs, hostile::dimacsHugeNodeCount,
                     [](std::size_t) { return std::string("p cut 3 2\ne 1 2\ne 2 3\n"); }));
}

}  // namespace

BENCHMARK(graphmlManyKeys)
    ->Name("HostileGraphMLKeys")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(graphmlSparseKeys)
    ->Name("HostileGraphMLSparseKeys")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(graphmlCollidingIds)
    ->Name("HostileGraphMLIds")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(edgeListCollidingLabels)
    ->Name("HostileEdgeListLabels")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(gmlKeyPerEdge)->Name("HostileGmlKeys")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(gmlIdsInOneBucket)->Name("HostileGmlIds")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(gmlAmpersands)
    ->Name("HostileGmlAmpersands")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(dimacsIsolatedNodes)
    ->Name("HostileDimacsNodes")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
