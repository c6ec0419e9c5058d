/*
 * Starts a child program with its standard streams on pipes, or standard error on a
 * pseudo-terminal, and returns how it ended and what it wrote. The parent builds argument and
 * environment arrays, spawns, closes the child's ends, then runs one poll loop that feeds input
 * and drains both outputs together, so neither side can block the other on a full pipe. The same
 * loop times the requested signal and the hang guard. Only after the loop is the child waited for
 * and its status decoded. Setup errors return early as an outcome with exit code 127.
 */
#include "Subprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>

extern char** environ;

namespace kestrin::test {
namespace {

// Owns one descriptor and closes it on destruction, so the early returns below leak nothing; -1
// means none. Copying is deleted because two owners would close the same number twice.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  void take(int fd) {
    reset();
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Fd read, write;
  bool open() {
    int ends[2];
    // Close-on-exec keeps these ends out of the child except where dup2 copies them. A child that
    // inherited the write end of its own standard input would never see end of file.
    if (::pipe2(ends, O_CLOEXEC) != 0) return false;
    read.take(ends[0]);
    write.take(ends[1]);
    return true;
  }
};

std::vector<std::string> environmentFor(const Launch& launch) {
  std::vector<std::string> result;
  // Matches whole names up to '='. Parent entries that are unset or overridden are dropped first,
  // so with A=1 in the parent, A in both `unset` and `environment` (A=2) ends as A=2, once.
  const auto replaced = [&](const std::string& entry) {
    const std::string key = entry.substr(0, entry.find('='));
    for (const std::string& name : launch.unset)
      if (name == key) return true;
    for (const auto& [name, value] : launch.environment)
      if (name == key) return true;
    return false;
  };
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!replaced(*entry)) result.emplace_back(*entry);
  }
  for (const auto& [name, value] : launch.environment) result.push_back(name + "=" + value);
  return result;
}

// The pointers lead into `strings`, which must outlive the spawn call and stay unchanged. The
// final null ends the list, as argv and envp require.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> list;
  for (std::string& s : strings) list.push_back(s.data());
  list.push_back(nullptr);
  return list;
}

Outcome failure(const std::string& what, int error) {
  Outcome outcome;
  outcome.exitCode = 127;
  outcome.standardError = what + ": " + std::strerror(error);
  return outcome;
}

}  // namespace

Outcome runProgram(const Launch& launch) {
  // A child that stops reading its input must not kill the test with SIGPIPE; the child itself
  // gets the default action back below.
  static const bool ignoring = (::signal(SIGPIPE, SIG_IGN), true);
  (void)ignoring;

  Pipe in, out, err;
  if (!in.open() || !out.open()) return failure("pipe", errno);
  if (launch.standardErrorTerminal) {
    int terminal = -1;
    int child = -1;
    if (::openpty(&terminal, &child, nullptr, nullptr, nullptr) != 0)
      return failure("openpty", errno);
    ::fcntl(terminal, F_SETFD, FD_CLOEXEC);
    ::fcntl(child, F_SETFD, FD_CLOEXEC);
    // The terminal pair takes the place of the pipe's two ends, so the code below treats both
    // kinds alike.
    err.read.take(terminal);
    err.write.take(child);
  } else if (!err.open()) {
    return failure("pipe", errno);
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in.read.get(), STDIN_FILENO);
  if (launch.standardOutputFile.empty()) {
    posix_spawn_file_actions_adddup2(&actions, out.write.get(), STDOUT_FILENO);
  } else {
    // File actions run in the order added. This open comes before the change of folder, so a
    // relative path is resolved against the parent's working directory, not `launch.folder`.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, launch.standardOutputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  posix_spawn_file_actions_adddup2(&actions, err.write.get(), STDERR_FILENO);
  if (!launch.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, launch.folder.c_str());

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // An ignored signal stays ignored across exec, so SIGPIPE has to be reset explicitly for the
  // child.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  std::vector<std::string> argumentStrings{launch.program};
  argumentStrings.insert(argumentStrings.end(), launch.arguments.begin(), launch.arguments.end());
  std::vector<std::string> environmentStrings = environmentFor(launch);
  std::vector<char*> argv = pointers(argumentStrings);
  std::vector<char*> envp = pointers(environmentStrings);

  pid_t pid = 0;
  // posix_spawnp returns the error number instead of setting errno, so that result is what goes to
  // failure().
  const int spawned =
      ::posix_spawnp(&pid, launch.program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) return failure("posix_spawn " + launch.program, spawned);

  // While the parent held a write end, reading that pipe would never reach end of file and the
  // loop below would run until the hang guard.
  in.read.reset();
  out.write.reset();
  err.write.reset();
  if (!launch.standardOutputFile.empty()) out.read.reset();
  ::fcntl(in.write.get(), F_SETFL, O_NONBLOCK);
  // With nothing to send, the child reads end of file at once.
  if (launch.standardInput.empty()) in.write.reset();

  Outcome outcome;
  std::size_t written = 0;
  const auto started = std::chrono::steady_clock::now();
  const auto deadline = started + std::chrono::seconds(launch.killAfterSeconds);
  const auto signalAt = started + std::chrono::milliseconds(launch.signalAfterMilliseconds);
  // No signal requested counts as already sent, which leaves only the deadline to wait for.
  bool signalled = launch.signal == 0;
  while (in.write.get() >= 0 || out.read.get() >= 0 || err.read.get() >= 0) {
    pollfd watched[3];
    nfds_t count = 0;
    if (in.write.get() >= 0) watched[count++] = {in.write.get(), POLLOUT, 0};
    if (out.read.get() >= 0) watched[count++] = {out.read.get(), POLLIN, 0};
    if (err.read.get() >= 0) watched[count++] = {err.read.get(), POLLIN, 0};
    const auto now = std::chrono::steady_clock::now();
    if (!signalled && now >= signalAt) {
      ::kill(pid, launch.signal);
      signalled = true;
    }
    // Sleeps no longer than the next event: with a signal at 700 ms and a 120 s guard, the first
    // wait is at most 700 ms, later ones run to the deadline.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        (signalled ? deadline : std::min(deadline, signalAt)) - now);
    if (now >= deadline) {
      ::kill(pid, SIGKILL);
      outcome.killed = true;
      break;
    }
    const int ready = ::poll(watched, count, static_cast<int>(std::max<long>(left.count(), 0)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    for (nfds_t i = 0; i < count; ++i) {
      // Hang-up and error are reported even though only POLLIN or POLLOUT was asked for. Any event
      // leads to a read or write, whose result then closes the end.
      if (watched[i].revents == 0) continue;
      if (watched[i].fd == in.write.get()) {
        // The pipe is non-blocking, so a large input goes out in parts; `written` marks where the
        // next part starts.
        const ssize_t n = ::write(in.write.get(), launch.standardInput.data() + written,
                                  launch.standardInput.size() - written);
        if (n > 0) written += static_cast<std::size_t>(n);
        if (n < 0 && errno != EAGAIN && errno != EINTR) in.write.reset();  // e.g. EPIPE
        if (written == launch.standardInput.size()) in.write.reset();
        continue;
      }
      char buffer[65536];
      const ssize_t n = ::read(watched[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (watched[i].fd == out.read.get() ? outcome.standardOutput : outcome.standardError)
            .append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        // A terminal's reading side answers EIO once the child has closed its side.
        (watched[i].fd == out.read.get() ? out.read : err.read).reset();
      }
    }
  }

  int status = 0;
  // Reaps the child, also after the hang guard's kill. Then exitCode stays -1 and signal is
  // SIGKILL, while output read so far is kept.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  return outcome;
}

// Splits on whitespace alone; quotes do not group words. Unset and blank variables both give an
// empty list.
std::vector<std::string> wrapperFromEnvironment(const char* variable) {
  std::vector<std::string> words;
  const char* value = std::getenv(variable);
  if (value == nullptr) return words;
  std::istringstream split(value);
  for (std::string word; split >> word;) words.push_back(word);
  return words;
}

}  // namespace kestrin::test
