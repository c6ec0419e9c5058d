#include "Progress.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include <kestrin/host/ProgressText.h>

#include "output/PlainText.h"

namespace kestrin {

bool Progress::wanted(bool quiet) {
  return !quiet && isatty(STDERR_FILENO) == 1;
}

std::uint64_t Progress::bytesReadByThisProcess() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return 0;
}

Progress::Progress(bool enabled, std::string label, std::function<Amount()> amount)
    : label_(std::move(label)), amount_(std::move(amount)) {
  // The thread uses the members, so it starts in the body, after they are all initialised.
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
  // The join comes first, so shown_ can be read here without the lock.
  if (shown_) std::fprintf(stderr, "\r\033[K");
}

bool Progress::progress(unsigned long step, unsigned long maxStep) {
  // The two stores are separate, so the ticker may pair a new step with an old maximum; line()
  // caps the share at 1 for that case.
  step_.store(step, std::memory_order_relaxed);
  maxStep_.store(maxStep, std::memory_order_relaxed);
  return true;
}

void Progress::setComment(const std::string& comment) {
  std::lock_guard<std::mutex> lock(mutex_);
  comment_ = comment;
}

void Progress::tick() {
  const auto start = std::chrono::steady_clock::now();
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopped_.wait_for(lock, std::chrono::seconds(1), [this] { return done_; })) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const Amount bytes = amount_ ? amount_() : Amount{};
    // The plugin's comment is text of its own: escaped, like any other, for the terminal.
    const std::string text = progressText(label_, seconds, step_.load(std::memory_order_relaxed),
                                          maxStep_.load(std::memory_order_relaxed),
                                          escapedText(comment_), bytes.done, bytes.total);
    std::fprintf(stderr, "\r\033[Kkestrin: %s", text.c_str());
    std::fflush(stderr);
    shown_ = true;
  }
}

}  // namespace kestrin
