/*
 * Checks the two number parsers against known answers. parseDouble is run on a table of texts with
 * the status and value each must give. parseDigits8 is compared with digitsByLoop, a plain loop
 * that serves as the reference, first on texts with one byte varied through all its values and
 * then on seeded random ones. Both comparisons go through expectSameAsLoop.
 */
#include "Digits.h"
#include "Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace kestrin::io {
namespace {

struct NumberCase {
  const char* text;
  NumberStatus status;
  // Ignored for the other statuses, where the cases just put 0.
  double value;  // when Ok
};

void PrintTo(const NumberCase& c, std::ostream* out) {
  *out << '\'' << c.text << '\'';
}

class ParseDouble : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParseDouble, ReadsTheWholeTextOrNothing) {
  // A value that no case expects, so an Ok returned without storing a result is noticed.
  double value = -12345;
  EXPECT_EQ(parseDouble(GetParam().text, value), GetParam().status);
  if (GetParam().status == NumberStatus::Ok) {
    EXPECT_EQ(value, GetParam().value);
    // -0.0 == 0.0 holds, so only the sign bit shows whether "-0" kept its sign.
    EXPECT_EQ(std::signbit(value), std::signbit(GetParam().value));
  }
}

// Short integers take a path of their own; the cases around its edges (8 and 9 digits, the
// bytes next to '0' and '9' in ASCII, leading zeros) must read as the general path reads them.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseDouble,
    ::testing::Values(
        NumberCase{"0", NumberStatus::Ok, 0}, NumberCase{"7", NumberStatus::Ok, 7},
        NumberCase{"42", NumberStatus::Ok, 42}, NumberCase{"00000001", NumberStatus::Ok, 1},
        NumberCase{"12345678", NumberStatus::Ok, 12345678},
        NumberCase{"99999999", NumberStatus::Ok, 99999999},
        NumberCase{"123456789", NumberStatus::Ok, 123456789},
        NumberCase{"9007199254740993", NumberStatus::Ok, 9007199254740992.0},
        NumberCase{"+4", NumberStatus::Ok, 4}, NumberCase{"-0", NumberStatus::Ok, -0.0},
        NumberCase{"2.5", NumberStatus::Ok, 2.5}, NumberCase{"1e3", NumberStatus::Ok, 1000},
        NumberCase{"1e999", NumberStatus::OutOfRange, 0}, NumberCase{"", NumberStatus::Invalid, 0},
        NumberCase{"1x", NumberStatus::Invalid, 0}, NumberCase{"x1", NumberStatus::Invalid, 0},
        NumberCase{"12/4", NumberStatus::Invalid, 0}, NumberCase{"1:0", NumberStatus::Invalid, 0},
        NumberCase{"1 ", NumberStatus::Invalid, 0}, NumberCase{" 1", NumberStatus::Invalid, 0},
        NumberCase{"\xEF\xBC\x91", NumberStatus::Invalid, 0},  // a fullwidth 1
        NumberCase{"++1", NumberStatus::Invalid, 0}));

// The plain loop the word-at-a-time version stands for.
bool digitsByLoop(const std::string& text, std::uint32_t& value) {
  // Eight digits give at most 99999999, which fits 32 bits, so the loop cannot overflow.
  if (text.empty() || text.size() > 8) return false;
  std::uint32_t v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    // For "42", v goes from 0 to 4 and then to 4 * 10 + 2 = 42.
    v = v * 10 + static_cast<std::uint32_t>(c - '0');
  }
  value = v;
  return true;
}

void expectSameAsLoop(const std::string& text) {
  std::uint32_t expected = 0;
  std::uint32_t actual = 0;
  const bool isDigits = digitsByLoop(text, expected);
  // A failed ASSERT leaves only this helper, so the calling loops go on to their next text.
  ASSERT_EQ(parseDigits8(text, actual), isDigits) << '\'' << text << '\'';
  if (isDigits) {
    ASSERT_EQ(actual, expected) << '\'' << text << '\'';
  }
}

TEST(ParseDigits8, AgreesWithADigitLoopOnEveryByteAtEveryPlace) {
  // Length 9 is one more than the parser takes, so even nine digits must be refused.
  for (std::size_t length = 1; length <= 9; ++length) {
    for (std::size_t place = 0; place < length; ++place) {
      for (int byte = 0; byte < 256; ++byte) {
        // The other bytes are all digits, so up to length 8 the varied byte alone decides whether
        // the text is a number.
        std::string text(length, '5');
        text[place] = static_cast<char>(byte);
        expectSameAsLoop(text);
      }
    }
  }
}

TEST(ParseDigits8, AgreesWithADigitLoopOnSeededMixes) {
  // The fixed seed makes a failure repeatable with the same standard library.
  std::mt19937 random(7);
  const std::string alphabet = "0123456789/:+-.e a";
  // Both bounds are included, so empty texts and texts of 9 characters, one too many, are drawn
  // too.
  std::uniform_int_distribution<std::size_t> length(0, 9);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> digit(0, 9);
  // Every fourth trial, 50000 in all, draws from the mixed alphabet, and the others use digits
  // only.
  for (int trial = 0; trial < 200000; ++trial) {
    std::string text;
    const std::size_t n = length(random);
    for (std::size_t i = 0; i < n; ++i) {
      // Mostly digits, so that many cases are numbers and the rest fail at one place.
      text += trial % 4 == 0 ? alphabet[pick(random)] : static_cast<char>('0' + digit(random));
    }
    expectSameAsLoop(text);
  }
}

}  // namespace
}  // namespace kestrin::io
