#include <kestrin/host/MinimumCutRun.h>

#include <chrono>
#include <cmath>

#include <kestrin/PluginLister.h>

#include <kestrin/host/PluginCatalog.h>

namespace kestrin {
namespace {

const char* const MINIMUM_CUT = "Minimum Cut";
const char* const FAST_MINIMUM_CUT = "Fast Minimum Cut";

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

std::vector<std::string> cutWarnings(const std::string& plugin, const CutWeights& weights) {
  std::vector<std::string> warnings;
  if (weights.values != nullptr && !sumsWeightsExactly(plugin) &&
      sumsMayLoseEdges(*weights.values))
    warnings.push_back(
        "the weights" + (weights.name.empty() ? std::string() : " of '" + weights.name + "'") +
        " add up to 2^53 times their smallest non-zero value or more, where sums of doubles drop "
        "whole edges: the cut found may not be the lightest, although the weight shown is its "
        "exact one");
  return warnings;
}

CutAnswer runAndCheckCut(const std::string& pluginName, const SelectionInput& input,
                         const CutWeights& weights,
                         const std::vector<std::pair<std::string, std::string>>& params,
                         bool cutRequired,
                         const std::function<void(const std::function<void()>&)>& whileRunning,
                         ksn::PluginProgress* progress) {
  CutAnswer answer;
  answer.plugin = pluginName;
  const Clock::time_point start = Clock::now();
  answer.selection = runSelectionPlugin(pluginName, input, params, whileRunning, progress);
  answer.hostSeconds = secondsSince(start) - answer.selection.seconds;
  const Clock::time_point checking = Clock::now();
  answer.cut =
      checkCut(input.nodeCount, *input.edges, answer.selection.selected, weights.values);
  answer.checkSeconds = secondsSince(checking);
  if (cutRequired && !answer.cut.isCut)
    throw HostError(HostError::Reason::PluginFailed,
                    "the answer of '" + pluginName + "' is not a cut (" + answer.cut.problem + ")",
                    HostError::Detail::NotACut);
  if (!std::isfinite(answer.cut.weight))
    throw HostError(HostError::Reason::BadInput,
                    "the selected edges weigh more than the largest number a double holds "
                    "(about 1.8e308), so no weight can be reported; scale the weights down",
                    HostError::Detail::WeightTooLarge);
  return answer;
}

bool findsMinimumCuts(const std::string& plugin) {
  return plugin == MINIMUM_CUT || plugin == FAST_MINIMUM_CUT;
}

bool sumsWeightsExactly(const std::string& plugin) {
  return plugin == FAST_MINIMUM_CUT || plugin == "All Minimum Cuts";
}

MinimumCutPlan planMinimumCut(const std::string& plugin, std::optional<unsigned> threads,
                              ThreadsWithoutParameter rule) {
  MinimumCutPlan plan;
  plan.plugin = plugin.empty() ? defaultMinimumCutPlugin() : plugin;
  const ksn::PluginInfo* info = ksn::PluginLister::pluginInformation(plan.plugin);
  if (info == nullptr && plugin.empty())
    throw HostError(HostError::Reason::Unavailable, std::string("neither '") + FAST_MINIMUM_CUT +
                                                        "' nor '" + MINIMUM_CUT + "' was found");
  // A plugin that is missing or no selection is refused by the run, in the run's words.
  if (!threads) return plan;
  if (info != nullptr && info->parameters.find("threads") != nullptr) {
    plan.params.emplace_back("threads", std::to_string(*threads));
  } else if (info != nullptr && rule == ThreadsWithoutParameter::Refuse) {
    throw HostError(HostError::Reason::BadParameter,
                    "'" + plan.plugin + "' has no parameter 'threads' (it runs on one thread)");
  }
  return plan;
}

std::vector<std::string> minimumCutWarnings(const MinimumCutPlan& plan,
                                            const MinimumCutInput& input) {
  return cutWarnings(plan.plugin, input.weights);
}

SelectionInput weighedSelection(const MinimumCutInput& input,
                                std::vector<std::pair<std::string, std::string>>& params) {
  SelectionInput selection;
  selection.nodeCount = input.nodeCount;
  selection.edges = input.edges;
  if (input.weights.values != nullptr) {
    const std::string name = input.weights.name.empty() ? "weight" : input.weights.name;
    const std::vector<double>& values = *input.weights.values;
    selection.attributes.push_back(
        EdgeAttributeView{name, [&values]() -> const std::vector<double>& { return values; }});
    params.emplace_back("metric", name);
  }
  return selection;
}

CutAnswer runMinimumCut(const MinimumCutPlan& plan, const MinimumCutInput& input,
                        const std::function<void(const std::function<void()>&)>& whileRunning,
                        ksn::PluginProgress* progress) {
  std::vector<std::pair<std::string, std::string>> params;
  const SelectionInput selection = weighedSelection(input, params);
  params.insert(params.end(), plan.params.begin(), plan.params.end());
  return runAndCheckCut(plan.plugin, selection, input.weights, params, true, whileRunning,
                        progress);
}

}  // namespace kestrin
