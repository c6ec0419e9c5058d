#ifndef KESTRIN_APP_PROGRESS_H
#define KESTRIN_APP_PROGRESS_H

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace kestrin {

// Shows "kestrin: LABEL... N s" on stderr, refreshed every second, while a step that has taken
// more than a second goes on. Only when enabled (stderr is a terminal and --quiet was not given);
// otherwise it does nothing at all. The line is cleared when the step ends.
class Progress {
 public:
  Progress(bool enabled, std::string label);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // Whether progress may be shown: stderr is a terminal and the user did not ask for quiet.
  static bool wanted(bool quiet);

 private:
  void tick();

  std::string label_;
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool done_ = false;
  bool shown_ = false;
  std::thread ticker_;
};

}  // namespace kestrin

#endif
