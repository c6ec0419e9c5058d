/*
 * Checks minimum-cut solvers against each other and then times them under Google Benchmark.
 * benchmarkMain() separates its own flags from the library's, picks solvers and instances, runs
 * crossCheck() on them unless told not to, and finally registers and runs the benchmarks. Each
 * benchmark prepares a solver's graph once and times only the solves, with one MemoryProbe around
 * the whole run and another around the solves. Both probes use the same process-wide peak mark, so
 * the order in which they are made and read matters.
 */
#include "kestrin/bench/CutBenchmark.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kestrin::bench {
namespace {

using Clock = std::chrono::steady_clock;

// steady_clock never goes backwards, so the difference cannot be negative.
double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A "Vm...:  1234 kB" line of /proc/self/status, in bytes; 0 where there is no such file.
uint64_t statusBytes(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t keyLength = std::strlen(key);
  while (std::getline(status, line)) {
    // The colon test keeps a key from matching a longer name that starts the same way. stoull
    // skips the blanks and stops before "kB", so 1234 kB gives 1263616 bytes.
    if (line.compare(0, keyLength, key) == 0 && line.size() > keyLength && line[keyLength] == ':')
      return std::stoull(line.substr(keyLength + 1)) * 1024;
  }
  return 0;
}

// The tolerance is relative, but never below 1e-9: weights near 1000000 may differ by 0.001, while
// 0 and 1e-10 still count as equal. A NaN equals nothing, so it shows up as a disagreement.
bool sameWeight(double a, double b) {
  return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// Empty entries are dropped: "a,,b" gives two names.
std::vector<std::string> splitList(const std::string& list) {
  std::vector<std::string> out;
  std::stringstream in(list);
  std::string word;
  while (std::getline(in, word, ','))
    if (!word.empty()) out.push_back(word);
  return out;
}

// Fifteen digits show differences that the default six would hide: 1234567.5 would otherwise print
// as 1.23457e+06.
std::string format(double weight) {
  std::ostringstream out;
  out << std::setprecision(15) << weight;
  return out.str();
}

}  // namespace

MemoryProbe::MemoryProbe() {
#if defined(__GLIBC__)
  // Comes before the reset and the baseline, so that freed heap pages are not counted in either.
  malloc_trim(0);
#endif
  // Writing 5 to clear_refs resets VmHWM to the current VmRSS (Linux 4.0 and later).
  {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    // Forces the write now; otherwise a refusal by the kernel would not yet show in the stream
    // state read next.
    clear.flush();
    exact_ = static_cast<bool>(clear);
  }
  baselineBytes_ = statusBytes("VmRSS");
  // Where the reset is ignored the mark stays at an earlier, higher peak. The kernel syncs its
  // per-thread RSS counters only every few dozen page faults, hence the slack.
  constexpr uint64_t slack = 1u << 20;
  // With a baseline of 100 MiB, a peak of up to 101 MiB passes as reset. A zero baseline means the
  // status file gave no figure, so nothing can be exact.
  if (exact_) exact_ = baselineBytes_ > 0 && statusBytes("VmHWM") <= baselineBytes_ + slack;
}

uint64_t MemoryProbe::peakDeltaBytes() const {
  const uint64_t peak = statusBytes("VmHWM");
  // The values are unsigned, so a peak below the baseline is answered as 0 instead of wrapping
  // round.
  return peak > baselineBytes_ ? peak - baselineBytes_ : 0;
}

std::string benchmarkName(const std::string& instance, const std::string& solver) {
  return "mincut/" + instance + "/" + solver;
}

void registerCutBenchmarks(std::shared_ptr<const Instance> instance,
                           const std::vector<Solver>& solvers) {
  for (const Solver& solver : solvers) {
    if (!runsOn(solver, *instance)) continue;
    // Captures by value: the benchmark runs after this function has returned, so it needs its own
    // solver and a share in the instance.
    auto run = [instance, solver](benchmark::State& state) {
      try {
        const MemoryProbe memory;
        const auto buildStart = Clock::now();
        const std::unique_ptr<PreparedCut> prepared = solver.prepare(*instance);
        const double buildSeconds = secondsSince(buildStart);
        // Must be read before the second probe is made, because that probe resets the mark.
        const uint64_t buildPeak = memory.peakDeltaBytes();
        // A second mark from here on: what the solves need above the graph the solver built.
        const MemoryProbe solving;
        double cut = 0;
        for (auto _ : state) {
          cut = prepared->solve();
          benchmark::DoNotOptimize(cut);
        }
        const uint64_t solvePeak = solving.peakDeltaBytes();
        const uint64_t built = solving.baselineBytes() > memory.baselineBytes()
                                   ? solving.baselineBytes() - memory.baselineBytes()
                                   : 0;
        // The peak may fall in the build or in the solves. If the build peaked at 300 MB and kept
        // 200, and the solves needed 150 more, the result is max(300, 200 + 150) = 350 MB.
        const auto peak = static_cast<double>(std::max(buildPeak, built + solvePeak));
        // Asked after the loop, since the note describes the last solve.
        if (const std::string note = prepared->note(); !note.empty()) state.SetLabel(note);
        const auto edges = static_cast<double>(std::max<size_t>(instance->edges.size(), 1));
        state.counters["solve_rss_per_edge"] = static_cast<double>(solvePeak) / edges;
        state.counters["cut"] = cut;
        state.counters["build_s"] = buildSeconds;
        state.counters["n"] = instance->nodeCount;
        state.counters["m"] = static_cast<double>(instance->edges.size());
        state.counters["peak_rss_bytes"] =
            benchmark::Counter(peak, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
        state.counters["peak_rss_per_edge"] = peak / edges;
        state.counters["rss_exact"] = memory.exact() && solving.exact() ? 1 : 0;
      } catch (const std::exception& error) {
        // An exception becomes an error on this benchmark alone, and the others still run.
        state.SkipWithError(error.what());
      }
    };
    benchmark::RegisterBenchmark(benchmarkName(instance->name, solver.name).c_str(), run)
        ->Unit(benchmark::kSecond)
        ->UseRealTime();
  }
}

void registerPeerBenchmarks(const Instance& instance) {
  // Copies the instance, so the caller's may go away before the benchmarks run.
  registerCutBenchmarks(std::make_shared<const Instance>(instance), peerSolvers());
}

bool crossCheck(const Instance& instance, const std::vector<Solver>& solvers, std::ostream& log,
                std::optional<double> expected, std::vector<CheckResult>* results) {
  std::vector<CheckResult> local;
  // Results go to the caller's vector if there is one; its old contents are discarded.
  std::vector<CheckResult>& out = results ? *results : local;
  out.clear();
  for (const Solver& solver : solvers) {
    if (!runsOn(solver, instance)) continue;
    CheckResult r;
    r.solver = solver.name;
    const auto start = Clock::now();
    try {
      // The prepared graph is a temporary, so destroying it is part of the measured seconds too.
      r.weight = solver.prepare(instance)->solve();
    } catch (const std::exception& error) {
      r.error = error.what();
    }
    r.seconds = secondsSince(start);
    log << "check: " << instance.name << " " << r.solver << " = "
        << (r.weight ? format(*r.weight) : "error: " + r.error) << " (" << std::fixed
        << std::setprecision(3) << r.seconds << " s)" << std::defaultfloat << '\n';
    out.push_back(std::move(r));
  }

  // Without an expected weight, the first solver that answered sets the reference: for 11, 11 and
  // 211 it is 11, and the third disagrees. A solver that threw counts as a disagreement as well.
  std::optional<double> reference = expected;
  bool agree = true;
  for (const CheckResult& r : out) {
    if (!r.weight) {
      agree = false;
      continue;
    }
    if (!reference) reference = r.weight;
    if (!sameWeight(*r.weight, *reference)) agree = false;
  }
  if (!agree) {
    log << "disagreement: " << instance.name << ":";
    if (expected) log << " expected=" << format(*expected);
    for (const CheckResult& r : out)
      log << ' ' << r.solver << '=' << (r.weight ? format(*r.weight) : "error");
    log << '\n';
  }
  log.flush();
  return agree;
}

int benchmarkMain(int argc, char** argv, const std::vector<Solver>& extra) {
  std::string instanceList = "full";
  std::string solverList;
  bool check = true;
  bool checkOnly = false;
  // Starts with the program name, because Initialize expects an ordinary argument vector.
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--instances=", 0) == 0) {
      instanceList = arg.substr(12);
    } else if (arg.rfind("--solvers=", 0) == 0) {
      solverList = arg.substr(10);
    } else if (arg == "--skip-check") {
      check = false;
    } else if (arg == "--check-only") {
      checkOnly = true;
    } else {
      // Listing the benchmarks times nothing, so it needs no check first.
      if (arg == "--benchmark_list_tests" || arg == "--benchmark_list_tests=true") check = false;
      rest.push_back(argv[i]);
    }
  }

  std::vector<Solver> solvers = extra;
  for (const Solver& peer : peerSolvers()) solvers.push_back(peer);
  if (!solverList.empty()) {
    const auto wanted = splitList(solverList);
    // An unknown name ends the program with 2, so a misspelt solver is not silently left out.
    for (const auto& name : wanted) {
      if (std::none_of(solvers.begin(), solvers.end(),
                       [&name](const Solver& s) { return s.name == name; })) {
        std::cerr << "unknown solver: " << name << '\n';
        return 2;
      }
    }
    solvers.erase(std::remove_if(solvers.begin(), solvers.end(),
                                 [&wanted](const Solver& s) {
                                   return std::find(wanted.begin(), wanted.end(), s.name) ==
                                          wanted.end();
                                 }),
                  solvers.end());
  }

  std::vector<std::shared_ptr<const Instance>> instances;
  try {
    for (const auto& name : resolveNames(instanceList))
      instances.push_back(std::make_shared<const Instance>(instanceByName(name)));
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 2;
  }

  bool agree = true;
  // --check-only wins over --skip-check when both are given.
  if (check || checkOnly) {
    // crossCheck stands to the left of && so that it still runs, and logs, after an earlier
    // disagreement.
    for (const KnownCase& known : knownCases())
      agree = crossCheck(known.instance, solvers, std::cerr, known.minimumCut) && agree;
    for (const auto& instance : instances)
      agree = crossCheck(*instance, solvers, std::cerr) && agree;
    std::cerr << (agree ? "check: all solvers agree\n"
                        : "check: solvers disagree (lines starting \"disagreement:\")\n");
  }
  // Without --check-only a disagreement is only reported, and the timing goes ahead.
  if (checkOnly) return agree ? 0 : 3;

  int benchArgc = static_cast<int>(rest.size());
  // Initialize removes the flags it knows and lowers benchArgc; whatever remains was recognised by
  // neither side and ends the program with 2.
  benchmark::Initialize(&benchArgc, rest.data());
  if (benchmark::ReportUnrecognizedArguments(benchArgc, rest.data())) return 2;
  for (const auto& instance : instances) registerCutBenchmarks(instance, solvers);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace kestrin::bench
