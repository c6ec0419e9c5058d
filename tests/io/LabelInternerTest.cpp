#include "io/LabelInterner.h"

#include <gtest/gtest.h>

#include <numeric>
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
  return labels;
}

TEST(LabelInterner, GivesDistinctLabelsDistinctIndexesInOrderOfFirstAppearance) {
  const std::vector<std::string> labels = alikeLabels();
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

}  // namespace
}  // namespace kestrin::io
