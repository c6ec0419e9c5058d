#include "SipHash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace kestrin::io {
namespace {

// The key 00 01 .. 0f, as the paper's example uses it.
SipHash<2, 4> exampleHash() {
  std::uint64_t k0 = 0;
  std::uint64_t k1 = 0;
  for (int i = 0; i < 8; ++i) {
    k0 |= std::uint64_t(i) << (8 * i);
    k1 |= std::uint64_t(i + 8) << (8 * i);
  }
  return SipHash<2, 4>(k0, k1);
}

std::string counting(std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += static_cast<char>(i);
  return text;
}

TEST(SipHash, GivesThePublishedValues) {
  const SipHash<2, 4> hash = exampleHash();
  EXPECT_EQ(hash(counting(15)), 0xa129ca6149be45e5ull) << "the paper's worked example";
  EXPECT_EQ(hash(""), 0x726fdb47dd0e0e31ull) << "the empty message";
}

// The same function written the slow way, a byte at a time and with the message padded as the
// paper describes it, so that the word and tail loads are checked at every length and offset.
std::uint64_t bytewise(std::uint64_t k0, std::uint64_t k1, const std::string& text) {
  const auto rotl = [](std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); };
  std::uint64_t v[4] = {k0 ^ 0x736f6d6570736575ull, k1 ^ 0x646f72616e646f6dull,
                        k0 ^ 0x6c7967656e657261ull, k1 ^ 0x7465646279746573ull};
  const auto round = [&] {
    v[0] += v[1], v[1] = rotl(v[1], 13), v[1] ^= v[0], v[0] = rotl(v[0], 32);
    v[2] += v[3], v[3] = rotl(v[3], 16), v[3] ^= v[2];
    v[0] += v[3], v[3] = rotl(v[3], 21), v[3] ^= v[0];
    v[2] += v[1], v[1] = rotl(v[1], 17), v[1] ^= v[2], v[2] = rotl(v[2], 32);
  };
  std::string padded = text;
  while (padded.size() % 8 != 7) padded += '\0';
  padded += static_cast<char>(text.size() & 0xFF);
  for (std::size_t i = 0; i < padded.size(); i += 8) {
    std::uint64_t m = 0;
    for (int b = 0; b < 8; ++b)
      m |= std::uint64_t(static_cast<unsigned char>(padded[i + b])) << (8 * b);
    v[3] ^= m;
    round();
    v[0] ^= m;
  }
  v[2] ^= 0xFF;
  for (int r = 0; r < 3; ++r) round();
  return v[0] ^ v[1] ^ v[2] ^ v[3];
}

TEST(SipHash, EveryLengthAndPlaceHashesTheBytesItIsGiven) {
  const std::uint64_t k0 = 0x0123456789abcdefull;
  const std::uint64_t k1 = 0xfedcba9876543210ull;
  const LabelHash hash(k0, k1);
  std::string buffer;
  for (int i = 0; i < 64; ++i) buffer += static_cast<char>('A' + (i * 7) % 50);
  for (std::size_t offset = 0; offset < 8; ++offset) {
    for (std::size_t length = 0; offset + length <= buffer.size(); ++length) {
      const std::string text = buffer.substr(offset, length);
      // A view into the middle of the buffer, so that a load past either end would show.
      ASSERT_EQ(hash(std::string_view(buffer).substr(offset, length)), bytewise(k0, k1, text))
          << "length " << length << " at offset " << offset;
    }
  }
}

}  // namespace
}  // namespace kestrin::io
