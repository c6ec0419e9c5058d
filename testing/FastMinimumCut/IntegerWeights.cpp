#include "IntegerWeights.h"

#include <cmath>

namespace fastcut {

bool toIntegerWeights(const double* weights, std::size_t count, Buffer<Weight>& out) {
  constexpr double TWO_TO_63 = 9223372036854775808.0;
  out = Buffer<Weight>(count);
  bool whole = true;
  bool fits = true;
  Weight exactSum = 0;
  // A sum of doubles that are not negative never falls below any of its terms, so every weight
  // is at most total.
  double total = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double w = weights[i];
    if (!(w >= 0) || !std::isfinite(w)) return false;
    total += w;
    if (whole && (w != std::floor(w) || w > TWO_TO_63)) whole = false;
    if (whole && fits) {
      const Weight add = static_cast<Weight>(w);
      if (add > (Weight{1} << 63) - exactSum)
        fits = false;
      else
        exactSum += add;
    }
  }
  if (whole && fits) {
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<Weight>(weights[i]);
    return true;
  }
  // total = f * 2^e with f in [0.5, 1): the scale 2^(63 - e) gives total * 2^k = f * 2^63.
  int e = 0;
  std::frexp(total, &e);
  const int k = 63 - e;
  for (std::size_t i = 0; i < count; ++i)
    out[i] = static_cast<Weight>(std::nearbyint(std::ldexp(weights[i], k)));
  return true;
}

}  // namespace fastcut
