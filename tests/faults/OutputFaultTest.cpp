// AtomicFile under failing system calls. This program is linked with --wrap for open, write,
// fsync, close and rename, so that the calls kestrin-io makes can be made to fail at a chosen
// point: a full disk, an I/O error on flush or close, a rename across devices. Whatever fails, an
// existing file keeps its content and no temporary file is left behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <kestrin/io/AtomicFile.h>
#include <kestrin/io/Errors.h>
#include <kestrin/io/GraphData.h>
#include <kestrin/io/GraphMLWriter.h>

#include "ScratchFolder.h"

namespace {

enum class Call { Write, Fsync, Close, Rename };

struct Injection {
  bool active = false;
  Call call = Call::Write;
  int countdown = 0;  // calls that go through before the failing one
  int error = 0;
  bool shortWrites = false;  // writes that go through write half of what they are given
};
Injection injection;

// Answers -1 with errno set when this call is the one to fail.
bool failsNow(Call call) {
  if (!injection.active || injection.call != call) return false;
  if (injection.countdown-- > 0) return false;
  injection.active = false;
  return true;
}

}  // namespace

extern "C" {
ssize_t __real_write(int fd, const void* data, size_t count);
int __real_fsync(int fd);
int __real_close(int fd);
int __real_rename(const char* from, const char* to);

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
int __wrap_rename(const char* from, const char* to) {
  if (failsNow(Call::Rename)) {
    errno = injection.error;
    return -1;
  }
  return __real_rename(from, to);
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

// Cases show as their names in test listings.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class FailedCommit : public ::testing::TestWithParam<Case> {};

TEST_P(FailedCommit, LeavesTheOldFileAndNoTemporary) {
  const Case& c = GetParam();
  kestrin::test::ScratchFolder dir;
  const std::string target = dir.file("cut.graphml");
  {
    std::ofstream old(target, std::ios::binary);
    old << "the previous answer";
  }
  const kestrin::io::GraphData graph = largeGraph();

  int reported = 0;
  std::string message;
  try {
    kestrin::io::AtomicFile file(target);
    injection = Injection{true, c.call, c.countdown, c.error, c.shortWrites};
    kestrin::io::writeGraphML(file.stream(), graph);
    file.commit();
  } catch (const kestrin::io::IoError& failure) {
    reported = failure.errorNumber();
    message = failure.what();
  }
  const bool stillArmed = injection.active;
  injection = Injection{};

  EXPECT_FALSE(stillArmed) << "the failing call was never made";
  EXPECT_EQ(reported, c.error) << message;
  EXPECT_NE(message.find(target), std::string::npos) << message;
  EXPECT_NE(message.find(std::strerror(c.error)), std::string::npos) << message;
  EXPECT_EQ(kestrin::test::readFile(target), "the previous answer");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"cut.graphml"});
}

INSTANTIATE_TEST_SUITE_P(
    Injected, FailedCommit,
    ::testing::Values(Case{"DiskFullOnFirstWrite", Call::Write, 0, ENOSPC, false},
                      Case{"DiskFullAfterShortWrites", Call::Write, 5, ENOSPC, true},
                      Case{"IoErrorOnWrite", Call::Write, 2, EIO, false},
                      Case{"IoErrorOnFsync", Call::Fsync, 0, EIO, false},
                      Case{"DiskFullOnClose", Call::Close, 0, ENOSPC, false},
                      Case{"RenameAcrossDevices", Call::Rename, 0, EXDEV, false},
                      Case{"RenameRefused", Call::Rename, 0, EACCES, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Short writes alone are no failure: the buffer writes the rest.
TEST(AtomicFileFaults, ShortWritesStillWriteEverything) {
  kestrin::test::ScratchFolder dir;
  const std::string target = dir.file("out.txt");
  const std::string content(200000, 'k');
  {
    kestrin::io::AtomicFile file(target);
    injection = Injection{true, Call::Fsync, 1000, EIO, true};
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
