/*
 * Jobs pass from run() to the sleeping loop() threads through fields guarded by one mutex. run()
 * publishes the job under a new generation, does share 0 itself, then waits for running_ to reach
 * zero. An exception from a share is held in error_ until then.
 */
#include "Workers.h"

namespace fastcut {

Workers::Workers(unsigned count) : count_(count == 0 ? 1 : count) {
  threads_.reserve(count_ - 1);
  try {
    for (unsigned w = 1; w < count_; ++w) threads_.emplace_back([this, w] { loop(w); });
  } catch (...) {
    // A thread that cannot be started leaves a smaller team rather than a failed run.
    count_ = static_cast<unsigned>(threads_.size()) + 1;
  }
}

Workers::~Workers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void Workers::record(std::exception_ptr error) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!error_) error_ = error;
}

void Workers::run(const std::function<void(unsigned)>& job) {
  if (count_ > 1) {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = &job;
    running_ = count_ - 1;
    // Each thread compares this with the last number it saw, so a late starter still finds the job
    // and none runs it twice.
    ++generation_;
  }
  wake_.notify_all();
  try {
    job(0);
  } catch (...) {
    // Held back, since unwinding now could destroy a job other threads are still calling.
    record(std::current_exception());
  }
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return running_ == 0; });
  job_ = nullptr;
  if (error_) {
    std::exception_ptr error = error_;
    error_ = nullptr;
    std::rethrow_exception(error);
  }
}

void Workers::loop(unsigned worker) {
  std::uint64_t seen = 0;
  for (;;) {
    const std::function<void(unsigned)>* job = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      job = job_;
    }
    try {
      (*job)(worker);
    } catch (...) {
      record(std::current_exception());
    }
    // Reached after a throw too; otherwise run() would wait forever.
    std::lock_guard<std::mutex> lock(mutex_);
    if (--running_ == 0) done_.notify_one();
  }
}

}  // namespace fastcut
