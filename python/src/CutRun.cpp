#include "CutRun.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <new>
#include <thread>

#include <kestrin/PluginProgress.h>
#include <kestrin/host/HostError.h>
#include <kestrin/PluginLister.h>
#include <kestrin/host/AllMinimumCuts.h>
#include <kestrin/host/MinimumCutRun.h>

#include "Errors.h"
#include "Plugins.h"

namespace py = pybind11;

namespace kestrin::python {
namespace {

// How often a waiting thread looks for a signal to handle: well under the second a user waits
// after Ctrl-C, and rare enough to cost nothing.
constexpr std::chrono::milliseconds SIGNAL_CHECK_INTERVAL(50);

// Below this many edges the plugin runs on the calling thread, whose progress calls handle the
// signals: a run of Fast Minimum Cut takes 1 ms or less there, while handing it to a thread of
// its own and back costs two thread switches, 0.03 ms on an idle machine and milliseconds on a
// loaded one. A plugin that does not poll the host's progress then stops on Ctrl-C only when it
// returns, which on graphs this small the project's plugins do within tenths of a second.
constexpr std::size_t WATCHED_RUN_EDGES = 10'000;

// The runs of all Python threads take turns on it. A child that os.fork() (or multiprocessing)
// makes while another thread is inside a run gets the lock held, by a thread the child does not
// have: it would wait on it for ever, so the child starts with a lock of its own. The copied one
// stays allocated and reachable (destroying a held mutex is undefined); one per such fork.
struct RunLock {
  std::timed_mutex mutex;
  RunLock* copiedAtFork = nullptr;
};
RunLock* runLock = new RunLock;

void freshRunLockInChild() {
  RunLock* fresh = new RunLock;
  fresh->copiedAtFork = runLock;
  runLock = fresh;
}

[[maybe_unused]] const int forkHandlerRegistered =
    ::pthread_atfork(nullptr, nullptr, &freshRunLockInChild);

// Catches what Python's signal handlers raise while the GIL is released, and keeps it until the
// caller holds the GIL again.
class SignalWatch {
 public:
  SignalWatch() = default;
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;
  ~SignalWatch() {
    if (type == nullptr && value == nullptr && traceback == nullptr) return;
    py::gil_scoped_acquire gil;  // a saved error that was never raised
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
  }

  // Takes the GIL and runs the pending signal handlers (only the main thread has any). An
  // exception they raise is kept, and asks the run to stop. GIL not held.
  void check() {
    if (raised) return;
    py::gil_scoped_acquire gil;
    if (PyErr_CheckSignals() == 0) return;
    PyErr_Fetch(&type, &value, &traceback);
    raised = true;
    stop = true;
  }

  // Locks lock, handling signals while it waits; false when a handler raised. GIL not held.
  bool lock(std::timed_mutex& lock) {
    while (!lock.try_lock_for(SIGNAL_CHECK_INTERVAL)) {
      check();
      if (raised) return false;
    }
    return true;
  }

  // Runs run on a thread of its own and handles signals until it returns; passes on what it
  // throws. GIL not held.
  void runWatched(const std::function<void()>& run) {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::exception_ptr failure;
    std::thread worker([&]() {
      try {
        run();
      } catch (...) {
        failure = std::current_exception();
      }
      const std::lock_guard<std::mutex> guard(mutex);
      done = true;
      finished.notify_one();
    });
    {
      std::unique_lock<std::mutex> guard(mutex);
      while (!finished.wait_for(guard, SIGNAL_CHECK_INTERVAL, [&]() { return done; })) {
        guard.unlock();
        check();
        guard.lock();
      }
    }
    worker.join();
    if (failure) std::rethrow_exception(failure);
  }

  // Whether a signal handler raised; the run was then asked to stop.
  bool interrupted() const { return raised; }

  // Sets the handler's exception as Python's current error again and throws it. GIL held.
  [[noreturn]] void raise() {
    PyErr_Restore(type, value, traceback);
    type = value = traceback = nullptr;
    throw py::error_already_set();
  }

  std::atomic<bool> stop{false};

 private:
  bool raised = false;
  PyObject* type = nullptr;
  PyObject* value = nullptr;
  PyObject* traceback = nullptr;
};

// The host's progress interface as the module gives it to a plugin: it asks the plugin to stop
// once a signal handler raised, and shows nothing. While the plugin runs on the calling thread,
// that thread's calls also run the signal handlers, at most every SIGNAL_CHECK_INTERVAL.
class StopOnRequest : public ksn::PluginProgress {
 public:
  explicit StopOnRequest(SignalWatch& watch) : watch(watch) {}
  bool progress(unsigned long, unsigned long) override {
    if (checksSignals && std::this_thread::get_id() == caller) {
      const auto now = std::chrono::steady_clock::now();
      if (now - lastCheck >= SIGNAL_CHECK_INTERVAL) {
        lastCheck = now;
        watch.check();
      }
    }
    return !watch.stop.load();
  }
  void setComment(const std::string&) override {}

  // From now on the calling thread's progress calls run the signal handlers.
  void checkSignals() {
    checksSignals = true;
    lastCheck = std::chrono::steady_clock::now();
  }

 private:
  SignalWatch& watch;
  const std::thread::id caller = std::this_thread::get_id();
  bool checksSignals = false;
  std::chrono::steady_clock::time_point lastCheck;
};

[[noreturn]] void raiseHostError(const HostError& failure) {
  // The package gives a plugin its weights and threads only: a parameter a plugin requires
  // besides them cannot be given from Python.
  if (failure.detail == HostError::Detail::MissingParameter)
    throw py::value_error(std::string(failure.what()) +
                          " (kestrin gives a plugin only its weights and threads)");
  switch (failure.reason) {
    case HostError::Reason::BadParameter:
    case HostError::Reason::BadInput:
      throw py::value_error(failure.what());
    case HostError::Reason::Unavailable:
    case HostError::Reason::PluginFailed:
      break;
  }
  raisePluginError(failure.what());
}

using WhileRunning = std::function<void(const std::function<void()>&)>;

// Runs run (a host run of plugin on edgeCount edges) with the GIL released, taking its turn on
// the run lock, on a thread of its own while this one handles signals (on this thread below
// WATCHED_RUN_EDGES), and turns what it throws into Python's exceptions; a signal handler's
// exception comes first.
void runWatched(const std::string& plugin, std::size_t edgeCount,
                const std::function<void(const WhileRunning&, ksn::PluginProgress*)>& run) {
  SignalWatch watch;
  StopOnRequest progress(watch);
  std::exception_ptr failure;
  {
    py::gil_scoped_release released;
    // Read once: a fork from this thread (in a signal handler) swaps the child's lock.
    std::timed_mutex& lock = runLock->mutex;
    if (watch.lock(lock)) {
      const std::lock_guard<std::timed_mutex> held(lock, std::adopt_lock);
      try {
        run(
            [&](const std::function<void()>& body) {
              if (edgeCount >= WATCHED_RUN_EDGES) return watch.runWatched(body);
              progress.checkSignals();
              body();
            },
            &progress);
      } catch (...) {
        failure = std::current_exception();
      }
    }
  }
  // A signal handler's exception comes first: whatever the plugin did after it was asked to
  // stop is not an answer.
  if (watch.interrupted()) watch.raise();
  if (failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const HostError& hostFailure) {
      raiseHostError(hostFailure);
    } catch (const std::bad_alloc&) {
      throw;  // MemoryError
    } catch (const py::error_already_set&) {
      throw;
    } catch (const std::exception& other) {
      raisePluginError("'" + plugin + "' failed: " + other.what());
    } catch (...) {
      raisePluginError("'" + plugin +
                       "' failed with an exception that is not a "
                       "std::exception");
    }
  }
}

}  // namespace

CutOutcome runCut(const CutInput& input, const std::string& plugin, std::optional<unsigned> threads,
                  const std::string& weightName) {
  loadPluginsOnce();
  CutOutcome outcome;
  MinimumCutPlan plan;
  try {
    plan = planMinimumCut(plugin, threads, ThreadsWithoutParameter::Ignore);
  } catch (const HostError& failure) {
    raiseHostError(failure);
  }
  outcome.plugin = plan.plugin;
  const MinimumCutInput cutInput{input.nodeCount, &input.edges,
                                 CutWeights{input.weighted ? &input.weights : nullptr, weightName}};
  for (const std::string& warning : minimumCutWarnings(plan, cutInput))
    if (PyErr_WarnEx(PyExc_RuntimeWarning, warning.c_str(), 2) != 0) throw py::error_already_set();

  std::string pluginWarning;
  runWatched(outcome.plugin, input.edges.size(),
             [&](const WhileRunning& whileRunning, ksn::PluginProgress* progress) {
               CutAnswer answer = runMinimumCut(plan, cutInput, whileRunning, progress);
               outcome.pluginSeconds = answer.selection.seconds;
               outcome.hostSeconds = answer.hostSeconds;
               outcome.checkSeconds = answer.checkSeconds;
               outcome.selected = std::move(answer.selection.selected);
               outcome.cut = std::move(answer.cut);
               pluginWarning = std::move(answer.selection.warning);
             });
  // What the plugin said of its answer, once the answer is known to be one.
  if (!pluginWarning.empty() &&
      PyErr_WarnEx(PyExc_RuntimeWarning, pluginWarning.c_str(), 2) != 0)
    throw py::error_already_set();
  return outcome;
}

AllCutsOutcome runAllCuts(const CutInput& input, std::optional<unsigned> threads,
                          const std::string& weightName) {
  loadPluginsOnce();
  if (ksn::PluginLister::pluginInformation(ALL_MINIMUM_CUTS) == nullptr)
    raisePluginError(std::string("no plugin named '") + ALL_MINIMUM_CUTS + "' was found");
  const MinimumCutInput cutInput{input.nodeCount, &input.edges,
                                 CutWeights{input.weighted ? &input.weights : nullptr, weightName}};
  AllCutsOutcome outcome;
  runWatched(ALL_MINIMUM_CUTS, input.edges.size(),
             [&](const WhileRunning& whileRunning, ksn::PluginProgress* progress) {
               outcome.answer = runAllMinimumCuts(cutInput, threads, whileRunning, progress);
             });
  return outcome;
}

}  // namespace kestrin::python
