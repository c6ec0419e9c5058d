// `kestrin mincut` as a user runs it, on LargeGraph.h's graph of 10^6 nodes and 10^7 edges written
// as a weighted edge list (167 MB): the built executable in a child process, its answer as JSON.
// Reported beside the wall time, as the answer's "seconds" give them: the reading, the host's
// building (the plugin's graph and data set, the answer read back), the plugin's own run and the
// host's check of the answer (connectivity included); the rest (choosing the weights, writing the
// answer, the process's start and exit); the whole over the plugin's own time, and the child's
// peak resident memory per edge.
//
// WholeCommand/probe runs the "Scale Probe" plugin, whose run costs nothing: all of its time is
// the host's. WholeCommand/fast, /fast_8 and /fast_1 run "Fast Minimum Cut" with its own choice of
// threads, with 8 threads and with one, when the build has it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LargeGraph.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The graph file, written once into a fresh folder that is removed at exit.
const fs::path& largeFile() {
  struct Folder {
    fs::path path;
    Folder() {
      std::string pattern = (fs::temp_directory_path() / "kestrin-scale-XXXXXX").string();
      if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder");
      path = pattern;
      const kestrin::bench::LargeGraph& graph = kestrin::bench::graphOfTenMillionEdges();
      std::ofstream out(path / "g.txt");
      char line[48];
      for (std::size_t i = 0; i < graph.edges.size(); ++i) {
        const int n = std::snprintf(line, sizeof line, "%u %u %d\n", graph.edges[i].first,
                                    graph.edges[i].second, static_cast<int>(graph.weights[i]));
        out.write(line, n);
      }
      if (!out.flush()) throw std::runtime_error("cannot write the graph file");
    }
    ~Folder() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  };
  static const Folder folder;
  static const fs::path file = folder.path / "g.txt";
  return file;
}

// The number after "key": in a JSON text, or -1.
double jsonNumber(const std::string& text, const std::string& key) {
  const std::size_t at = text.find("\"" + key + "\": ");
  if (at == std::string::npos) return -1;
  return std::strtod(text.c_str() + at + key.size() + 4, nullptr);
}

struct Run {
  int status = -1;
  std::string answer;
  double seconds = 0;
  long peakBytes = 0;
};

// Runs kestrin with arguments, its standard output into a file beside the graph.
Run runKestrin(const std::vector<std::string>& arguments) {
  const fs::path answer = largeFile().parent_path() / "answer.json";
  std::vector<char*> argv;
  std::vector<std::string> owned{KESTRIN_EXECUTABLE};
  owned.insert(owned.end(), arguments.begin(), arguments.end());
  for (std::string& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, answer.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  Run run;
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) == child) {
      run.status = status;
      run.peakBytes = usage.ru_maxrss * 1024;
    }
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream in(answer);
  std::stringstream text;
  text << in.rdbuf();
  run.answer = text.str();
  return run;
}

void WholeCommand(benchmark::State& state, const std::string& plugin, const std::string& threads) {
  std::vector<std::string> arguments{"--quiet", "--plugins",          KESTRIN_PROBE_FOLDER,
                                     "mincut",  largeFile().string(), "--output",
                                     "json",    "--plugin",           plugin};
  if (!threads.empty()) arguments.insert(arguments.end(), {"--threads", threads});
  double reading = 0, building = 0, running = 0, checking = 0, whole = 0;
  long peak = 0;
  for (auto _ : state) {
    const Run run = runKestrin(arguments);
    if (run.status != 0) {
      state.SkipWithError(("kestrin failed: " + run.answer.substr(0, 200)).c_str());
      return;
    }
    whole += run.seconds;
    reading += jsonNumber(run.answer, "reading");
    running += jsonNumber(run.answer, "running");
    building += jsonNumber(run.answer, "building");
    checking += jsonNumber(run.answer, "checking");
    peak = std::max(peak, run.peakBytes);
  }
  const double n = static_cast<double>(state.iterations());
  const double edges = static_cast<double>(kestrin::bench::graphOfTenMillionEdges().edges.size());
  state.counters["whole_s"] = whole / n;
  state.counters["reading_s"] = reading / n;
  state.counters["plugin_s"] = running / n;
  state.counters["building_s"] = building / n;
  state.counters["checking_s"] = checking / n;
  state.counters["rest_s"] = (whole - reading - building - running - checking) / n;
  state.counters["whole_over_plugin"] = whole / running;
  state.counters["peak_bytes_per_edge"] = static_cast<double>(peak) / edges;
}

}  // namespace

BENCHMARK_CAPTURE(WholeCommand, probe, std::string("Scale Probe"), std::string())
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
#ifdef KESTRIN_HAS_FAST_MINIMUM_CUT
BENCHMARK_CAPTURE(WholeCommand, fast, std::string("Fast Minimum Cut"), std::string())
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(WholeCommand, fast_8, std::string("Fast Minimum Cut"), std::string("8"))
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(WholeCommand, fast_1, std::string("Fast Minimum Cut"), std::string("1"))
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
#endif
