#ifndef KESTRIN_BENCH_CUT_BENCHMARK_H
#define KESTRIN_BENCH_CUT_BENCHMARK_H
// Google Benchmark registration for minimum-cut solvers, shared by the peers-only binary and any
// binary that adds our own solver next to them.
//
// A benchmark is named mincut/<instance>/<solver>. Each run of it builds the solver's graph
// (untimed, reported as the counter build_s), then times solve() alone, in wall-clock seconds.
// Counters: cut (the weight found), build_s, n, m, peak_rss_bytes (peak resident memory above
// what the process held before the build, over build + solves), peak_rss_per_edge,
// solve_rss_per_edge (peak resident memory of the solves above what the process held once the
// solver's graph was built, per edge) and rss_exact (1 when the kernel let us reset the peak
// first, so the figures are this run's own).

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestrin/bench/Instance.h"
#include "kestrin/bench/Peers.h"

namespace kestrin::bench {

std::string benchmarkName(const std::string& instance, const std::string& solver);

// Registers mincut/<instance.name>/<solver.name> for each solver that runs on the instance
// (runsOn); they share the one instance.
void registerCutBenchmarks(std::shared_ptr<const Instance> instance,
                           const std::vector<Solver>& solvers);
// The same for every solver of peerSolvers().
void registerPeerBenchmarks(const Instance& instance);

// Peak resident memory of this process from construction on. The constructor hands freed heap
// back to the kernel and resets the kernel's high-water mark, so that peakDeltaBytes() is what
// was needed since, not what an earlier run left behind.
class MemoryProbe {
 public:
  MemoryProbe();
  uint64_t peakDeltaBytes() const;
  // Resident memory when the probe was made.
  uint64_t baselineBytes() const { return baselineBytes_; }
  bool exact() const { return exact_; }

 private:
  uint64_t baselineBytes_ = 0;
  bool exact_ = false;
};

struct CheckResult {
  std::string solver;
  std::optional<double> weight;  // empty when the solver threw
  std::string error;
  double seconds = 0;  // build + solve, for the log only
};

// Runs every solver that runs on the instance (runsOn) once and writes one line per solver to
// `log`. When the
// weights differ, or differ from `expected`, writes a line starting "disagreement:" and returns
// false. Nothing is adjusted: the weights are reported as the solvers gave them.
bool crossCheck(const Instance& instance, const std::vector<Solver>& solvers, std::ostream& log,
                std::optional<double> expected = std::nullopt,
                std::vector<CheckResult>* results = nullptr);

// main() of a minimum-cut benchmark binary: our own flags, then Google Benchmark's.
//   --instances=LIST   comma-separated suite ("full", "smoke") and instance names; default full
//   --solvers=LIST     comma-separated solver names to keep; default all
//   --skip-check       skip the cross-check that otherwise runs before any timing
//   --check-only       cross-check (known cases and the instances), then exit
// The cross-check covers knownCases() and each selected instance with the selected solvers and
// reports to stderr. `extra` solvers (ours) are listed before the peers. --check-only exits 3
// when the solvers disagree. A binary that measures ours next to the peers is just
//
//   int main(int argc, char** argv) {
//     kestrin::bench::Solver ours{"ours", "kestrin host + Stoer-Wagner plugin", prepareOurs};
//     return kestrin::bench::benchmarkMain(argc, argv, {ours});
//   }
//
// where prepareOurs loads what it needs and builds the host's graph, and the PreparedCut it
// returns runs the plugin in solve(). scripts/performance treats solvers named "ours" or
// "ours-<something>" as ours.
int benchmarkMain(int argc, char** argv, const std::vector<Solver>& extra = {});

}  // namespace kestrin::bench

#endif
