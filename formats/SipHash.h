#ifndef KESTRIN_FORMATS_SIP_HASH_H
#define KESTRIN_FORMATS_SIP_HASH_H

#include <cstdint>
#include <cstring>
#include <string_view>

namespace kestrin::io {

// SipHash (Aumasson and Bernstein, "SipHash: a fast short-input PRF", 2012) with `C` rounds per
// 8-byte word and `D` finishing rounds. Keyed by 128 secret bits, its outputs cannot be steered
// into collisions by someone who does not know the key, which is what keeps a hash table fed by
// a file linear in the file. The labels it hashes are short, so the cost is the fixed rounds:
// SipHash-1-3 takes 4 rounds for a label of up to 7 bytes.
template <int C, int D>
class SipHash {
 public:
  SipHash(std::uint64_t k0, std::uint64_t k1) noexcept : k0_(k0), k1_(k1) {}

  std::uint64_t operator()(std::string_view text) const noexcept {
    std::uint64_t v0 = k0_ ^ 0x736f6d6570736575ull;
    std::uint64_t v1 = k1_ ^ 0x646f72616e646f6dull;
    std::uint64_t v2 = k0_ ^ 0x6c7967656e657261ull;
    std::uint64_t v3 = k1_ ^ 0x7465646279746573ull;
    const char* p = text.data();
    const std::size_t n = text.size();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      const std::uint64_t m = load64(p + i);
      v3 ^= m;
      for (int r = 0; r < C; ++r) round(v0, v1, v2, v3);
      v0 ^= m;
    }
    const std::uint64_t last = tail(p, n, n - i) | (std::uint64_t{n & 0xFF} << 56);
    v3 ^= last;
    for (int r = 0; r < C; ++r) round(v0, v1, v2, v3);
    v0 ^= last;
    v2 ^= 0xFF;
    for (int r = 0; r < D; ++r) round(v0, v1, v2, v3);
    return v0 ^ v1 ^ v2 ^ v3;
  }

 private:
  static std::uint64_t rotl(std::uint64_t x, int b) noexcept { return (x << b) | (x >> (64 - b)); }

  static void round(std::uint64_t& v0, std::uint64_t& v1, std::uint64_t& v2,
                    std::uint64_t& v3) noexcept {
    v0 += v1;
    v1 = rotl(v1, 13);
    v1 ^= v0;
    v0 = rotl(v0, 32);
    v2 += v3;
    v3 = rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = rotl(v1, 17);
    v1 ^= v2;
    v2 = rotl(v2, 32);
  }

  // Little-endian, as the algorithm reads its words; the tree only builds on little-endian
  // machines, where this is one load.
  static std::uint64_t load64(const char* p) noexcept {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
  }

  // The last `count` (< 8) bytes of text[0, n) as a little-endian number. Fixed-size loads only:
  // a variable-length copy is a library call that costs as much as the rounds.
  static std::uint64_t tail(const char* p, std::size_t n, std::size_t count) noexcept {
    if (count == 0) return 0;
    if (n >= 8) return load64(p + n - 8) >> (8 * (8 - count));
    std::uint64_t value = 0;
    if (count >= 4) {
      std::uint32_t low;
      std::uint32_t high;
      std::memcpy(&low, p, 4);
      std::memcpy(&high, p + count - 4, 4);
      // The two loads overlap by 8 - count bytes; shifting `high` up by count - 4 bytes puts its
      // new bytes where they belong and ORs the overlap over equal bytes.
      value = low | (std::uint64_t{high} << (8 * (count - 4)));
    } else {
      for (std::size_t k = 0; k < count; ++k)
        value |= std::uint64_t{static_cast<unsigned char>(p[k])} << (8 * k);
    }
    return value;
  }

  std::uint64_t k0_;
  std::uint64_t k1_;
};

// What the label tables use: the variant with one round per word and three finishing rounds,
// the usual choice for hash tables, where the attacker sees no output.
using LabelHash = SipHash<1, 3>;

}  // namespace kestrin::io

#endif
