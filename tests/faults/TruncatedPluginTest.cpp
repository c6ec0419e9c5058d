// Plugin libraries cut short, as an interrupted copy or download leaves them. The platform loader
// maps a library's segments straight from the file, and a segment that reaches past the end of
// the file raised SIGBUS inside dlopen: every command that looked into such a folder died. The
// loader must refuse each such file with its name and go on with the others.
#include <gtest/gtest.h>

#include <elf.h>
#include <link.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <kestrin/PluginLister.h>

#include "ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using ksn::PluginLister;

const std::string PLUGIN_FILE = KESTRIN_PLUGIN_FILE;
const std::string PLUGIN_NAME = "Minimum Cut";

using kestrin::test::readFile;

void writeFile(const fs::path& path, const std::string& content) {
  kestrin::test::writeFile(path.string(), content);
}

// How many bytes of the file the loader maps, read from the program headers of the library as the
// platform loader itself loaded it: independent of the file check under test.
// Loaded through the registry, so that its plugin is registered and forgotten as usual.
std::uint64_t mappedLength(const std::string& path) {
  if (PluginLister::loadPluginLibrary(path).plugins.empty()) return 0;
  struct Search {
    std::string path;
    std::uint64_t end = 0;
  } search{fs::canonical(path).string()};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        std::error_code failure;
        if (info->dlpi_name == nullptr || *info->dlpi_name == '\0' ||
            fs::canonical(info->dlpi_name, failure).string() != s->path)
          return 0;
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& segment = info->dlpi_phdr[i];
          if (segment.p_type == PT_LOAD)
            s->end = std::max<std::uint64_t>(s->end, segment.p_offset + segment.p_filesz);
        }
        return 1;
      },
      &search);
  PluginLister::unloadPluginLibraries();
  return search.end;
}

class TruncatedPlugin : public ::testing::Test {
 protected:
  void SetUp() override { PluginLister::unloadPluginLibraries(); }
  void TearDown() override { PluginLister::unloadPluginLibraries(); }
  kestrin::test::ScratchFolder scratch;
  const fs::path& folder = scratch.path();
};

TEST_F(TruncatedPlugin, EveryLengthShortOfTheMappedPartIsRefusedAndTheRestLoads) {
  const std::string whole = readFile(PLUGIN_FILE);
  const std::uint64_t mapped = mappedLength(PLUGIN_FILE);
  ASSERT_GT(mapped, 4096u) << "the plugin's program headers were not found";
  ASSERT_LE(mapped, whole.size());

  // Every length inside the ELF and program headers, then a stride through the segments, and the
  // lengths on either side of the end of the mapped part and of the file.
  std::set<std::uint64_t> lengths;
  for (std::uint64_t length = 0; length <= 1024; ++length) lengths.insert(length);
  for (std::uint64_t length = 1024; length < mapped + 8192; length += 97) lengths.insert(length);
  for (const std::uint64_t near : {mapped, std::uint64_t{whole.size()}})
    for (std::uint64_t length = near - 2; length <= near + 2; ++length) lengths.insert(length);

  for (const std::uint64_t length : lengths) {
    if (length > whole.size()) continue;
    SCOPED_TRACE("truncated to " + std::to_string(length) + " of " + std::to_string(whole.size()) +
                 " bytes; " + std::to_string(mapped) + " are mapped");
    // A new name for each: a file that was loaded keeps its name, so no later file can take its
    // place in the platform loader's list of loaded objects.
    const fs::path file = folder / ("lib" + std::to_string(length) + ".so");
    writeFile(file, whole.substr(0, length));

    const ksn::PluginLoadReport report = PluginLister::loadPluginLibrary(file.string());
    if (length < mapped) {
      EXPECT_TRUE(report.plugins.empty());
      ASSERT_EQ(report.problems.size(), 1u);
      EXPECT_EQ(report.problems[0].file, file.string());
      EXPECT_FALSE(report.problems[0].reason.empty());
      fs::remove(file);
    } else {
      EXPECT_EQ(report.plugins, std::vector<std::string>{PLUGIN_NAME});
      EXPECT_TRUE(report.problems.empty()) << report.problems[0].reason;
    }
    PluginLister::unloadPluginLibraries();
  }
}

// In a folder, the truncated file is one problem among the files and the whole plugin still loads.
TEST_F(TruncatedPlugin, FolderLoadReportsTheTruncatedFileAndLoadsTheWholeOne) {
  const std::string whole = readFile(PLUGIN_FILE);
  writeFile(folder / "a-truncated.so", whole.substr(0, 5000));
  writeFile(folder / "b-whole.so", whole);
  const ksn::PluginLoadReport report = PluginLister::loadPluginsFromDirectory(folder.string());
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_EQ(report.problems[0].file, (folder / "a-truncated.so").string());
  EXPECT_NE(report.problems[0].reason.find("truncated"), std::string::npos)
      << report.problems[0].reason;
  EXPECT_EQ(report.plugins, std::vector<std::string>{PLUGIN_NAME});
  EXPECT_EQ(report.libraries, std::vector<std::string>{(folder / "b-whole.so").string()});
}

// Damaged headers that keep the file's length: the loader must not trust any offset in them.
TEST_F(TruncatedPlugin, ProgramHeadersPointingOutsideTheFileAreRefused) {
  const std::string whole = readFile(PLUGIN_FILE);
  ElfW(Ehdr) header;
  ASSERT_GE(whole.size(), sizeof header);
  std::memcpy(&header, whole.data(), sizeof header);

  struct Damage {
    const char* name;
    void (*apply)(std::string& bytes, const ElfW(Ehdr) & header);
  };
  const Damage damages[] = {
      {"table offset past the end",
       [](std::string& bytes, const ElfW(Ehdr)&) {
         const ElfW(Off) offset = bytes.size() + 1;
         std::memcpy(&bytes[offsetof(ElfW(Ehdr), e_phoff)], &offset, sizeof offset);
       }},
      {"segment offset past the end",
       [](std::string& bytes, const ElfW(Ehdr) & h) {
         for (std::size_t i = 0; i < h.e_phnum; ++i) {
           ElfW(Phdr) segment;
           const std::size_t at = h.e_phoff + i * sizeof segment;
           std::memcpy(&segment, &bytes[at], sizeof segment);
           if (segment.p_type != PT_LOAD) continue;
           segment.p_offset = bytes.size() & ~ElfW(Off){0xfff};
           segment.p_filesz = 0x10000;
           std::memcpy(&bytes[at], &segment, sizeof segment);
           return;
         }
       }},
      {"segment size that wraps around",
       [](std::string& bytes, const ElfW(Ehdr) & h) {
         ElfW(Phdr) segment;
         std::memcpy(&segment, &bytes[h.e_phoff], sizeof segment);
         segment.p_filesz = ~ElfW(Xword){0};
         segment.p_memsz = ~ElfW(Xword){0};
         std::memcpy(&bytes[h.e_phoff], &segment, sizeof segment);
       }},
  };
  int number = 0;
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    std::string bytes = whole;
    damage.apply(bytes, header);
    const fs::path file = folder / ("lib" + std::to_string(++number) + ".so");
    writeFile(file, bytes);
    const ksn::PluginLoadReport report = PluginLister::loadPluginLibrary(file.string());
    EXPECT_TRUE(report.plugins.empty());
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].reason.find("corrupt"), std::string::npos)
        << report.problems[0].reason;
  }
}

}  // namespace
