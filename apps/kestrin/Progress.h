#ifndef KESTRIN_APP_PROGRESS_H
#define KESTRIN_APP_PROGRESS_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <kestrin/PluginProgress.h>

namespace kestrin {

// One line on stderr, rewritten every second while a step that has taken more than a second
// goes on, and cleared when it ends:
//   kestrin: reading g.txt: 45.1 of 167.0 MB (27%), about 8 s left
//   kestrin: running Minimum Cut: 120 of 999 (12%), best 34, about 1 min 20 s left
//   kestrin: writing cut.graphml: 12.5 MB, 3 s
// Only when enabled (stderr is a terminal and --quiet was not given); otherwise nothing at all,
// and no thread. The text is the host's (kestrin/host/ProgressText.h), the plugin's comment
// escaped for the terminal. A plugin's run reports through the PluginProgress side of this object: how far
// it got (step of maxStep) and a comment, such as the best weight so far; the time left is the
// time so far scaled by the share still to do. A step of kestrin's own reports through `done`,
// which is called on the ticker thread and must be safe there; `total` 0 means unknown.
class Progress : public ksn::PluginProgress {
 public:
  struct Amount {
    std::uint64_t done = 0;
    std::uint64_t total = 0;
  };

  Progress(bool enabled, std::string label, std::function<Amount()> amount = {});
  ~Progress() override;
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // Records how far a plugin got; answers true (kestrin has no way to ask a plugin to stop).
  bool progress(unsigned long step, unsigned long maxStep) override;
  void setComment(const std::string& comment) override;

  // Whether progress may be shown: stderr is a terminal and the user did not ask for quiet.
  static bool wanted(bool quiet);

  // Bytes this process has read so far, from /proc/self/io (0 when it cannot tell): a reader
  // that owns its file still shows how far it got.
  static std::uint64_t bytesReadByThisProcess();

 private:
  void tick();

  std::string label_;
  std::function<Amount()> amount_;
  std::atomic<unsigned long> step_{0};
  std::atomic<unsigned long> maxStep_{0};
  std::mutex mutex_;  // guards comment_ and done_
  std::string comment_;
  std::condition_variable stopped_;
  bool done_ = false;
  bool shown_ = false;
  std::thread ticker_;
};

}  // namespace kestrin

#endif
