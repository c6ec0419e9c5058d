#include <kestrin/io/LabelInterner.h>

#include <gtest/gtest.h>

#include <cstdint>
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

// Labels whose hashes under the key of LabelInterner(seed) agree in their low `bits` bits, so
// that they all start probing at the same slot of any table of up to 2^bits slots: what a file
// would hold if its author knew the key.
std::vector<std::string> collidingLabels(std::uint64_t seed, std::size_t count, int bits) {
  const LabelInterner attacked(seed);
  const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
  std::vector<std::string> labels;
  for (std::uint64_t i = 0; labels.size() < count; ++i) {
    std::string label = "n" + std::to_string(i);
    if ((attacked.keyOf(label).hash & mask) == 0) labels.push_back(std::move(label));
  }
  return labels;
}

// Slots looked at to intern every label and then to find each one again.
std::uint64_t probesFor(LabelInterner& interner, const std::vector<std::string>& labels) {
  for (const std::string& label : labels) interner.intern(label);
  for (const std::string& label : labels) interner.intern(label);
  return interner.probes();
}

// The key is what keeps a crafted file from making the table quadratic: labels made to collide
// under one key must cost under another what any labels cost. Linear probing at a load of at
// most 1/2 looks at about 1.5 slots per hit and 2.5 per miss.
TEST(LabelInterner, LabelsCraftedToCollideUnderOneKeyDoNotCollideUnderAnother) {
  constexpr std::uint64_t SEED = 20240601;
  const std::vector<std::string> labels = collidingLabels(SEED, 2000, 12);
  const std::uint64_t lookups = 2 * labels.size();

  LabelInterner attacked(SEED);
  EXPECT_GT(probesFor(attacked, labels), labels.size() * labels.size() / 2)
      << "the crafted labels do not collide under the key they were made for";

  LabelInterner otherSeed(SEED + 1);
  EXPECT_LE(probesFor(otherSeed, labels), 4 * lookups);
  LabelInterner randomKey;
  EXPECT_LE(probesFor(randomKey, labels), 4 * lookups);
  EXPECT_EQ(randomKey.release(), labels);
}

// Each interner draws its own key, so that a key learnt from one run tells nothing of the next.
TEST(LabelInterner, DrawsADifferentKeyEachTime) {
  const LabelInterner first;
  const LabelInterner second;
  EXPECT_NE(first.keyOf("label").hash, second.keyOf("label").hash);
  EXPECT_EQ(LabelInterner(7).keyOf("label").hash, LabelInterner(7).keyOf("label").hash);
}

// Plain numbers are found by value and never enter the hash table while the direct table can
// hold them, so a file of 0..n ids costs no hashing at all.
TEST(LabelInterner, PlainNumbersWithinTheDirectTableUseNoHashSlot) {
  LabelInterner interner;
  for (std::uint32_t i = 0; i < 50000; ++i) ASSERT_EQ(interner.intern(std::to_string(i)), i);
  for (std::uint32_t i = 0; i < 50000; ++i) ASSERT_EQ(interner.intern(std::to_string(i)), i);
  EXPECT_EQ(interner.probes(), 0u);
}

}  // namespace
}  // namespace kestrin::io
