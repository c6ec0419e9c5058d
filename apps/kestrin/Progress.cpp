#include "Progress.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace kestrin {

bool Progress::wanted(bool quiet) {
  return !quiet && isatty(STDERR_FILENO) == 1;
}

Progress::Progress(bool enabled, std::string label) : label(std::move(label)) {
  if (enabled) ticker = std::thread([this] { tick(); });
}

Progress::~Progress() {
  if (!ticker.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
  }
  stopped.notify_one();
  ticker.join();
  if (shown) std::fprintf(stderr, "\r\033[K");
}

void Progress::tick() {
  std::unique_lock<std::mutex> lock(mutex);
  for (int seconds = 1;; ++seconds) {
    if (stopped.wait_for(lock, std::chrono::seconds(1), [this] { return done; })) return;
    std::fprintf(stderr, "\rkestrin: %s... %d s", label.c_str(), seconds);
    std::fflush(stderr);
    shown = true;
  }
}

}  // namespace kestrin
