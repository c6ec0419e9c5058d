#ifndef KESTRIN_TESTS_FASTMINCUT_TWO_PLUGINS_H
#define KESTRIN_TESTS_FASTMINCUT_TWO_PLUGINS_H

// Both minimum-cut plugins driven as a host drives them (registry, context, data set, "result"),
// on the host graphs and oracles of tests/mincut, and what is checked of every answer of the
// fast one.

#include <optional>
#include <string>
#include <vector>

#include "CutOracle.h"
#include "PluginHarness.h"

namespace mincut {

inline const std::string FAST_PLUGIN_NAME = "Fast Minimum Cut";

// How the fast plugin is asked to run: "threads" absent, or holding the value.
struct Threads {
  std::optional<unsigned> value;
};
inline const Threads DEFAULT_THREADS{};
inline Threads threads(unsigned n) {
  return Threads{n};
}
std::string describe(const Threads& t);

// Sets result true on every edge (so that a run must clear it), runs a new object of the named
// plugin once with "metric" as metric says (and "threads" for the fast one) and reads the
// selection.
RunOutcome runPlugin(const std::string& plugin, HostGraph& host, Metric metric,
                     const Threads& t = DEFAULT_THREADS);

// Sum of the weights of the edges that are not self-loops.
double totalWeight(const CutGraph& graph);

// Two cut weights the same up to the fast plugin's rounding: exactly, for whole weights summing
// to at most 2^53 (so that the doubles weighing a selection sum exactly); else within 1e-9 of
// the total weight.
bool sameCutWeight(const CutGraph& graph, double a, double b);

// Checks that selected is exactly the set of edges between two non-empty sides (or empty, for a
// graph that has no cut) and answers its weight; a failure is reported through the test.
double checkedCutWeight(const CutGraph& graph, const std::vector<bool>& selected);

}  // namespace mincut

#endif
