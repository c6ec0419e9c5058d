#ifndef KESTRIN_TESTING_MINIMUM_CUT_STOP_REQUEST_H
#define KESTRIN_TESTING_MINIMUM_CUT_STOP_REQUEST_H

#include <cstddef>
#include <cstdint>

#include <kestrin/PluginProgress.h>

// Whether the host asked the run to stop, as its progress sink answers (false: stop). The sink is
// asked once per phase and, inside a long phase or certificate round, once every
// WORK_BETWEEN_ASKS units of work (an edge looked at, a node taken): a millisecond or two, so a
// stop never waits long, and the virtual call costs nothing next to the work between two.
// Without a sink nothing is asked and nothing stops.
class StopRequest {
 public:
  static constexpr std::size_t WORK_BETWEEN_ASKS = std::size_t(1) << 18;

  // The sink may be null; the run has totalPhases phases in all.
  StopRequest(ksn::PluginProgress* progress, uint32_t totalPhases)
      : progress(progress), total(totalPhases) {}

  // Counts work done; true once the run is to stop.
  bool after(std::size_t work) {
    if (progress == nullptr || stopped) return stopped;
    pending += work;
    if (pending < WORK_BETWEEN_ASKS) return false;
    return ask();
  }
  // Phase `done` of the total is over and `best` the lightest phase weight so far: the sink is
  // told so, with the weight as its comment, and asked. True once the run is to stop.
  bool phaseDone(uint32_t done, double best);
  bool requested() const { return stopped; }
  // Tells the sink a warning about the answer, as its last comment: "warning: " and the text.
  // Hosts that read their sink's last comment show it as a warning of the run.
  void warn(const char* text);

 private:
  bool ask() {
    pending = 0;
    if (!progress->progress(done, total)) stopped = true;
    return stopped;
  }

  ksn::PluginProgress* progress;
  uint32_t total;
  uint32_t done = 0;  // phases over, as reported between phases
  std::size_t pending = 0;
  bool stopped = false;
};

#endif
