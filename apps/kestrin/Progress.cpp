/*
 * Draws a status line for a running step from a background thread that the constructor starts and
 * the destructor stops. The working thread leaves its step counts in two atomics and its comment
 * under the mutex. The ticker wakes about once a second, adds byte counts from the optional
 * callback and prints the text that the static formatter builds from them.
 */
#include "Progress.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "output/PlainText.h"

namespace kestrin {
namespace {

// Rounds to whole seconds before choosing the unit, so 59.6 becomes "1 min 0 s" and not "60 s";
// 3725 becomes "1 h 2 min".
std::string duration(double seconds) {
  const long whole = std::lround(seconds);
  if (whole < 60) return std::to_string(whole) + " s";
  if (whole < 3600) return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
  return std::to_string(whole / 3600) + " h " + std::to_string(whole / 60 % 60) + " min";
}

std::string megabytes(std::uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / 1e6);
  return text;
}

// "about T left" once a share is done that says something: a guess from the first per cent is
// noise.
std::string timeLeft(double seconds, double share) {
  // Also keeps the division below away from a zero share. With 30 s spent at a share of 0.25, the
  // guess is 30 * 0.75 / 0.25 = 90 s.
  if (!(share >= 0.01) || share >= 1 || seconds < 1) return "";
  return ", about " + duration(seconds * (1 - share) / share) + " left";
}

}  // namespace

bool Progress::wanted(bool quiet) {
  return !quiet && isatty(STDERR_FILENO) == 1;
}

std::string Progress::line(const std::string& label, double seconds, unsigned long step,
                           unsigned long maxStep, const std::string& comment, Amount bytes) {
  std::string text = label + ": ";
  if (maxStep > 0) {
    const double share =
        static_cast<double>(std::min(step, maxStep)) / static_cast<double>(maxStep);
    text += std::to_string(step) + " of " + std::to_string(maxStep) + " (" +
            std::to_string(static_cast<int>(share * 100)) + "%)";
    if (!comment.empty()) text += ", " + escapedText(comment);
    return text + timeLeft(seconds, share);
  }
  if (bytes.total > 0) {
    const double share =
        static_cast<double>(std::min(bytes.done, bytes.total)) / static_cast<double>(bytes.total);
    text += megabytes(bytes.done) + " of " + megabytes(bytes.total) + " MB (" +
            std::to_string(static_cast<int>(share * 100)) + "%)";
    return text + timeLeft(seconds, share);
  }
  if (!comment.empty()) text += escapedText(comment) + ", ";
  if (bytes.done > 0) text += megabytes(bytes.done) + " MB, ";
  return text + duration(seconds);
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
  // The wait gives up the mutex while asleep and holds it again in the body, which makes reading
  // comment_ safe. The callback therefore runs under the lock and must not call setComment() on
  // this object.
  while (!stopped_.wait_for(lock, std::chrono::seconds(1), [this] { return done_; })) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const Amount bytes = amount_ ? amount_() : Amount{};
    const std::string text = line(label_, seconds, step_.load(std::memory_order_relaxed),
                                  maxStep_.load(std::memory_order_relaxed), comment_, bytes);
    std::fprintf(stderr, "\r\033[Kkestrin: %s", text.c_str());
    std::fflush(stderr);
    shown_ = true;
  }
}

}  // namespace kestrin
