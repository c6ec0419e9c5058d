#ifndef KESTRIN_TESTING_FAST_MINIMUM_CUT_WORKERS_H
#define KESTRIN_TESTING_FAST_MINIMUM_CUT_WORKERS_H

#include <condition_variable>
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace fastcut {

// A fixed team of threads for fork-join steps: run(job) calls job(w) once for every worker w in
// 0..size()-1 and returns when all calls have returned. Worker 0 is the calling thread, so a team
// of one starts no thread and run() is a plain call. The threads are started by the constructor
// and joined by the destructor: none outlives the object, so nothing of them outlives a plugin
// library that is unloaded afterwards. Not reentrant: one run() at a time, from the owner.
//
// If calls throw, run() rethrows the first exception once every call has returned.
class Workers {
 public:
  explicit Workers(unsigned count);
  ~Workers();
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  unsigned size() const { return count_; }
  void run(const std::function<void(unsigned worker)>& job);

  // [begin, end) of items 0..total-1 for worker w: contiguous, in worker order, sizes differing
  // by at most one.
  static std::pair<std::size_t, std::size_t> share(std::size_t total, unsigned w, unsigned count) {
    const std::size_t begin = total / count * w + std::min<std::size_t>(w, total % count);
    const std::size_t length = total / count + (w < total % count ? 1 : 0);
    return {begin, begin + length};
  }

 private:
  void loop(unsigned worker);
  void record(std::exception_ptr error);

  unsigned count_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  const std::function<void(unsigned)>* job_ = nullptr;
  std::uint64_t generation_ = 0;
  unsigned running_ = 0;
  bool stopping_ = false;
  std::exception_ptr error_;
};

}  // namespace fastcut

#endif
