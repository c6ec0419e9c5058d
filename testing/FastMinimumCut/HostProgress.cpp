#include "HostProgress.h"

#include <cstdio>
#include <string>

#include <kestrin/PluginProgress.h>

namespace fastcut {

bool HostProgress::report(const SolveState& state) {
  char text[160];
  if (state.bestKnown) {
    std::snprintf(text, sizeof text, "round %u, %u nodes left, lightest cut so far %.15g",
                  state.rounds, state.nodesLeft, state.best);
  } else {
    std::snprintf(text, sizeof text, "building the graph of %u nodes", state.inputNodes);
  }
  host_.setComment(text);
  const unsigned long total = state.inputNodes > 0 ? state.inputNodes - 1ul : 0ul;
  const unsigned long left = state.nodesLeft > 0 ? state.nodesLeft - 1ul : 0ul;
  return host_.progress(total - left, total);
}

}  // namespace fastcut
