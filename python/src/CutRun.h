#ifndef KESTRIN_PYTHON_CUT_RUN_H
#define KESTRIN_PYTHON_CUT_RUN_H

#include <optional>
#include <string>
#include <vector>

#include <kestrin/host/AllMinimumCuts.h>
#include <kestrin/host/CutCheck.h>

#include "CutInput.h"

namespace kestrin::python {

struct CutOutcome {
  std::string plugin;
  std::vector<bool> selected;  // by input edge
  // The host's own check of the selection: sides, weight, connectivity.
  CutSummary cut;
  double hostSeconds = 0;    // building the host graph and its data set, creating the plugin
  double pluginSeconds = 0;  // the plugin's run
  double checkSeconds = 0;   // the host's cut check
};

// Runs a selection plugin on input through the host, as `kestrin mincut` does: the plugin
// registry, a host graph, a data set with the weights as the edge property `metric` (when
// weighted) and the result property, and the host's independent check of the answer. plugin ""
// runs defaultMinimumCutPlugin(); threads goes to the plugin's `threads` parameter when it has
// one and is ignored otherwise. weightName is the attribute the weights came from, for messages
// ("" for weights without a name). The steps are the host's (kestrin/host/MinimumCutRun.h); what
// is here is the GIL, signals and Python's exceptions.
//
// Called with the GIL held; it is released for the whole run, which goes on in a thread of its
// own while the calling thread handles signals: a signal handler that raises (Ctrl-C) makes the
// host's progress answer false, so that a plugin that polls it stops, and the handler's
// exception is raised once the run is over. Runs from several Python threads take turns, because
// the plugin registry is single-threaded.
//
// Raises kestrin.PluginError for a plugin that is missing, is no selection plugin, fails, throws
// or answers with edges that are not a cut; ValueError for a parameter or input the plugin
// refuses or a cut too heavy for a double; MemoryError when memory runs out. The host's warnings
// are RuntimeWarnings, given before the run.
CutOutcome runCut(const CutInput& input, const std::string& plugin, std::optional<unsigned> threads,
                  const std::string& weightName = {});

struct AllCutsOutcome {
  AllCutsAnswer answer;  // the edges crossing some minimum cut, and the cactus
};

// Every minimum cut by 'All Minimum Cuts', run as runCut runs its plugin (the GIL, signals, the
// run lock, the same exceptions); PluginError when the plugin is not there.
AllCutsOutcome runAllCuts(const CutInput& input, std::optional<unsigned> threads,
                          const std::string& weightName = {});

}  // namespace kestrin::python

#endif
