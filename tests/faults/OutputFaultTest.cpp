// AtomicFile under failing system calls. This program is linked with --wrap for openat, write,
// fsync, close, linkat and renameat, so that the calls kestrin-io makes can be made to fail at a
// chosen point: a full disk, an I/O error on flush or close, a rename across devices. Each case
// runs twice: with the unnamed temporary file (O_TMPFILE) and with the named one that file
// systems without it get. Whatever fails, an existing file keeps its content and no temporary
// file is left behind; on SIGTERM neither.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include <kestrin/io/AtomicFile.h>
#include <kestrin/io/Errors.h>
#include <kestrin/io/GraphData.h>
#include <kestrin/io/GraphMLWriter.h>

#include "ScratchFolder.h"

namespace {

enum class Call { Write, Fsync, Close, Link, Rename };

struct Injection {
  bool active = false;
  Call call = Call::Write;
  int countdown = 0;  // calls that go through before the failing one
  int error = 0;
  bool shortWrites = false;  // writes that go through write half of what they are given
  bool hit = false;          // the failing call was made
};
Injection injection;
// When set, openat refuses O_TMPFILE as a file system without it does.
bool withoutUnnamedFiles = false;

// Answers -1 with errno set when this call is the one to fail. A link fails on every attempt
// once it fails: the loader tries two ways of making one, and a file system that refuses links
// refuses both.
bool failsNow(Call call) {
  if (!injection.active || injection.call != call) return false;
  if (injection.countdown-- > 0) return false;
  if (call != Call::Link) injection.active = false;
  injection.hit = true;
  return true;
}

}  // namespace

extern "C" {
int __real_openat(int folder, const char* path, int flags, ...);
ssize_t __real_write(int fd, const void* data, size_t count);
int __real_fsync(int fd);
int __real_close(int fd);
int __real_linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags);
int __real_renameat(int fromFolder, const char* from, int toFolder, const char* to);

int __wrap_openat(int folder, const char* path, int flags, ...) {
  if (withoutUnnamedFiles && (flags & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list arguments;
    va_start(arguments, flags);
    mode = static_cast<mode_t>(va_arg(arguments, unsigned));
    va_end(arguments);
  }
  return __real_openat(folder, path, flags, mode);
}
ssize_t __wrap_write(int fd, const void* data, size_t count) {
  if (failsNow(Call::Write)) {
    errno = injection.error;
    return -1;
  }
  if (injection.active && injection.shortWrites && count > 1) count /= 2;
  return __real_write(fd, data, count);
}
int __wrap_fsync(int fd) {
  if (failsNow(Call::Fsync)) {
    errno = injection.error;
    return -1;
  }
  return __real_fsync(fd);
}
int __wrap_close(int fd) {
  if (failsNow(Call::Close)) {
    __real_close(fd);  // a close that reports an error has still released the descriptor
    errno = injection.error;
    return -1;
  }
  return __real_close(fd);
}
int __wrap_linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
  if (failsNow(Call::Link)) {
    errno = injection.error;
    return -1;
  }
  return __real_linkat(fromFolder, from, toFolder, to, flags);
}
int __wrap_renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  if (failsNow(Call::Rename)) {
    errno = injection.error;
    return -1;
  }
  return __real_renameat(fromFolder, from, toFolder, to);
}
}

namespace {

namespace fs = std::filesystem;

// A graph whose GraphML is several of FdOutputBuffer's 64 KiB buffers long.
kestrin::io::GraphData largeGraph() {
  kestrin::io::GraphData graph;
  for (unsigned i = 0; i < 20000; ++i) graph.nodeLabels.push_back("node-" + std::to_string(i));
  kestrin::io::EdgeAttribute weight{"weight", {}};
  for (unsigned i = 0; i + 1 < 20000; ++i) {
    graph.edges.emplace_back(i, i + 1);
    graph.edgeLines.push_back(i + 1);
    weight.values.push_back(i * 0.25);
  }
  graph.edgeAttributes.push_back(weight);
  return graph;
}

struct Case {
  const char* name;
  Call call;
  int countdown;
  int error;
  bool shortWrites;
};

enum class Temporary { Unnamed, Named };
enum class OldFile { Present, Absent };

using Setting = std::tuple<Case, Temporary, OldFile>;

// Whether the failing call is made at all on that path: only an unnamed temporary is linked, and
// a new file that an unnamed temporary becomes is never renamed.
bool applies(const Setting& setting) {
  const auto& [c, temporary, old] = setting;
  if (c.call == Call::Link) return temporary == Temporary::Unnamed;
  if (c.call == Call::Rename) return temporary == Temporary::Named || old == OldFile::Present;
  return true;
}

std::string settingName(const Setting& setting) {
  const auto& [c, temporary, old] = setting;
  return std::string(c.name) + (temporary == Temporary::Named ? "Named" : "Unnamed") +
         (old == OldFile::Present ? "OverOldFile" : "NewFile");
}

// Settings show as their names in test listings.
void PrintTo(const Setting& setting, std::ostream* out) {
  *out << settingName(setting);
}

class FailedCommit : public ::testing::TestWithParam<Setting> {};

TEST_P(FailedCommit, LeavesTheOldFileAndNoTemporary) {
  const auto& [c, temporary, old] = GetParam();
  kestrin::test::ScratchFolder dir;
  const std::string target = dir.file("cut.graphml");
  if (old == OldFile::Present) {
    std::ofstream previous(target, std::ios::binary);
    previous << "the previous answer";
  }
  const kestrin::io::GraphData graph = largeGraph();

  int reported = 0;
  std::string message;
  withoutUnnamedFiles = temporary == Temporary::Named;
  try {
    kestrin::io::AtomicFile file(target);
    injection = Injection{true, c.call, c.countdown, c.error, c.shortWrites, false};
    kestrin::io::writeGraphML(file.stream(), graph);
    file.commit();
  } catch (const kestrin::io::IoError& failure) {
    reported = failure.errorNumber();
    message = failure.what();
  }
  withoutUnnamedFiles = false;
  const bool hit = injection.hit;
  injection = Injection{};

  EXPECT_TRUE(hit) << "the failing call was never made";
  EXPECT_EQ(reported, c.error) << message;
  EXPECT_NE(message.find(target), std::string::npos) << message;
  EXPECT_NE(message.find(std::strerror(c.error)), std::string::npos) << message;
  if (old == OldFile::Present) {
    EXPECT_EQ(kestrin::test::readFile(target), "the previous answer");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"cut.graphml"});
  } else {
    EXPECT_EQ(dir.entries(), std::vector<std::string>{});
  }
}

const Case CASES[] = {
    {"DiskFullOnFirstWrite", Call::Write, 0, ENOSPC, false},
    {"DiskFullAfterShortWrites", Call::Write, 5, ENOSPC, true},
    {"IoErrorOnWrite", Call::Write, 2, EIO, false},
    {"IoErrorOnFsync", Call::Fsync, 0, EIO, false},
    {"DiskFullOnClose", Call::Close, 0, ENOSPC, false},
    {"LinkRefused", Call::Link, 0, EACCES, false},
    {"QuotaExceededOnLink", Call::Link, 0, EDQUOT, false},
    {"RenameAcrossDevices", Call::Rename, 0, EXDEV, false},
    {"RenameRefused", Call::Rename, 0, EACCES, false},
};

// Every case with both kinds of temporary, over an old file and as a new one, where the
// failing call is made at all.
std::vector<Setting> settings() {
  std::vector<Setting> all;
  for (const Case& c : CASES)
    for (const Temporary temporary : {Temporary::Unnamed, Temporary::Named})
      for (const OldFile old : {OldFile::Present, OldFile::Absent})
        if (applies({c, temporary, old})) all.emplace_back(c, temporary, old);
  return all;
}

INSTANTIATE_TEST_SUITE_P(Injected, FailedCommit, ::testing::ValuesIn(settings()),
                         [](const ::testing::TestParamInfo<Setting>& info) {
                           return settingName(info.param);
                         });

// SIGTERM while the content is being written: a handler that calls removeTemporaries() and
// ends by the signal leaves the folder as it was. Run in a child, which the signal ends.
TEST(AtomicFileSignals, TerminationRemovesTheNamedTemporary) {
  for (const Temporary temporary : {Temporary::Named, Temporary::Unnamed}) {
    SCOPED_TRACE(temporary == Temporary::Named ? "named" : "unnamed");
    kestrin::test::ScratchFolder dir;
    const std::string target = dir.file("cut.graphml");
    {
      std::ofstream previous(target, std::ios::binary);
      previous << "the previous answer";
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      withoutUnnamedFiles = temporary == Temporary::Named;
      std::signal(SIGTERM, [](int signal) {
        kestrin::io::AtomicFile::removeTemporaries();
        std::signal(signal, SIG_DFL);
        std::raise(signal);
      });
      kestrin::io::AtomicFile file(target);
      file.stream() << std::string(1 << 20, 'x');
      file.stream().flush();
      std::raise(SIGTERM);
      ::_exit(0);  // not reached: the signal ends the child
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(kestrin::test::readFile(target), "the previous answer");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"cut.graphml"});
  }
}

// Short writes alone are no failure: the buffer writes the rest.
TEST(AtomicFileFaults, ShortWritesStillWriteEverything) {
  kestrin::test::ScratchFolder dir;
  const std::string target = dir.file("out.txt");
  const std::string content(200000, 'k');
  {
    kestrin::io::AtomicFile file(target);
    injection = Injection{true, Call::Fsync, 1000, EIO, true, false};
    file.stream() << content;
    file.commit();
  }
  injection = Injection{};
  EXPECT_EQ(kestrin::test::readFile(target), content);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.txt"});
}

// A folder that is not there, or a file where a folder should be, is refused at once with the
// path and the reason, and nothing is created anywhere.
TEST(AtomicFileFaults, MissingOrFileFolderIsAClearError) {
  kestrin::test::ScratchFolder dir;
  {
    std::ofstream plain(dir.file("plain"));
    plain << "x";
  }
  const struct {
    std::string path;
    int error;
  } cases[] = {{dir.file("absent/out.graphml"), ENOENT},
               {dir.file("absent/deeper/out.graphml"), ENOENT},
               {dir.file("plain/out.graphml"), ENOTDIR}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      kestrin::io::AtomicFile file(c.path);
      ADD_FAILURE() << "opened a file in a folder that cannot hold one";
    } catch (const kestrin::io::IoError& failure) {
      EXPECT_EQ(failure.errorNumber(), c.error);
      EXPECT_EQ(failure.path(), c.path);
      const std::string what = failure.what();
      EXPECT_NE(what.find(c.path), std::string::npos) << what;
      EXPECT_NE(what.find(std::strerror(c.error)), std::string::npos) << what;
    }
  }
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"plain"});
  EXPECT_EQ(kestrin::test::readFile(dir.file("plain")), "x");
}

}  // namespace
