#include "Progress.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace kestrin {

bool Progress::wanted(bool quiet) {
  return !quiet && isatty(STDERR_FILENO) == 1;
}

Progress::Progress(bool enabled, std::string label) : label_(std::move(label)) {
  if (enabled) ticker_ = std::thread([this] { tick(); });
}

Progress::~Progress() {
  if (!ticker_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  stopped_.notify_one();
  ticker_.join();
  if (shown_) std::fprintf(stderr, "\r\033[K");
}

void Progress::tick() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (int seconds = 1;; ++seconds) {
    if (stopped_.wait_for(lock, std::chrono::seconds(1), [this] { return done_; })) return;
    std::fprintf(stderr, "\rkestrin: %s... %d s", label_.c_str(), seconds);
    std::fflush(stderr);
    shown_ = true;
  }
}

}  // namespace kestrin
