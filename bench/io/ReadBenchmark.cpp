// Reading speed of the line-oriented readers on generated text of 10^6 edges, in bytes/s.
// The text lives in memory, so the figures are the parsers' own, without the disk.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <istream>
#include <random>
#include <string>
#include <streambuf>
#include <utility>
#include <vector>

#include <kestrin/io/DimacsReader.h>
#include <kestrin/io/EdgeListReader.h>
#include <kestrin/io/MetisReader.h>

namespace {

using namespace kestrin::io;

constexpr std::uint32_t NODES = 100000;
constexpr std::size_t EDGES = 1000000;

// An istream over a string, without copying it for every run.
class StringView : public std::streambuf {
 public:
  explicit StringView(const std::string& text) {
    // The cast is needed because setg takes char pointers. No put area is set, and the default
    // underflow reports the end after the last character. The string is not copied, so it must
    // outlive this buffer.
    char* begin = const_cast<char*>(text.data());
    setg(begin, begin, begin + text.size());
  }
};

// A simple random graph: distinct edges between distinct nodes, with weights 1..100.
struct Edges {
  // Node indexes from 0, the smaller end first; ends[i] and weights[i] describe the same edge.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ends;
  std::vector<std::uint32_t> weights;
};

// The function-local static is filled on the first call, so the text builders below all write out
// the same graph. The fixed seed repeats it from one process to the next with the same standard
// library.
const Edges& edges() {
  static const Edges generated = [] {
    std::mt19937_64 random(20240601);
    std::uniform_int_distribution<std::uint32_t> node(0, NODES - 1);
    std::uniform_int_distribution<std::uint32_t> weight(1, 100);
    Edges e;
    // Dropping duplicates can leave too few edges, so the outer loop tops the list up again: if
    // 5000 of the million were repeats, the next round draws 5000 more and sorts and filters the
    // whole list anew.
    while (e.ends.size() < EDGES) {
      while (e.ends.size() < EDGES) {
        std::uint32_t u = node(random);
        std::uint32_t v = node(random);
        if (u == v) continue;
        // With the ends in order, draws (7, 3) and (3, 7) become the same pair, so unique below
        // can drop one.
        e.ends.emplace_back(std::min(u, v), std::max(u, v));
      }
      std::sort(e.ends.begin(), e.ends.end());
      e.ends.erase(std::unique(e.ends.begin(), e.ends.end()), e.ends.end());
    }
    // unique needed the edges sorted; without the shuffle the readers would meet them in ascending
    // node order.
    std::shuffle(e.ends.begin(), e.ends.end(), random);
    for (std::size_t i = 0; i < e.ends.size(); ++i) e.weights.push_back(weight(random));
    return e;
  }();
  return generated;
}

// Ids are written from 1: edge (0, 4) of weight 17 becomes "1 5 17", or "1 5" when unweighted.
std::string edgeListText(bool weighted) {
  std::string text = "# generated\n";
  const Edges& e = edges();
  for (std::size_t i = 0; i < e.ends.size(); ++i) {
    text += std::to_string(e.ends[i].first + 1);
    text += ' ';
    text += std::to_string(e.ends[i].second + 1);
    if (weighted) {
      text += ' ';
      text += std::to_string(e.weights[i]);
    }
    text += '\n';
  }
  return text;
}

std::string metisText(bool weighted) {
  const Edges& e = edges();
  // Each edge goes into the lists of both its ends, while the header below counts it once.
  std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> adjacency(NODES);
  for (std::size_t i = 0; i < e.ends.size(); ++i) {
    adjacency[e.ends[i].first].emplace_back(e.ends[i].second, e.weights[i]);
    adjacency[e.ends[i].second].emplace_back(e.ends[i].first, e.weights[i]);
  }
  std::string text =
      std::to_string(NODES) + " " + std::to_string(e.ends.size()) + (weighted ? " 1\n" : "\n");
  // A node is known only by the position of its line, so one without neighbours still has to get
  // its empty line.
  for (const auto& neighbours : adjacency) {
    bool first = true;
    for (const auto& [v, w] : neighbours) {
      if (!first) text += ' ';
      first = false;
      text += std::to_string(v + 1);
      if (weighted) {
        text += ' ';
        text += std::to_string(w);
      }
    }
    text += '\n';
  }
  return text;
}

std::string dimacsText() {
  const Edges& e = edges();
  std::string text = "p cut " + std::to_string(NODES) + " " + std::to_string(e.ends.size()) + "\n";
  for (std::size_t i = 0; i < e.ends.size(); ++i) {
    text += "a " + std::to_string(e.ends[i].first + 1) + " " +
            std::to_string(e.ends[i].second + 1) + " " + std::to_string(e.weights[i]) + "\n";
  }
  return text;
}

// Memory the result holds per edge, label storage included.
double bytesPerEdge(const GraphData& graph) {
  // Capacities are counted rather than sizes, so the spare room left by growing vectors is
  // included.
  double bytes = static_cast<double>(graph.edges.capacity() * sizeof(graph.edges[0]) +
                                     graph.edgeLines.capacity() * sizeof(std::uint32_t) +
                                     graph.nodeLabels.capacity() * sizeof(std::string));
  for (const std::string& label : graph.nodeLabels) {
    // libstdc++ keeps up to 15 characters inside the string object, which sizeof has counted
    // already; a longer label has a heap block with one more byte for the terminator.
    if (label.capacity() > 15) bytes += static_cast<double>(label.capacity() + 1);
  }
  for (const EdgeAttribute& attribute : graph.edgeAttributes) {
    bytes += static_cast<double>(attribute.values.bytesHeld());
  }
  return bytes / static_cast<double>(std::max<std::size_t>(graph.edges.size(), 1));
}

// Times read on a fresh stream in each iteration, since the previous one has been read to its end.
// The graph is declared outside the loop so that the edge count and memory figures can be taken
// from the last result.
template <typename Read>
void run(benchmark::State& state, const std::string& text, Read read) {
  GraphData graph;
  for (auto _ : state) {
    StringView buffer(text);
    std::istream in(&buffer);
    graph = read(in);
    benchmark::DoNotOptimize(graph.edges.data());
  }
  if (graph.edges.size() != EDGES) state.SkipWithError("wrong edge count");
  // Total over all iterations, which the library divides by the elapsed time: 20 iterations over
  // 15 MB count as 300 MB.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["bytes/edge"] = bytesPerEdge(graph);
}

void readEdgeListBenchmark(benchmark::State& state) {
  // Built before run() enters its timed loop, so generating the text is not measured.
  const std::string text = edgeListText(state.range(0) != 0);
  run(state, text, [](std::istream& in) { return readEdgeList(in, "bench"); });
}

void readMetisBenchmark(benchmark::State& state) {
  const std::string text = metisText(state.range(0) != 0);
  run(state, text, [](std::istream& in) { return readMetis(in, "bench"); });
}

void readDimacsBenchmark(benchmark::State& state) {
  const std::string text = dimacsText();
  run(state, text, [](std::istream& in) { return readDimacs(in, "bench"); });
}

}  // namespace

// Argument: 0 unweighted, 1 weighted.
BENCHMARK(readEdgeListBenchmark)
    ->Name("ReadEdgeList")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(readMetisBenchmark)->Name("ReadMetis")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// No Arg here: dimacsText() puts a weight on every edge, so there is no unweighted variant.
BENCHMARK(readDimacsBenchmark)->Name("ReadDimacs")->Unit(benchmark::kMillisecond);
