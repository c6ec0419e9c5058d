#ifndef KESTRIN_TESTS_SUPPORT_EXACT_CUT_ORACLE_H
#define KESTRIN_TESTS_SUPPORT_EXACT_CUT_ORACLE_H

// Cut weights as exact sums of the given doubles, for judging a plugin that promises the exact
// minimum: no rounding anywhere, so two cuts that doubles weigh the same (or in the wrong order)
// are told apart. Written apart from the plugins' arithmetic, in 32-bit digits.

#include <cstdint>
#include <string>
#include <vector>

#include "CutOracle.h"

namespace mincut {

// A sum of finite doubles >= 0, kept exactly: every finite double is a whole number of units of
// 2^-1074, and so is any sum of them; up to 2^32 terms below 2^1024 need 2130 bits.
class ExactSum {
 public:
  ExactSum() : digits_(DIGITS, 0) {}
  // w must be finite and not negative.
  ExactSum& add(double w);
  ExactSum& operator+=(const ExactSum& other);

  friend bool operator==(const ExactSum& a, const ExactSum& b) { return a.digits_ == b.digits_; }
  friend bool operator!=(const ExactSum& a, const ExactSum& b) { return !(a == b); }
  friend bool operator<(const ExactSum& a, const ExactSum& b);

  // For messages: the sum to about 19 significant digits (long double), "inf" beyond its range.
  std::string text() const;

 private:
  static constexpr unsigned DIGITS = 68;  // 2176 bits
  // Adds value * 2^(32 * digit).
  void addAt(unsigned digit, std::uint64_t value);
  std::vector<std::uint32_t> digits_;  // least significant first
};

// The exact weight of the selected edges (self-loops never count: they are never selected).
ExactSum exactSelectedWeight(const CutGraph& graph, const std::vector<bool>& selected);

// The lightest partition of the nodes into two non-empty sides by exact sums, over every one of
// them (node 0 on side false). Needs 2 <= nodeCount <= 20 and weights finite and >= 0.
struct ExactPartition {
  ExactSum weight;
  std::vector<bool> side;
};
ExactPartition lightestPartitionExactly(const CutGraph& graph);

}  // namespace mincut

#endif
