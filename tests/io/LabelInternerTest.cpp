#include <kestrin/io/LabelInterner.h>

#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace kestrin::io {
namespace {

// Labels of every length around the 8 bytes a slot settles by itself, many of them alike
// (same bytes in another order, same prefix, same length), and enough to make the table grow.
std::vector<std::string> alikeLabels() {
  std::vector<std::string> labels{""};
  std::vector<std::string> previous{""};
  for (int length = 1; length <= 9; ++length) {
    std::vector<std::string> next;
    for (const std::string& stem : previous) {
      for (const char c : {'a', 'b', '1'}) next.push_back(stem + c);
    }
    labels.insert(labels.end(), next.begin(), next.end());
    previous = std::move(next);
  }
  for (const char* tail : {"", "x", "y", "xy", "yx", "xxxxxxxxx", "xxxxxxxxy"}) {
    labels.push_back("12345678" + std::string(tail));
    labels.push_back("a-long-shared-prefix-" + std::string(tail));
  }
  // Numbers, some of which are found by value: leading zeros and signs make other labels.
  std::vector<std::string> numbers{"00",   "01",        "+1",         "-1",
                                   "0000", "999999999", "1000000000", "4294967296"};
  for (int i = 0; i < 3000; ++i) numbers.push_back(std::to_string(i * 37));
  const std::set<std::string> seen(labels.begin(), labels.end());
  for (const std::string& number : numbers) {
    if (seen.count(number) == 0) labels.push_back(number);  // "111" is also a word of a, b and 1
  }
  return labels;
}

TEST(LabelInterner, GivesDistinctLabelsDistinctIndexesInOrderOfFirstAppearance) {
  const std::vector<std::string> labels = alikeLabels();
  // A repeat in the list would show up below as two labels sharing an index, the interner's
  // fault in appearance only.
  ASSERT_EQ(std::set<std::string>(labels.begin(), labels.end()).size(), labels.size())
      << "alikeLabels() repeats a label";
  std::vector<std::uint32_t> expected(labels.size());
  std::iota(expected.begin(), expected.end(), 0u);

  LabelInterner interner;
  std::vector<std::uint32_t> first;
  for (const std::string& label : labels) first.push_back(interner.intern(label));
  std::vector<std::uint32_t> again;
  for (const std::string& label : labels) again.push_back(interner.intern(label));

  EXPECT_EQ(first, expected);
  EXPECT_EQ(again, expected);
  EXPECT_EQ(interner.size(), labels.size());
  EXPECT_EQ(interner.release(), labels);
}

// A number first seen when it was beyond the direct table must not get a second index once
// the table has grown past it.
TEST(LabelInterner, NumberSeenBeforeTheDirectTableCoversItKeepsItsIndex) {
  LabelInterner interner;
  EXPECT_EQ(interner.intern("70000"), 0u);
  for (std::uint32_t i = 1; i <= 5000; ++i) {
    ASSERT_EQ(interner.intern(std::to_string(i)), i);
  }
  EXPECT_EQ(interner.intern("70000"), 0u);
  EXPECT_EQ(interner.internPair("70000", "5000"), std::make_pair(0u, 5000u));
  EXPECT_EQ(interner.internPair("new", "70000"), std::make_pair(5001u, 0u));
  EXPECT_EQ(interner.size(), 5002u);
}

TEST(LabelInterner, PairGivesTheSourceTheFirstNewIndex) {
  LabelInterner interner;
  EXPECT_EQ(interner.internPair("7", "3"), std::make_pair(0u, 1u));
  EXPECT_EQ(interner.internPair("b", "b"), std::make_pair(2u, 2u));
  EXPECT_EQ(interner.internPair("3", "x"), std::make_pair(1u, 3u));
  EXPECT_EQ(interner.internPair("y", "7"), std::make_pair(4u, 0u));
  EXPECT_EQ(interner.release(), (std::vector<std::string>{"7", "3", "b", "x", "y"}));
}

}  // namespace
}  // namespace kestrin::io
