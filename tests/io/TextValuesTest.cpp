// The text values of a kept attribute: what the readers add, in their order, comes back by
// element in element order, the last value of an element winning.
#include <kestrin/io/TextValues.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kestrin::io::test {
namespace {

using Held = std::vector<std::pair<std::size_t, std::string>>;

struct AddCase {
  const char* name;
  Held added;  // in the order added
  Held held;   // after finish()
};

void PrintTo(const AddCase& c, std::ostream* out) {
  *out << c.name;
}

const AddCase CASES[] = {
    {"Nothing", {}, {}},
    {"EveryElement", {{0, "a"}, {1, ""}, {2, "c"}}, {{0, "a"}, {1, ""}, {2, "c"}}},
    {"SomeElements", {{1, "b"}, {4, "e"}}, {{1, "b"}, {4, "e"}}},
    // Contiguous at first, then a gap: the first values keep their elements.
    {"GapAfterTheFirst", {{0, "a"}, {1, "b"}, {5, "f"}}, {{0, "a"}, {1, "b"}, {5, "f"}}},
    {"LastElementAgain", {{0, "a"}, {1, "b"}, {1, "second"}}, {{0, "a"}, {1, "second"}}},
    {"LastElementAgainAfterAGap", {{3, "x"}, {3, "yy"}}, {{3, "yy"}}},
    // GraphML nodes: data in definition order, nodes numbered as first named.
    {"OutOfOrder", {{2, "c"}, {0, "a"}, {1, "b"}}, {{0, "a"}, {1, "b"}, {2, "c"}}},
    {"OutOfOrderRepeated",
     {{2, "c"}, {0, "a"}, {2, "later"}, {0, "a2"}},
     {{0, "a2"}, {2, "later"}}},
};

class TextValuesAdded : public ::testing::TestWithParam<AddCase> {};

TEST_P(TextValuesAdded, ComeBackByElement) {
  const AddCase& c = GetParam();
  TextValues values;
  for (const auto& [index, text] : c.added) values.add(index, text);
  values.finish();
  Held held;
  for (std::size_t i = 0; i < values.size(); ++i)
    held.emplace_back(values.indexAt(i), std::string(values.textAt(i)));
  EXPECT_EQ(held, c.held);
  EXPECT_EQ(values.extent(), c.held.empty() ? 0 : c.held.back().first + 1);
}

INSTANTIATE_TEST_SUITE_P(Orders, TextValuesAdded, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<AddCase>& info) {
                           return std::string(info.param.name);
                         });

// A column that every row fills costs its text and one offset a value, no index.
TEST(TextValuesMemory, AContiguousColumnHoldsNoIndexes) {
  TextValues dense;
  TextValues sparse;
  for (std::size_t i = 0; i < 10000; ++i) {
    dense.add(i, "x");
    sparse.add(2 * i, "x");
  }
  dense.shrink_to_fit();
  sparse.shrink_to_fit();
  EXPECT_LE(dense.bytesHeld(), 10000 * (sizeof(std::size_t) + 1) + 64);
  EXPECT_GE(sparse.bytesHeld(), 10000 * (2 * sizeof(std::size_t) + 1));
}

}  // namespace
}  // namespace kestrin::io::test
