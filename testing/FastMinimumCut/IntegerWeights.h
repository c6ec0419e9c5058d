#ifndef KESTRIN_TESTING_FAST_MINIMUM_CUT_INTEGER_WEIGHTS_H
#define KESTRIN_TESTING_FAST_MINIMUM_CUT_INTEGER_WEIGHTS_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

namespace fastcut {

// The engine works on whole-number weights, so that every sum it forms is exact and the order in
// which merging adds weights cannot change an answer. Why the whole numbers are the exact weights:
//
// - Every finite double w >= 0 is M * 2^e with M < 2^53 whole and -1074 <= e <= 971 (e is the
//   exponent of the mantissa's last bit; subnormals have e = -1074). Let L be the lowest
//   exponent of a set bit among all weights, L = min(e + ctz(M)). Then w * 2^-L =
//   M * 2^(e - L) is a whole number for every weight (e - L >= -ctz(M)), and so is every sum of
//   them: WeightScale::scaled computes exactly that, by shifting M (or by one multiplication by
//   2^-L, which is exact as the product has w's significand and is a whole number below 2^64).
// - The scaled total T = sum of w * 2^-L is known exactly before a width is chosen: WeightTally
//   sums the mantissas per exponent field (below 2^53 * 2^32 = 2^85 each, in 128 bits) and
//   shifts each field's sum into place, in any order of the weights and of the threads' shares,
//   with the same outcome. Each weight is below 2^1024, its unit at least 2^-1074, and there are
//   fewer than 2^32 edges, so T < 2^(1024 + 1074 + 32) = 2^2130.
// - The engine is compiled for several widths of whole numbers (its templates take the type as
//   their parameter `Weight`), and the narrowest one of 64 bits (whole weights as most graphs
//   have them), 128 (decimals: 0.1 is a whole number times 2^-55, so a few hundred of them pass
//   2^64), 256 and 34 * 64 = 2176 bits that holds 2T is used. Every number the engine forms is
//   a sum of some of the weights, or the difference of two such sums that it knows to be
//   ordered (a degree, a cut, an attachment, a merged arc, a degree less an arc, a cut less an
//   attachment), so it lies in [0, T], except a residual of the local flows (LocalFlows.cpp):
//   an arc's weight plus the flow back along its partner, at most T + T. So nothing wraps
//   around.
// - Scaling by 2^-L multiplies every cut by the same positive number, so cuts compare as their
//   exact weights do: the engine's lightest cut of the scaled weights is a lightest cut of the
//   exact sums of the given doubles, whatever the number of threads (none of this depends on the
//   order of additions). Its weight is given back as the exact sum rounded once to a double
//   (unscaledWeight); the host weighs the selection again with its own exact sum.

template <unsigned LIMBS>
class WideWeight;

// The compiler's own 128-bit integer, for the arithmetic of two limbs (add with carry, compare
// with borrow): it is the width of every graph with decimal weights.
__extension__ typedef unsigned __int128 NativeWeight128;

using Weight64 = std::uint64_t;
using Weight128 = WideWeight<2>;
using Weight256 = WideWeight<4>;
using WeightFull = WideWeight<34>;

// Calls X(type) for each width the engine is compiled for, narrowest first: for the explicit
// instantiations of its templates.
#define FASTCUT_FOR_EACH_WEIGHT(X) X(::fastcut::Weight64) X(::fastcut::Weight128) \
  X(::fastcut::Weight256) X(::fastcut::WeightFull)

enum class WeightWidth : std::uint8_t { BITS_64, BITS_128, BITS_256, BITS_FULL };

// An unsigned whole number of LIMBS * 64 bits, the limbs least significant first, with what the
// engine does with weights: +, -, comparisons, and a conversion from std::uint64_t (so that 0 and
// small bounds read as in the 64-bit code). + and - wrap around like unsigned integers; the
// engine never lets them (see above). Trivially copyable, so it lives in Buffers.
template <unsigned LIMBS>
class WideWeight {
  static_assert(LIMBS >= 2, "one limb is std::uint64_t");

 public:
  static constexpr unsigned BITS = 64 * LIMBS;

  constexpr WideWeight() : limb_{} {}
  // Implicit on purpose: `w == 0`, `Weight{1}` and bounds from node counts read as for integers.
  constexpr WideWeight(std::uint64_t low) : limb_{low} {}  // NOLINT(google-explicit-constructor)

  std::uint64_t limb(unsigned i) const { return limb_[i]; }
  void setLimb(unsigned i, std::uint64_t value) { limb_[i] = value; }
  // The lowest 64 bits: the value, for a value known to be below 2^64 (a bucket key).
  explicit operator std::uint64_t() const { return limb_[0]; }

  WideWeight& operator+=(const WideWeight& b) {
    if constexpr (LIMBS == 2) {
      setNative(native() + b.native());
      return *this;
    }
    bool carry = false;
    for (unsigned i = 0; i < LIMBS; ++i) {
      std::uint64_t sum = 0;
      const bool first = __builtin_add_overflow(limb_[i], b.limb_[i], &sum);
      const bool second = __builtin_add_overflow(sum, std::uint64_t{carry}, &limb_[i]);
      carry = first || second;
    }
    return *this;
  }
  WideWeight& operator-=(const WideWeight& b) {
    if constexpr (LIMBS == 2) {
      setNative(native() - b.native());
      return *this;
    }
    bool borrow = false;
    for (unsigned i = 0; i < LIMBS; ++i) {
      std::uint64_t difference = 0;
      const bool first = __builtin_sub_overflow(limb_[i], b.limb_[i], &difference);
      const bool second = __builtin_sub_overflow(difference, std::uint64_t{borrow}, &limb_[i]);
      borrow = first || second;
    }
    return *this;
  }
  friend WideWeight operator+(WideWeight a, const WideWeight& b) { return a += b; }
  friend WideWeight operator-(WideWeight a, const WideWeight& b) { return a -= b; }

  friend bool operator==(const WideWeight& a, const WideWeight& b) {
    if constexpr (LIMBS == 2) return a.native() == b.native();
    for (unsigned i = 0; i < LIMBS; ++i)
      if (a.limb_[i] != b.limb_[i]) return false;
    return true;
  }
  friend bool operator!=(const WideWeight& a, const WideWeight& b) { return !(a == b); }
  friend bool operator<(const WideWeight& a, const WideWeight& b) {
    if constexpr (LIMBS == 2) return a.native() < b.native();
    for (unsigned i = LIMBS; i-- > 0;)
      if (a.limb_[i] != b.limb_[i]) return a.limb_[i] < b.limb_[i];
    return false;
  }
  friend bool operator>(const WideWeight& a, const WideWeight& b) { return b < a; }
  friend bool operator<=(const WideWeight& a, const WideWeight& b) { return !(b < a); }
  friend bool operator>=(const WideWeight& a, const WideWeight& b) { return !(a < b); }

  // to += value, by several threads at once: limb by limb with atomic additions, each carry out
  // of a limb added to the next one as an addition of its own. Every addition is of a number that
  // is not negative, so once all threads are done (and joined) the limbs hold the exact sum,
  // whatever the interleaving. Nobody may read `to` before then.
  friend void atomicAdd(WideWeight& to, const WideWeight& value) {
    std::uint64_t carry = 0;
    for (unsigned i = 0; i < LIMBS; ++i) {
      std::uint64_t add = value.limb_[i] + carry;
      // The addend wraps only for a limb of all ones plus a carry: 0 now, a carry onwards.
      carry = add < carry ? 1 : 0;
      if (add == 0) continue;
      const std::uint64_t before = __atomic_fetch_add(&to.limb_[i], add, __ATOMIC_RELAXED);
      if (before + add < before) ++carry;
    }
  }

  // Two limbs as the compiler's 128-bit integer, and back.
  NativeWeight128 native() const {
    return (NativeWeight128{limb_[1]} << 64) | NativeWeight128{limb_[0]};
  }
  void setNative(NativeWeight128 value) {
    limb_[0] = static_cast<std::uint64_t>(value);
    limb_[1] = static_cast<std::uint64_t>(value >> 64);
  }

 private:
  std::uint64_t limb_[LIMBS];
};

inline void atomicAdd(Weight64& to, Weight64 value) {
  __atomic_fetch_add(&to, value, __ATOMIC_RELAXED);
}

namespace detail {

// The limbs of a weight of either kind, for the few operations written once for all widths.
template <typename W>
struct Limbs;
template <>
struct Limbs<Weight64> {
  static constexpr unsigned COUNT = 1;
  static std::uint64_t get(const Weight64& w, unsigned) { return w; }
  static void set(Weight64& w, unsigned, std::uint64_t value) { w = value; }
};
template <unsigned N>
struct Limbs<WideWeight<N>> {
  static constexpr unsigned COUNT = N;
  static std::uint64_t get(const WideWeight<N>& w, unsigned i) { return w.limb(i); }
  static void set(WideWeight<N>& w, unsigned i, std::uint64_t value) { w.setLimb(i, value); }
};

// Bit i of w (0 beyond its width).
template <typename W>
unsigned bitAt(const W& w, unsigned i) {
  if (i >= 64 * Limbs<W>::COUNT) return 0;
  return static_cast<unsigned>((Limbs<W>::get(w, i / 64) >> (i % 64)) & 1u);
}

// Whether any bit of w below bit i is set.
template <typename W>
bool anyBitBelow(const W& w, unsigned i) {
  for (unsigned k = 0; k < Limbs<W>::COUNT && 64 * k < i; ++k) {
    const unsigned inLimb = i - 64 * k;
    const std::uint64_t limb = Limbs<W>::get(w, k);
    if ((inLimb >= 64 ? limb : limb & ((std::uint64_t{1} << inLimb) - 1)) != 0) return true;
  }
  return false;
}

// The bits of w from bit `from` up, as a number that the caller knows to be below 2^64.
template <typename W>
std::uint64_t bitsFrom(const W& w, unsigned from) {
  const unsigned k = from / 64;
  const unsigned shift = from % 64;
  if (k >= Limbs<W>::COUNT) return 0;
  std::uint64_t out = Limbs<W>::get(w, k) >> shift;
  if (shift != 0 && k + 1 < Limbs<W>::COUNT) out |= Limbs<W>::get(w, k + 1) << (64 - shift);
  return out;
}

}  // namespace detail

// How many bits w needs: 0 for 0, else one more than the place of its highest set bit.
template <typename W>
unsigned bitLength(const W& w) {
  for (unsigned i = detail::Limbs<W>::COUNT; i-- > 0;) {
    const std::uint64_t limb = detail::Limbs<W>::get(w, i);
    if (limb != 0) return 64 * i + 64 - static_cast<unsigned>(__builtin_clzll(limb));
  }
  return 0;
}

// value * 2^shift for value < 2^64. With a negative shift the bits shifted out must be zero, and
// the result must fit W: the callers make sure of both (the scale's exponent is the lowest set
// bit's, and the width holds the total).
template <typename W>
W shiftedWeight(std::uint64_t value, int shift) {
  if (shift < 0) return W(shift > -64 ? value >> -shift : 0);
  if constexpr (std::is_same_v<W, Weight128>) {
    W out{};
    out.setNative(shift < 128 ? NativeWeight128{value} << shift : 0);
    return out;
  }
  W out{};
  const unsigned limb = static_cast<unsigned>(shift) / 64;
  const unsigned bit = static_cast<unsigned>(shift) % 64;
  if (limb < detail::Limbs<W>::COUNT) detail::Limbs<W>::set(out, limb, value << bit);
  if (bit != 0 && limb + 1 < detail::Limbs<W>::COUNT)
    detail::Limbs<W>::set(out, limb + 1, value >> (64 - bit));
  return out;
}

// w * 2^-exponent as the nearest double (ties to even), rounded once: the bits a double holds at
// that magnitude (53, fewer among the subnormals) are kept and the rest decide the rounding, so
// the result is what exact arithmetic rounded to a double gives. Infinity beyond the largest
// double.
template <typename W>
double unscaledWeight(const W& w, int exponent) {
  const unsigned length = bitLength(w);
  if (length == 0) return 0;
  // The value's highest bit stands for 2^top.
  const long top = static_cast<long>(length) - 1 - exponent;
  const long kept = top >= -1022 ? 53 : 53 - (-1022 - top);
  const long dropped = static_cast<long>(length) - kept;
  if (dropped <= 0) return std::ldexp(static_cast<double>(detail::bitsFrom(w, 0)), -exponent);
  const unsigned d = static_cast<unsigned>(dropped);
  std::uint64_t q = d >= length ? 0 : detail::bitsFrom(w, d);
  const bool half = detail::bitAt(w, d - 1) != 0;
  if (half && (detail::anyBitBelow(w, d - 1) || (q & 1u) != 0)) ++q;
  // q < 2^54, so the double is exact and ldexp rounds nothing but an overflow, to infinity.
  return std::ldexp(static_cast<double>(q), static_cast<int>(dropped - exponent));
}

// Turns each double weight into the engine's whole number of the width the tally chose:
// w * 2^exponent, exactly (see above).
class WeightScale {
 public:
  WeightScale() = default;
  WeightScale(int exponent, WeightWidth width)
      : exponent_(exponent),
        width_(width),
        multiplies_(exponent <= 1023),
        factor_(multiplies_ ? std::ldexp(1.0, exponent) : 0) {}

  int exponent() const { return exponent_; }
  WeightWidth width() const { return width_; }

  // For a weight of the graph the tally saw (or any finite w >= 0 whose scaled value is whole and
  // fits W). A few operations on the double's bits: the engine converts each weight in several
  // passes rather than keeping a second array of them.
  template <typename W>
  W scaled(double w) const {
    // In 64 bits, a product with 2^exponent is the same number: w * 2^exponent has w's
    // significand and is a whole number below 2^64, so the product is exact (no rounding, no
    // overflow, no subnormal) and so is its conversion. 2^exponent is a double up to 2^1023
    // (only subnormal weights ask for more).
    // The same holds in any width for a scaled weight below 2^64, as most single weights are.
    if (multiplies_) {
      const double product = w * factor_;
      if constexpr (std::is_same_v<W, Weight64>) {
        return static_cast<Weight64>(product);
      } else if (product < 18446744073709551616.0) {
        return W(static_cast<std::uint64_t>(product));
      }
    }
    std::uint64_t bits = 0;
    std::memcpy(&bits, &w, sizeof bits);
    bits &= ~SIGN;  // -0.0
    const unsigned field = static_cast<unsigned>(bits >> 52);
    std::uint64_t mantissa = bits & FRACTION;
    if (field != 0) mantissa |= HIDDEN;
    return shiftedWeight<W>(mantissa, unitExponent(field) + exponent_);
  }
  // A whole weight of the engine's back in the input's units, rounded once to a double.
  template <typename W>
  double unscaled(const W& w) const {
    return unscaledWeight(w, exponent_);
  }

  static constexpr std::uint64_t SIGN = std::uint64_t{1} << 63;
  static constexpr std::uint64_t HIDDEN = std::uint64_t{1} << 52;
  static constexpr std::uint64_t FRACTION = HIDDEN - 1;
  // The exponent of the last bit of the mantissa of a double whose exponent field is `field`
  // (0: subnormal, the same unit as field 1).
  static int unitExponent(unsigned field) { return (field == 0 ? 1 : static_cast<int>(field)) - 1075; }

 private:
  int exponent_ = 0;
  WeightWidth width_ = WeightWidth::BITS_64;
  bool multiplies_ = true;
  double factor_ = 1;
};

// What the choice of a WeightScale needs to know of the weights, gathered weight by weight and
// share by share (merged in any order, with the same outcome): the lowest set bit among them and
// their exact sum, kept as the sum of the mantissas of each exponent (below 2^53 * 2^32 = 2^85,
// so 128 bits hold it). About 32 KiB.
class WeightTally {
 public:
  WeightTally() : mantissas_(FIELDS, Weight128{}) {}

  void add(double w) {
    if (!(w >= 0) || !std::isfinite(w)) {
      valid_ = false;
      return;
    }
    std::uint64_t bits = 0;
    std::memcpy(&bits, &w, sizeof bits);
    bits &= ~WeightScale::SIGN;
    if (bits == 0) return;
    const unsigned field = static_cast<unsigned>(bits >> 52);
    std::uint64_t mantissa = bits & WeightScale::FRACTION;
    if (field != 0) mantissa |= WeightScale::HIDDEN;
    const int low = WeightScale::unitExponent(field) + __builtin_ctzll(mantissa);
    if (low < lowest_) lowest_ = low;
    mantissas_[field] += Weight128(mantissa);
  }

  void merge(const WeightTally& other) {
    valid_ = valid_ && other.valid_;
    if (other.lowest_ < lowest_) lowest_ = other.lowest_;
    for (unsigned f = 0; f < FIELDS; ++f) mantissas_[f] += other.mantissas_[f];
  }

  // Whether every weight is a number, not negative and not infinite: the engine's guarantees hold
  // for no other weights.
  bool valid() const { return valid_; }

  // The exact sum of the weights times 2^-lowest: a whole number below 2^2131 (2^85 per exponent
  // field, shifted by at most 971 + 1074 bits, 2047 fields).
  WeightFull scaledTotal() const {
    WeightFull total{};
    if (lowest_ == NO_WEIGHT) return total;
    for (unsigned f = 0; f < FIELDS; ++f) {
      if (mantissas_[f] == Weight128{}) continue;
      const int shift = WeightScale::unitExponent(f) - lowest_;
      // Each mantissa of the field is a multiple of 2^-shift when shift < 0 (lowest_ is the
      // lowest set bit), so their sum is too: the halves shift without loss.
      WeightFull term{};
      if (shift >= 0) {
        term = shiftedWeight<WeightFull>(mantissas_[f].limb(0), shift);
        term += shiftedWeight<WeightFull>(mantissas_[f].limb(1), shift + 64);
      } else {
        const unsigned s = static_cast<unsigned>(-shift);
        // s <= 52, so the high half shifts left by 64 - s.
        term = WeightFull((mantissas_[f].limb(0) >> s) | (mantissas_[f].limb(1) << (64 - s)));
        term += shiftedWeight<WeightFull>(mantissas_[f].limb(1) >> s, 64);
      }
      total += term;
    }
    return total;
  }

  // The scale 2^-lowest and the narrowest width that holds twice the scaled total (see above).
  WeightScale scale() const {
    if (lowest_ == NO_WEIGHT) return WeightScale(0, WeightWidth::BITS_64);
    const unsigned bits = bitLength(scaledTotal()) + 1;
    const WeightWidth width = bits <= 64    ? WeightWidth::BITS_64
                              : bits <= 128 ? WeightWidth::BITS_128
                              : bits <= 256 ? WeightWidth::BITS_256
                                            : WeightWidth::BITS_FULL;
    return WeightScale(-lowest_, width);
  }

 private:
  static constexpr unsigned FIELDS = 2047;  // exponent fields of finite doubles
  static constexpr int NO_WEIGHT = std::numeric_limits<int>::max();

  bool valid_ = true;
  int lowest_ = NO_WEIGHT;  // of a set bit among the weights; NO_WEIGHT while all are 0
  std::vector<Weight128> mantissas_;
};

}  // namespace fastcut

#endif
