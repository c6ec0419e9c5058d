#include <gtest/gtest.h>

#include "AllocationControl.h"
#include "IoTestSupport.h"

namespace kestrin::io::test {
namespace {

struct HugeCase {
  const char* name;
  GraphFormat format;
  std::string text;
  std::uint64_t line;
  const char* message;
};

void PrintTo(const HugeCase& c, std::ostream* out) {
  *out << c.name;
}

class HugeCounts : public ::testing::TestWithParam<HugeCase> {};

// A header may claim billions of nodes or edges; the reader must find out that the file does
// not hold them before it spends memory on them.
TEST_P(HugeCounts, AreRefusedWithoutAllocatingForThem) {
  constexpr std::size_t LIMIT = std::size_t{16} << 20;
  kestrin::test::allocations::resetLargest();
  const ParseError error = parseErrorOf([&] { readText(GetParam().format, GetParam().text); });
  EXPECT_LT(kestrin::test::allocations::largest(), LIMIT);
  EXPECT_EQ(error.line(), GetParam().line) << error.what();
  EXPECT_NE(error.message().find(GetParam().message), std::string::npos) << error.what();
}

const HugeCase CASES[] = {
    {"MetisEdges", GraphFormat::Metis, "1 4294967295\n\n", 3, "announces 4294967295 edges"},
    {"MetisNodes", GraphFormat::Metis, "100000000 4294967295\n\n", 3, "100000000 nodes but only 1"},
    {"MetisFarNeighbour", GraphFormat::Metis, "100000000 10\n99999999\n", 3,
     "100000000 nodes but only 1"},
    {"DimacsEdges", GraphFormat::Dimacs, "p cut 100000000 4294967295\na 1 2 1\n", 3,
     "announces 4294967295 edges but 1 follow"},
};

INSTANTIATE_TEST_SUITE_P(Headers, HugeCounts, ::testing::ValuesIn(CASES), nameOf<HugeCase>);

}  // namespace
}  // namespace kestrin::io::test
