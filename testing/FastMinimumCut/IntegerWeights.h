#ifndef KESTRIN_TESTING_FAST_MINIMUM_CUT_INTEGER_WEIGHTS_H
#define KESTRIN_TESTING_FAST_MINIMUM_CUT_INTEGER_WEIGHTS_H

#include <cmath>
#include <cstdint>

namespace fastcut {

// Edge weights as the engine sees them: whole numbers whose sum over all edges stays below 2^64,
// so no sum the engine forms (a degree, a cut, a scan's attachment) can overflow.
using Weight = std::uint64_t;

// The engine works on whole-number weights, so that every sum it forms is exact and the order in
// which merging adds weights cannot change an answer. A WeightScale turns each double weight into
// one, as a WeightTally of all of them chose:
//
// - Whole weights whose sum is at most 2^63 are taken as they are: the engine's minimum is then
//   the exact minimum.
// - Any other weights are scaled by 2^k, the largest power of two with W * 2^k <= 2^63 (W the sum
//   of all weights), and rounded to the nearest whole number, an error of at most 1/2 per edge.
//   The scaled weight of a cut C is then within |C| / 2 of 2^k times its true weight, so the cut
//   C of lightest scaled weight truly weighs at most (|C| + |C*|) / 2^(k+1) <= m / 2^k more than
//   a true minimum cut C*. As 2^-k <= W * 2^-62 and m < 2^32 (edge ids are 32-bit), the excess
//   is below W * 2^-30 < 1e-9 * W: no cut lighter by more than 1e-9 of the total weight can be
//   missed. The scaled sum stays below 2^63 + m / 2, so no sum overflows.
class WeightScale {
 public:
  WeightScale() = default;
  WeightScale(bool whole, int exponent) : whole_(whole), exponent_(exponent) {}

  Weight operator()(double w) const {
    return whole_ ? static_cast<Weight>(w)
                  : static_cast<Weight>(std::nearbyint(std::ldexp(w, exponent_)));
  }
  // A whole weight of the engine's back in the input's units (rounded to a double).
  double unscaled(Weight w) const {
    return whole_ ? static_cast<double>(w) : std::ldexp(static_cast<double>(w), -exponent_);
  }

 private:
  bool whole_ = true;
  int exponent_ = 0;
};

// What the choice of a WeightScale needs to know of the weights, gathered weight by weight and
// share by share (merged in any order).
class WeightTally {
 public:
  void add(double w) {
    if (!(w >= 0) || !std::isfinite(w)) valid_ = false;
    // A sum of doubles that are not negative never falls below any of its terms, so every weight
    // stays at most total_.
    total_ += w;
    if (!whole_) return;
    if (w != std::floor(w) || w > TWO_TO_63) {
      whole_ = false;
    } else {
      addExact(static_cast<Weight>(w));
    }
  }

  void merge(const WeightTally& other) {
    valid_ = valid_ && other.valid_;
    total_ += other.total_;
    whole_ = whole_ && other.whole_;
    if (whole_) {
      fits_ = fits_ && other.fits_;
      addExact(other.exact_);
    }
  }

  // Whether every weight is a number, not negative and not infinite: the engine's guarantees hold
  // for no other weights.
  bool valid() const { return valid_; }
  WeightScale scale() const {
    if (whole_ && fits_) return WeightScale(true, 0);
    // total_ = f * 2^e with f in [0.5, 1): the scale 2^(63 - e) gives total_ * 2^k = f * 2^63.
    int e = 0;
    std::frexp(total_, &e);
    return WeightScale(false, 63 - e);
  }

 private:
  static constexpr double TWO_TO_63 = 9223372036854775808.0;

  void addExact(Weight w) {
    if (!fits_) return;
    if (w > (Weight{1} << 63) - exact_)
      fits_ = false;
    else
      exact_ += w;
  }

  bool valid_ = true;
  bool whole_ = true;
  bool fits_ = true;  // while whole_: exact_ is the sum, at most 2^63
  Weight exact_ = 0;
  double total_ = 0;
};

}  // namespace fastcut

#endif
