#ifndef KESTRIN_TESTING_FAST_MINIMUM_CUT_PROGRESS_H
#define KESTRIN_TESTING_FAST_MINIMUM_CUT_PROGRESS_H

#include <atomic>
#include <chrono>
#include <cstdint>

#include "CsrGraph.h"

namespace fastcut {

// How far a solve got.
struct SolveState {
  unsigned rounds = 0;    // rounds of tests and contraction done
  NodeId inputNodes = 0;  // nodes of the graph the solve started with
  NodeId nodesLeft = 0;   // nodes of the current graph
  // The weight of the lightest cut known so far, in the input's units (the exact sum rounded
  // once), once bestKnown (from the first graph's lightest degree on).
  double best = 0;
  bool bestKnown = false;
};

// Whoever watches a solve. Called only on the thread that called the solver.
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  // Answers false to stop the solve.
  virtual bool report(const SolveState& state) = 0;
};

// Thrown by ProgressGate::poll when the sink asked to stop; the solver catches it. The engine
// holds all its memory in owning objects, so unwinding from any poll leaks nothing.
struct SolveStopped {};

// The solver's side of a sink: the latest state, reports at most one per interval (the first
// poll always reports), and a stop that every worker can see. Without a sink every call is a
// test of a null pointer and nothing is ever read from the clock.
class ProgressGate {
 public:
  using Clock = std::chrono::steady_clock;

  explicit ProgressGate(ProgressSink* sink = nullptr,
                        Clock::duration interval = std::chrono::milliseconds(100))
      : sink_(sink), interval_(interval) {}

  bool watched() const { return sink_ != nullptr; }
  SolveState& state() { return state_; }

  // From the calling thread only: reports the state when the interval has passed since the last
  // report, and throws SolveStopped when the sink answers false (or had done so before).
  void poll() {
    if (sink_ == nullptr) return;
    if (stopped_.load(std::memory_order_relaxed)) throw SolveStopped{};
    const Clock::time_point now = Clock::now();
    if (reported_ && now - last_ < interval_) return;
    reported_ = true;
    last_ = now;
    if (!sink_->report(state_)) {
      stopped_.store(true, std::memory_order_relaxed);
      throw SolveStopped{};
    }
  }

  // From any worker: whether the sink asked to stop, so that a worker that does not poll stops
  // its share early.
  bool stopped() const { return stopped_.load(std::memory_order_relaxed); }

 private:
  ProgressSink* sink_;
  Clock::duration interval_;
  SolveState state_;
  bool reported_ = false;
  Clock::time_point last_;
  std::atomic<bool> stopped_{false};
};

}  // namespace fastcut

#endif
