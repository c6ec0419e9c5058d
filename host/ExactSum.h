#ifndef KESTRIN_HOST_EXACT_SUM_H
#define KESTRIN_HOST_EXACT_SUM_H

#include <vector>

namespace kestrin::host {

// The sum of doubles as if computed with real numbers and rounded once, to nearest (ties to
// even). Adding in a plain double loses what falls below the running total's last bit: 2^53 plus
// a thousand ones is 2^53. Here the total is kept as a list of non-overlapping partial sums
// (Shewchuk's adaptive arithmetic), usually one or two of them, so add() is O(1) for typical
// weights and at worst O(the number of partials), which never exceeds about 40 for doubles.
// A total that does not fit in a double (it would round to infinity) is reported by value() as
// infinity; once an infinity is added the total is that infinity, and NaN once a NaN or both
// infinities are.
class ExactSum {
 public:
  void add(double value);
  // The exact total rounded to the nearest double.
  double value() const;

 private:
  std::vector<double> partials_;  // increasing magnitude, non-overlapping
  double special_ = 0;            // infinity or NaN once one was added or the total overflowed
};

}  // namespace kestrin::host

#endif
