// Small files that once made a reader take gigabytes, each read in a child process whose address
// space may grow by no more than a budget in proportion to the file: a reader that takes memory
// the file does not justify runs out there (std::bad_alloc) instead of taking the machine's.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <new>
#include <string>

#include "HostileFiles.h"
#include "IoTestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
#define KESTRIN_ADDRESS_SPACE_UNLIMITED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRIN_ADDRESS_SPACE_UNLIMITED 1
#endif
#endif

namespace kestrin::io::test {
namespace {

// What a reader may take beyond the file itself: a fixed part for buffers and tables, and what
// the README promises per byte of input, graph and all (the files are large enough for that part
// to rule), and one byte per byte more for the stream's own copy of the text.
constexpr std::size_t FIXED_BUDGET = std::size_t{8} << 20;
constexpr double PROMISED_PER_BYTE = 10;
// GML files with a new key on every edge or node, the worst cases, said so beside it: every key
// costs its own attribute (and its name's place in a hash table) for some 30 bytes of file.
constexpr double PROMISED_FOR_A_NUMERIC_KEY_PER_EDGE = 13;
constexpr double PROMISED_FOR_A_KEY_PER_NODE = 19;
constexpr std::size_t FILE_BYTES = std::size_t{8} << 20;

// How the child ended.
constexpr int READ = 0;
constexpr int REFUSED = 1;  // with the message expected
constexpr int OTHER_REFUSAL = 2;
constexpr int OUT_OF_MEMORY = 3;
constexpr int OTHER_FAILURE = 4;

std::size_t addressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Reads `text` in a child limited to what it uses now plus `budget` bytes of address space.
// `refusal`, when not empty, is part of the message the reader must refuse the file with. Unused
// where a sanitizer makes the test skip, and compiled all the same.
[[maybe_unused]] int readUnderLimit(GraphFormat format, const std::string& text,
                                    const std::string& refusal, std::size_t budget) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const rlim_t limit = addressSpaceInUse() + budget;
    const struct rlimit bound = {limit, limit};
    if (::setrlimit(RLIMIT_AS, &bound) != 0) ::_exit(OTHER_FAILURE);
    int status = OTHER_FAILURE;
    try {
      readText(format, text);
      status = READ;
    } catch (const ParseError& error) {
      const bool expected =
          !refusal.empty() && std::string(error.what()).find(refusal) != std::string::npos;
      status = expected ? REFUSED : OTHER_REFUSAL;
    } catch (const std::bad_alloc&) {
      status = OUT_OF_MEMORY;
    } catch (...) {
    }
    ::_exit(status);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct BoundCase {
  const char* name;
  GraphFormat format;
  std::function<std::string()> text;
  const char* refusal;  // nullptr: the file is read
  double perByte = PROMISED_PER_BYTE;
};

void PrintTo(const BoundCase& c, std::ostream* out) {
  *out << c.name;
}

class MemoryBound : public ::testing::TestWithParam<BoundCase> {};

TEST_P(MemoryBound, ReadsOrRefusesWithinABudgetInProportionToTheFile) {
#ifdef KESTRIN_ADDRESS_SPACE_UNLIMITED
  GTEST_SKIP() << "the sanitizer reserves more address space than any limit would leave";
#else
  const BoundCase& c = GetParam();
  const std::string text = c.text();
  const auto budget =
      FIXED_BUDGET + static_cast<std::size_t>((c.perByte + 1) * static_cast<double>(text.size()));
  const int exit = readUnderLimit(c.format, text, c.refusal != nullptr ? c.refusal : "", budget);
  const int expected = c.refusal != nullptr ? REFUSED : READ;
  EXPECT_EQ(exit, expected) << "exit " << exit << " (0 read, 1 refused as expected, 2 refused "
                            << "otherwise, 3 out of memory, 4 other failure) for " << text.size()
                            << " bytes within " << (budget >> 20) << " MB";
#endif
}

using namespace hostile;

std::string gmlTextKeyPerNode(std::size_t bytes) {
  std::string text = "graph [\n";
  for (std::size_t i = 1; text.size() < bytes; ++i)
    text += "node [ id " + std::to_string(i) + " k" + std::to_string(i) + " \"x\" ]\n";
  return text + "]\n";
}

const BoundCase CASES[] = {
    {"DimacsAnnouncingTwoTo27Nodes", GraphFormat::Dimacs, dimacsHugeNodeCount,
     "nodes without an edge are refused"},
    {"GraphmlTwentyThousandNumericKeys", GraphFormat::GraphML,
     [] { return graphmlManyKeys(20000, FILE_BYTES); }, nullptr},
    {"GraphmlOrdinary", GraphFormat::GraphML, [] { return graphmlOrdinary(FILE_BYTES); }, nullptr},
    {"GmlKeyPerEdge", GraphFormat::Gml, [] { return gmlKeyPerEdge(FILE_BYTES); }, nullptr,
     PROMISED_FOR_A_NUMERIC_KEY_PER_EDGE},
    {"GmlTextKeyPerEdge", GraphFormat::Gml, [] { return gmlTextKeyPerEdge(FILE_BYTES); }, nullptr},
    {"GmlTextKeyPerNode", GraphFormat::Gml, [] { return gmlTextKeyPerNode(FILE_BYTES); }, nullptr,
     PROMISED_FOR_A_KEY_PER_NODE},
    {"CsvTwentyTextColumns", GraphFormat::Csv, [] { return csvTextColumns(FILE_BYTES, 20); },
     nullptr},
    {"CsvManyTextColumns", GraphFormat::Csv, [] { return csvTextColumns(FILE_BYTES, 40); },
     nullptr},
    {"GmlOrdinary", GraphFormat::Gml, [] { return gmlPath(FILE_BYTES, 1); }, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Files, MemoryBound, ::testing::ValuesIn(CASES), nameOf<BoundCase>);

}  // namespace
}  // namespace kestrin::io::test
