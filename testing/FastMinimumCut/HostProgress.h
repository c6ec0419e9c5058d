#ifndef KESTRIN_TESTING_FAST_MINIMUM_CUT_HOST_PROGRESS_H
#define KESTRIN_TESTING_FAST_MINIMUM_CUT_HOST_PROGRESS_H

#include "Progress.h"

namespace ksn {
class PluginProgress;
}  // namespace ksn

namespace fastcut {

// The engine's reports passed on to a host's progress sink, which the host keeps alive for the
// run: the comment says the rounds done, the nodes left and the lightest cut so far in the
// input's weights; the step is how many nodes contraction took away, of the n - 1 it can. The
// host's answer to progress() is the engine's: false stops the solve.
class HostProgress : public ProgressSink {
 public:
  explicit HostProgress(ksn::PluginProgress& host) : host_(host) {}
  bool report(const SolveState& state) override;

 private:
  ksn::PluginProgress& host_;
};

}  // namespace fastcut

#endif
