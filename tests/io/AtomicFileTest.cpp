/*
 * Checks that a file written through AtomicFile shows up under its target name only once commit
 * succeeds, and that an abandoned, refused or failed write leaves what was there. Each test works
 * in its own scratch folder and compares the folder's entries as well as the content, so a
 * leftover temporary file fails the test too.
 */
#include <kestrin/io/AtomicFile.h>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>
#include <stdexcept>

#include <kestrin/io/Errors.h>

#include "ScratchFolder.h"

namespace kestrin::io::test {
namespace {

using kestrin::test::readFile;
using kestrin::test::ScratchFolder;
using kestrin::test::writeFile;

using Names = std::vector<std::string>;

TEST(AtomicFile, CommitReplacesContentKeepsPermissionsAndLeavesNoTemporary) {
  ScratchFolder dir;
  const std::string target = dir.file("out.graphml");
  writeFile(target, "old content that is longer than the new one");
  // With the common umask of 022 a new file would get 0644, so 0640 shows whether the old
  // permissions were carried over.
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  {
    AtomicFile file(target);
    file.stream() << "new";
    EXPECT_EQ(readFile(target), "old content that is longer than the new one")
        << "visible before commit";
    file.commit();
  }
  EXPECT_EQ(readFile(target), "new");
  struct stat info;
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(dir.entries(), Names{"out.graphml"});
}

TEST(AtomicFile, CreatesNewFile) {
  ScratchFolder dir;
  {
    AtomicFile file(dir.file("new.txt"));
    file.stream() << std::string(300000, 'z');  // more than one buffer's worth
    file.commit();
    // A second commit is a misuse by the caller, reported as a logic_error, and the file already
    // committed must survive it.
    EXPECT_THROW(file.commit(), std::logic_error);
  }
  EXPECT_EQ(readFile(dir.file("new.txt")), std::string(300000, 'z'));
  EXPECT_EQ(dir.entries(), Names{"new.txt"});
}

TEST(AtomicFile, AbandonedWriteLeavesExistingFileUntouched) {
  ScratchFolder dir;
  const std::string target = dir.file("out.txt");
  writeFile(target, "keep me");
  try {
    AtomicFile file(target);
    file.stream() << "half-written";
    // Flushing pushes the text out of the stream's buffer, so the test covers more than text that
    // was never passed on.
    file.stream().flush();
    // Unwinding destroys the AtomicFile without a commit before the checks below run.
    throw std::runtime_error("the computation failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(readFile(target), "keep me");
  EXPECT_EQ(dir.entries(), Names{"out.txt"});
}

// A folder is never replaced: it is refused before anything is written, with the errno.
TEST(AtomicFile, FolderIsRefusedBeforeAnythingIsWritten) {
  ScratchFolder dir;
  const std::string target = dir.file("folder");
  std::filesystem::create_directory(target);
  writeFile(dir.file("folder/inside"), "x");
  // The second spelling, with a trailing slash, must be refused alike, and the error must carry
  // the path exactly as it was given.
  for (const std::string& path : {target, target + "/"}) {
    try {
      AtomicFile file(path);
      FAIL() << "writing over a folder was accepted: " << path;
    } catch (const IoError& error) {
      EXPECT_EQ(error.path(), path);
      EXPECT_EQ(error.errorNumber(), EISDIR);
      EXPECT_NE(std::string(error.what()).find(std::strerror(EISDIR)), std::string::npos)
          << error.what();
    }
  }
  EXPECT_EQ(dir.entries(), Names{"folder"});
  EXPECT_EQ(readFile(dir.file("folder/inside")), "x");
}

// The folder is not created on demand: the error carries ENOENT and the scratch folder stays
// empty.
TEST(AtomicFile, MissingFolderIsAnIoError) {
  ScratchFolder dir;
  try {
    AtomicFile file(dir.file("absent/out.txt"));
    FAIL() << "created a file in a missing folder";
  } catch (const IoError& error) {
    EXPECT_EQ(error.errorNumber(), ENOENT);
    EXPECT_NE(std::string(error.what()).find("No such file or directory"), std::string::npos)
        << error.what();
  }
  EXPECT_EQ(dir.entries(), Names{});
}

// A write that the system refuses half-way (here: the file size limit) must fail the commit
// and leave the old file as it was.
TEST(AtomicFile, WriteErrorFailsCommitAndKeepsOldFile) {
  ScratchFolder dir;
  const std::string target = dir.file("out.txt");
  writeFile(target, "old");

  struct rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process. While it is ignored, a write past the limit fails with
  // EFBIG instead.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered, as a process without privileges could not raise the hard one
  // again.
  small.rlim_cur = 100000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  int errorNumber = 0;
  try {
    AtomicFile file(target);
    // Ten times the limit, so the write cannot complete. If no IoError came, errorNumber would
    // stay 0 and fail the check below.
    file.stream() << std::string(1000000, 'y');
    file.commit();
  } catch (const IoError& error) {
    errorNumber = error.errorNumber();
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  // The limit applies to the whole process, so it is lifted first and the signal handler put back
  // after it, both before any check and before later tests write files.
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(errorNumber, EFBIG);
  EXPECT_EQ(readFile(target), "old");
  EXPECT_EQ(dir.entries(), Names{"out.txt"});
}

}  // namespace
}  // namespace kestrin::io::test
