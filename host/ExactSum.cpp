#include "ExactSum.h"

#include <cmath>
#include <limits>
#include <utility>

namespace kestrin::host {

void ExactSum::add(double value) {
  if (!std::isfinite(value)) {
    special_ += value;  // inf + -inf is NaN, as it should be
    return;
  }
  if (special_ != 0) return;
  // Each partial is added in turn with an error-free two-sum: hi + lo is exactly x + y.
  std::size_t kept = 0;
  double x = value;
  for (double y : partials_) {
    if (std::fabs(x) < std::fabs(y)) std::swap(x, y);
    const double hi = x + y;
    if (std::isinf(hi)) {
      special_ = hi;
      partials_.clear();
      return;
    }
    const double lo = y - (hi - x);
    if (lo != 0) partials_[kept++] = lo;
    x = hi;
  }
  partials_.resize(kept);
  partials_.push_back(x);
}

double ExactSum::value() const {
  if (special_ != 0) return special_;  // also true for NaN
  if (partials_.empty()) return 0;
  // From the largest partial down, until a sum is inexact; then round half-way cases by what
  // the partials below say (the same final step as Python's math.fsum).
  std::size_t i = partials_.size() - 1;
  double hi = partials_[i];
  double lo = 0;
  while (i > 0) {
    const double x = hi;
    const double y = partials_[--i];
    hi = x + y;
    lo = y - (hi - x);
    if (lo != 0) break;
  }
  if (i > 0 && ((lo < 0 && partials_[i - 1] < 0) || (lo > 0 && partials_[i - 1] > 0))) {
    const double twice = lo * 2;
    const double rounded = hi + twice;
    if (twice == rounded - hi) hi = rounded;
  }
  return hi;
}

}  // namespace kestrin::host
