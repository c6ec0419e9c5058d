// Reading a large weighted edge list from a file as kestrin reads its input (readGraphFile), in
// bytes/s: 10^6 nodes and 10^7 edges, about 167 MB, written once to the temporary folder. The
// file is in the page cache after the first run, so the figure is the reader's, not the disk's.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <unistd.h>

#include <kestrin/io/GraphReader.h>

namespace {

using namespace kestrin::io;

constexpr std::uint32_t NODES = 1000000;
constexpr std::size_t EDGES = 10000000;

// "u v w" lines between random distinct nodes 1..NODES with weights 1..100, seeded; removed when
// the program ends.
class EdgeListFile {
 public:
  EdgeListFile()
      : path_(std::filesystem::temp_directory_path() /
              ("kestrin-io-bench-" + std::to_string(::getpid()) + ".txt")) {
    std::mt19937_64 random(20240601);
    std::uniform_int_distribution<std::uint32_t> node(1, NODES);
    std::uniform_int_distribution<std::uint32_t> weight(1, 100);
    std::string text;
    text.reserve(EDGES * 18);
    char number[16];
    const auto put = [&](std::uint32_t value, char after) {
      const auto end = std::to_chars(number, number + sizeof number, value).ptr;
      text.append(number, end);
      text += after;
    };
    for (std::size_t e = 0; e < EDGES; ++e) {
      const std::uint32_t u = node(random);
      std::uint32_t v = node(random);
      while (v == u) v = node(random);
      put(u, ' ');
      put(v, ' ');
      put(weight(random), '\n');
    }
    std::ofstream out(path_, std::ios::binary);
    out << text;
    size_ = text.size();
  }
  ~EdgeListFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  EdgeListFile(const EdgeListFile&) = delete;
  EdgeListFile& operator=(const EdgeListFile&) = delete;

  const std::filesystem::path& path() const noexcept { return path_; }
  std::size_t size() const noexcept { return size_; }

 private:
  std::filesystem::path path_;
  std::size_t size_ = 0;
};

void readEdgeListFileBenchmark(benchmark::State& state) {
  static const EdgeListFile file;
  std::size_t edges = 0;
  for (auto _ : state) {
    const GraphData graph = readGraphFile(file.path().string());
    edges = graph.edgeCount();
    benchmark::DoNotOptimize(graph.edges.data());
  }
  if (edges != EDGES) state.SkipWithError("wrong edge count");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
  state.counters["file_MB"] = static_cast<double>(file.size()) / 1e6;
  // In decimal megabytes, as file sizes are given (bytes_per_second counts 2^20 bytes).
  state.counters["MB"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(file.size()) / 1e6,
      benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(readEdgeListFileBenchmark)
    ->Name("ReadEdgeListFile/1000000nodes/10000000edges")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(5);
