#ifndef KESTRIN_HOST_MINIMUM_CUT_RUN_H
#define KESTRIN_HOST_MINIMUM_CUT_RUN_H

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <kestrin/host/CutCheck.h>
#include <kestrin/host/HostError.h>
#include <kestrin/host/SelectionRun.h>

namespace ksn {
class PluginProgress;
}

namespace kestrin {

// The minimum-cut run that every front end makes, written once: which plugin, on how many
// threads, what to warn of before it runs, the run, the host's own check of the answer and what
// is refused. A front end reads its arguments and its graph, calls these in order (planMinimumCut
// before it reads the graph, minimumCutWarnings and runMinimumCut after), and shows the answer
// and the warnings in its own way; every failure is a HostError (HostError.h).

// The weights that weigh the answer. values (null: every edge weighs 1) has one value per input
// edge, each finite and >= 0 (the formats library's io::chooseWeights gives such), and stays
// valid for the run; name is the attribute they are, for messages ("" when they have none).
struct CutWeights {
  const std::vector<double>* values = nullptr;
  std::string name;
};

// What to warn a user of before plugin runs with these weights, in words that suit every front
// end: one text for weights whose sums in doubles may drop whole edges (sumsMayLoseEdges), unless
// the plugin sums exactly (sumsWeightsExactly), which no such weights can mislead. O(m).
std::vector<std::string> cutWarnings(const std::string& plugin, const CutWeights& weights);

// An answer and the host's judgement of it.
struct CutAnswer {
  std::string plugin;
  SelectionResult selection;  // the selected edges, the parameters, the plugin's seconds
  CutSummary cut;             // the host's own check: sides, weight, connectivity
  double hostSeconds = 0;     // building the host graph and its data set, creating the plugin
  double checkSeconds = 0;    // the cut check
};

// Runs a selection plugin (runSelectionPlugin) and checks its answer as a cut weighed by
// weights. Refused as HostErrors: an answer that is not a cut when cutRequired (PluginFailed,
// detail NotACut: "the answer of 'P' is not a cut (why)"), and one whose weight is beyond the
// largest double (BadInput, detail WeightTooLarge), for which no weight can be given.
CutAnswer runAndCheckCut(const std::string& pluginName, const SelectionInput& input,
                         const CutWeights& weights,
                         const std::vector<std::pair<std::string, std::string>>& params,
                         bool cutRequired,
                         const std::function<void(const std::function<void()>&)>& whileRunning,
                         ksn::PluginProgress* progress = nullptr);

// Whether plugin exists to find minimum cuts, so that an answer of it that is not a cut is its
// fault rather than an answer: "Minimum Cut" and "Fast Minimum Cut".
bool findsMinimumCuts(const std::string& plugin);

// Whether plugin compares cuts by exact sums of the weights, so that sums of doubles that drop
// whole edges cannot make its answer miss a lightest cut: "Fast Minimum Cut" and "All Minimum
// Cuts".
bool sumsWeightsExactly(const std::string& plugin);

// What a front end does with a thread count for a plugin that has no parameter 'threads'.
enum class ThreadsWithoutParameter {
  Refuse,  // a HostError (BadParameter): the plugin would run on one thread whatever was asked
  Ignore,  // the plugin runs as it does
};

// The plugin and its parameters, before the input is read.
struct MinimumCutPlan {
  std::string plugin;
  std::vector<std::pair<std::string, std::string>> params;  // 'threads', when it is passed
};

// Picks the plugin: plugin, or defaultMinimumCutPlugin() when it is "". Throws HostError
// Unavailable when it is not registered or is no selection plugin (for the default: "neither
// 'Fast Minimum Cut' nor 'Minimum Cut' was found"), and BadParameter ("'P' has no parameter
// 'threads' (it runs on one thread)") for threads given to a plugin without the parameter when
// rule is Refuse.
MinimumCutPlan planMinimumCut(const std::string& plugin, std::optional<unsigned> threads,
                              ThreadsWithoutParameter rule);

// A graph as edge lists: nodes 0..nodeCount-1, edges in input order, weighed by weights.
struct MinimumCutInput {
  std::uint32_t nodeCount = 0;
  const std::vector<std::pair<std::uint32_t, std::uint32_t>>* edges = nullptr;
  CutWeights weights;
};

// input as a selection plugin takes it, its weights (when it has some) as the edge attribute the
// parameter 'metric' names: the weights' name, "weight" when they have none. The views keep
// references into input. params gets 'metric' when there are weights.
SelectionInput weighedSelection(const MinimumCutInput& input,
                                std::vector<std::pair<std::string, std::string>>& params);

// The warnings of cutWarnings for plan's plugin and this input: a front end shows them before
// runMinimumCut.
std::vector<std::string> minimumCutWarnings(const MinimumCutPlan& plan,
                                            const MinimumCutInput& input);

// Runs plan's plugin on input, the weights as its edge property 'metric' (under the weights'
// name, "weight" when they have none), and checks the answer as runAndCheckCut does with
// cutRequired. whileRunning and progress as for runSelectionPlugin.
CutAnswer runMinimumCut(const MinimumCutPlan& plan, const MinimumCutInput& input,
                        const std::function<void(const std::function<void()>&)>& whileRunning,
                        ksn::PluginProgress* progress = nullptr);

}  // namespace kestrin

#endif
