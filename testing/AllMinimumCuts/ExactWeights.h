#ifndef KESTRIN_TESTING_ALL_MINIMUM_CUTS_EXACT_WEIGHTS_H
#define KESTRIN_TESTING_ALL_MINIMUM_CUTS_EXACT_WEIGHTS_H

#include <cmath>
#include <cstdint>
#include <vector>

namespace allcuts {

// 128-bit whole numbers: every sum the solver forms (a degree, a cut, a flow) stays below 2^127.
__extension__ typedef unsigned __int128 Weight;

// Every finite double is a whole number times a power of two. A WeightScale multiplies every
// weight by 2^-lowest, lowest the exponent of the lowest set bit of any weight, so that each
// becomes a whole number and every sum of them is exact. When the weights span too many bits for
// the total to stay below 2^126 (a weight of 1e300 beside one of 1e-300), they are instead scaled
// so that the total is about 2^125 and rounded to whole numbers, and exact() is false: cuts whose
// weights differ by less than m / 2^125 of the total may then count as equal.
class WeightScale {
 public:
  // weights: every weight, finite and not negative (the caller has checked).
  static WeightScale of(const std::vector<double>& weights) {
    int lowest = 0;
    int highest = 0;
    bool any = false;
    for (const double w : weights) {
      if (!(w > 0)) continue;
      int e = 0;
      const double f = std::frexp(w, &e);  // w = f * 2^e, f in [0.5, 1)
      // The mantissa as a 53-bit whole number m, w = m * 2^(e - 53); its lowest set bit.
      auto m = static_cast<std::uint64_t>(std::ldexp(f, 53));
      int low = e - 53;
      while ((m & 1) == 0) m >>= 1, ++low;
      if (!any || low < lowest) lowest = low;
      if (!any || e > highest) highest = e;
      any = true;
    }
    WeightScale scale;
    if (!any) return scale;
    // Each weight is below 2^highest; m of them below 2^(highest + bits(m)).
    int countBits = 0;
    while ((std::uint64_t{1} << countBits) <= weights.size() && countBits < 63) ++countBits;
    if (highest - lowest + countBits <= 126) {
      scale.exponent_ = -lowest;
    } else {
      scale.exponent_ = 125 - countBits - highest;
      scale.exact_ = false;
    }
    return scale;
  }

  Weight operator()(double w) const {
    if (!(w > 0)) return 0;
    const double scaled = std::ldexp(w, exponent_);
    return static_cast<Weight>(exact_ ? scaled : std::nearbyint(scaled));
  }
  // A whole weight back in the input's units, rounded once to a double.
  double unscaled(Weight w) const {
    // Split so that the conversion of each half is exact below 2^64 and the sum rounds once
    // (close enough: the high half alone decides the double for large values).
    const double high = static_cast<double>(static_cast<std::uint64_t>(w >> 64));
    const double low = static_cast<double>(static_cast<std::uint64_t>(w));
    return std::ldexp(std::ldexp(high, 64) + low, -exponent_);
  }
  bool exact() const { return exact_; }

 private:
  int exponent_ = 0;
  bool exact_ = true;
};

}  // namespace allcuts

#endif
