/*
 * Checks AttributeValues, a column of doubles indexed by edge in which edges that were given no
 * value read as a fill value. The tests apply the same operations to an AttributeValues and to a
 * plain std::vector<double>, the model, and expectHolds then compares the two through indexing,
 * iteration, copying, range, search and memory use. The operations come either from the
 * hand-written table OPS, replayed by apply, or from a seeded random generator. Separate tests
 * cover construction from arrays, the refusal to change an earlier edge and the memory cost of
 * sparse columns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <kestrin/io/AttributeValues.h>

namespace kestrin::io::test {
namespace {

const double MISSING = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();

// Treats NaNs as equal whatever their sign or payload, and compares other values byte by byte, so
// 0.0 and -0.0 differ although == calls them equal.
bool sameBits(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string shown(double value) {
  if (std::isnan(value)) return "nan";
  return (std::signbit(value) && value == 0 ? "-" : "") + std::to_string(value);
}

// Everything the values say about themselves against the plain array they stand for.
void expectHolds(const AttributeValues& values, const std::vector<double>& model, double fill) {
  // A failed ASSERT leaves only this function, which is enough to keep the loops below from
  // indexing past the shorter side.
  ASSERT_EQ(values.size(), model.size());
  std::size_t held = 0;
  // A column without numbers, empty or all NaN, leaves these as they are, so range() must then
  // return infinity as its low end and minus infinity as its high end.
  double low = INF;
  double high = -INF;
  for (std::size_t e = 0; e < model.size(); ++e) {
    ASSERT_TRUE(sameBits(values[e], model[e]))
        << "edge " << e << " holds " << shown(values[e]) << ", not " << shown(model[e]);
    // With fill 0.0 a stored -0.0 counts as held, while with a NaN fill no NaN does.
    held += !sameBits(model[e], fill);
    if (!std::isnan(model[e])) {
      low = std::min(low, model[e]);
      high = std::max(high, model[e]);
    }
  }
  EXPECT_EQ(values.heldCount(), held);
  const std::vector<double> copy = values.toVector();
  ASSERT_EQ(copy.size(), model.size());
  std::size_t e = 0;
  for (const double value : values) {
    // Stops an iteration that runs too far before model[e] is read out of bounds; the check after
    // the loop catches one that ends early.
    ASSERT_LT(e, model.size());
    EXPECT_TRUE(sameBits(value, model[e])) << "iterating, edge " << e;
    EXPECT_TRUE(sameBits(copy[e], model[e])) << "copied, edge " << e;
    ++e;
  }
  EXPECT_EQ(e, model.size());
  const auto [rangeLow, rangeHigh] = values.range();
  EXPECT_EQ(rangeLow, low);
  EXPECT_EQ(rangeHigh, high);
  // The unary plus turns each lambda into a function pointer, since an initializer list needs one
  // common type.
  const auto tests = {+[](double v) { return std::isnan(v); }, +[](double v) { return v < 0; },
                      +[](double v) { return v > 50; }};
  for (const auto test : tests) {
    // Ends at model.size() when no edge matches, which is also what firstEdgeWhere must return
    // then.
    std::size_t first = 0;
    while (first < model.size() && !test(model[first])) ++first;
    EXPECT_EQ(values.firstEdgeWhere(test), first);
  }
  // Held apart or as an array, never much more than the values that differ from the fill: an
  // attribute that few edges have must not cost memory on every edge.
  EXPECT_LE(values.bytesHeld(), 72 * (held + 1)) << held << " values held";
}

enum class Op { Push, SetLast, SetLater, ExtendTo };

// A member that the operation does not use is ignored and written as 0 in the table.
struct Step {
  Op op;
  std::size_t edge;  // SetLater: edges skipped; ExtendTo: edges added
  double value;
};

// The expected values and the held count are written by hand, so they check the model as well as
// the class.
struct OpsCase {
  const char* name;
  double fill;
  std::size_t initialEdges;
  std::vector<Step> steps;
  std::vector<double> expected;
  std::size_t held;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name for the parameter.
void PrintTo(const OpsCase& c, std::ostream* out) {
  *out << c.name;
}

AttributeValues apply(const OpsCase& c, std::vector<double>& model) {
  AttributeValues values(c.initialEdges, c.fill);
  model.assign(c.initialEdges, c.fill);
  for (const Step& step : c.steps) {
    switch (step.op) {
      case Op::Push:
        values.push_back(step.value);
        model.push_back(step.value);
        break;
      // Needs at least one edge, as size() - 1 would wrap around on an empty model.
      case Op::SetLast:
        values.set(model.size() - 1, step.value);
        model.back() = step.value;
        break;
      // The step counts from the end: with no edges yet and edge 3, index 3 is set, edges 0 to 2
      // get the fill and the size becomes 4.
      case Op::SetLater:
        values.set(model.size() + step.edge, step.value);
        model.resize(model.size() + step.edge, c.fill);
        model.push_back(step.value);
        break;
      // The step gives the edges to add but extendTo takes the new total: adding 2 to 3 edges
      // calls extendTo(5).
      case Op::ExtendTo:
        values.extendTo(model.size() + step.edge);
        model.resize(model.size() + step.edge, c.fill);
        break;
    }
  }
  return values;
}

class AttributeValuesOps : public ::testing::TestWithParam<OpsCase> {};

TEST_P(AttributeValuesOps, HoldWhatWasSet) {
  std::vector<double> model;
  const AttributeValues values = apply(GetParam(), model);
  ASSERT_EQ(model.size(), GetParam().expected.size());
  for (std::size_t e = 0; e < model.size(); ++e)
    ASSERT_TRUE(sameBits(model[e], GetParam().expected[e])) << "the case's own table, edge " << e;
  expectHolds(values, model, GetParam().fill);
  EXPECT_EQ(values.heldCount(), GetParam().held);
}

// Setting the last edge back to the fill must drop its held value: LastValueReplacedByTheFill
// writes 8 to edge 3, then 1.0, and ends with 0 held. The names become part of the test names, so
// they must be unique and free of spaces and punctuation.
const OpsCase OPS[] = {
    {"GapsHoldTheFill", MISSING, 0, {{Op::SetLater, 3, 1.0}}, {MISSING, MISSING, MISSING, 1.0}, 1},
    {"DefaultIsTheFill",
     2.5,
     2,
     {{Op::Push, 0, 7}, {Op::ExtendTo, 2, 0}},
     {2.5, 2.5, 7, 2.5, 2.5},
     1},
    {"LastValueReplaced", MISSING, 0, {{Op::Push, 0, 1}, {Op::SetLast, 0, 4}}, {4}, 1},
    {"LastValueReplacedByTheFill",
     1.0,
     3,
     {{Op::SetLater, 0, 8}, {Op::SetLast, 0, 1.0}},
     {1, 1, 1, 1},
     0},
    {"AllNaNsAreOneValue",
     MISSING,
     0,
     {{Op::Push, 0, -MISSING}, {Op::Push, 0, MISSING}},
     {MISSING, MISSING},
     0},
    {"NegativeZeroIsNotZero", 0.0, 1, {{Op::Push, 0, -0.0}}, {0.0, -0.0}, 1},
    {"DenseColumn",
     MISSING,
     0,
     {{Op::Push, 0, 1}, {Op::Push, 0, 2}, {Op::Push, 0, 3}, {Op::Push, 0, INF}},
     {1, 2, 3, INF},
     4},
    // Dense while most edges hold a value, then mostly empty edges: stored apart again.
    {"DenseThenSparse",
     MISSING,
     0,
     {{Op::Push, 0, 1}, {Op::Push, 0, 2}, {Op::ExtendTo, 30, 0}, {Op::Push, 0, 3}},
     {1,       2,       MISSING, MISSING, MISSING, MISSING, MISSING, MISSING, MISSING,
      MISSING, MISSING, MISSING, MISSING, MISSING, MISSING, MISSING, MISSING, MISSING,
      MISSING, MISSING, MISSING, MISSING, MISSING, MISSING, MISSING, MISSING, MISSING,
      MISSING, MISSING, MISSING, MISSING, MISSING, 3},
     3},
};

INSTANTIATE_TEST_SUITE_P(Steps, AttributeValuesOps, ::testing::ValuesIn(OPS),
                         [](const ::testing::TestParamInfo<OpsCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(AttributeValues, FromAnArrayHoldsIt) {
  const std::vector<double> plain = {MISSING, 3,       MISSING, MISSING, MISSING,
                                     MISSING, MISSING, MISSING, -1};
  // Without a given fill the column uses NaN, so only 3 and -1 of these nine values count as held.
  expectHolds(AttributeValues(plain), plain, MISSING);
  const std::vector<double> full = {1, 2, 3, -0.0};
  expectHolds(AttributeValues{1, 2, 3, -0.0}, full, MISSING);
  expectHolds(AttributeValues(), {}, MISSING);
}

TEST(AttributeValues, RefusesToChangeAnEarlierEdge) {
  AttributeValues values;
  values.push_back(1);
  values.push_back(2);
  EXPECT_THROW(values.set(0, 5), std::logic_error);
  EXPECT_EQ(values[0], 1);
}

// Many attributes, each given to one edge of many: what a file with a key per edge builds.
TEST(AttributeValues, ManySparseAttributesCostTheirValuesOnly) {
  constexpr std::size_t ATTRIBUTES = 2000;
  constexpr std::size_t EDGES = 5000;
  std::size_t bytes = 0;
  // The value sits on a different edge in each column, and ATTRIBUTES must stay below EDGES so
  // that extendTo never asks for fewer edges than set has made.
  for (std::size_t a = 0; a < ATTRIBUTES; ++a) {
    AttributeValues values;
    values.set(a, 1.0);
    values.extendTo(EDGES);
    values.shrink_to_fit();
    bytes += values.bytesHeld();
  }
  // Allows 16 bytes a column on average, 32,000 in all, where plain arrays would take 2000 * 5000
  // * 8 bytes, or 80 MB.
  EXPECT_LE(bytes, ATTRIBUTES * 16);
}

// Random steps against a plain array, every accessor checked after each.
TEST(AttributeValues, AgreeWithAPlainArrayOnRandomSteps) {
  // The fixed seed makes a failing round and step come back on the next run with the same standard
  // library.
  std::mt19937_64 random(42);
  for (int round = 0; round < 200; ++round) {
    const double fills[] = {MISSING, 0.0, 1.0};
    const double fill = fills[round % 3];
    // Rounds differ in how often edges get a value, so that both representations and the
    // changes between them are reached.
    const double density = (round % 7) / 6.0;
    // Fills repeat every 3 rounds and densities every 7, so 21 rounds in a row pair each fill with
    // each density from 0 to 1.
    AttributeValues values(random() % 3, fill);
    std::vector<double> model(values.size(), fill);
    for (int step = 0; step < 60; ++step) {
      const auto draw = [&]() -> double {
        if (std::uniform_real_distribution<double>(0, 1)(random) >= density) return fill;
        // Some choices equal the fill of some rounds, so a drawn value can also be one that must
        // not count as held.
        const double choices[] = {MISSING, -0.0, 0.0, -3, 100, 1.0};
        return choices[random() % 6];
      };
      switch (random() % 5) {
        case 0:
        case 1: {
          const double v = draw();
          values.push_back(v);
          model.push_back(v);
          break;
        }
        case 2:
          if (!model.empty()) {
            const double v = draw();
            values.set(model.size() - 1, v);
            model.back() = v;
          }
          break;
        case 3: {
          const std::size_t skip = random() % 20;
          const double v = draw();
          values.set(model.size() + skip, v);
          model.resize(model.size() + skip, fill);
          model.push_back(v);
          break;
        }
        case 4: {
          // May equal the current size, in which case extendTo must change nothing.
          const std::size_t count = model.size() + random() % 40;
          values.extendTo(count);
          model.resize(count, fill);
          break;
        }
      }
      SCOPED_TRACE("round " + std::to_string(round) + ", step " + std::to_string(step));
      expectHolds(values, model, fill);
      // Ends the test at the first bad step; later steps would only repeat the same mismatch.
      if (::testing::Test::HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace kestrin::io::test
