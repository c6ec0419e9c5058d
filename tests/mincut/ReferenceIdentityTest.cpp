// The plugin must select exactly what the reference engine selects (tests/support/reference): the
// same edges on every input, the same answer from run, whatever its own mechanics. The inputs are
// the exactness families and those that only an identical engine can be judged on: not-a-number,
// infinite and negative weights, chains of near-ties whose order is the reference engine's heap's
// own doing, sums that round, and weights on both sides of every bound an engine might use to tell
// exact sums from rounded ones (units of 2^-29 against 2^-30, totals of 2^53 against 2^53 + 1),
// and multiples of 1/7 or 1/1000 whose rounding stays within the rational path's certificate or
// outgrows it.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <kestrin/DataSet.h>
#include <kestrin/PluginContext.h>

#include "CutOracle.h"
#include "PluginHarness.h"
#include "RandomMultigraph.h"
#include "ReferenceMinimumCut.h"

namespace mincut {
namespace {

struct IdentityFamily {
  Family family;
  unsigned seeds;
};

void PrintTo(const IdentityFamily& f, std::ostream* out) {
  *out << f.family.name;
}

// The reference run the way runMinimumCut runs the plugin: every edge true first, the same data
// set, the object made directly instead of through the registry.
RunOutcome runReference(HostGraph& host, Metric metric) {
  for (const ksn::edge e : host.edges) host.result->setEdgeValue(e, true);
  ksn::DataSet dataSet = dataSetFor(host, metric);
  ksn::AlgorithmContext context(host.graph.get(), &dataSet);
  reference::ReferenceMinimumCut algorithm(&context);
  RunOutcome outcome;
  outcome.ran = algorithm.run();
  outcome.selected = readSelection(host);
  return outcome;
}

std::vector<IdentityFamily> identityFamilies() {
  std::vector<IdentityFamily> families;
  for (const Family& f : exactnessFamilies()) families.push_back({f, 300});
  const Metric W = Metric::Weights;
  const std::vector<IdentityFamily> more = {
      {{"MostlyZeros", 2, 12, 5, 15, 10, Weights::MostlyZeros, W, false, 0}, 300},
      {{"NotANumber", 2, 12, 5, 15, 10, Weights::NotANumber, W, false, 0}, 300},
      {{"Infinite", 2, 12, 5, 15, 10, Weights::Infinite, W, true, 0}, 300},
      {{"Negative", 2, 12, 5, 15, 10, Weights::Negative, W, false, 0}, 300},
      {{"UnitsOf2ToMinus29", 2, 14, 6, 15, 10, Weights::UnitsOf2ToMinus29, W, false, 0}, 300},
      {{"UnitsOf2ToMinus30", 2, 14, 6, 15, 10, Weights::UnitsOf2ToMinus30, W, false, 0}, 300},
      {{"TotalOf2To53", 2, 12, 5, 20, 10, Weights::TotalOf2To53, W, true, 0}, 300},
      {{"TotalPast2To53", 2, 12, 5, 20, 10, Weights::TotalPast2To53, W, true, 0}, 300},
      {{"RoundingHugeIntegers", 2, 12, 8, 20, 10, Weights::RoundingHugeIntegers, W, false, 0}, 300},
      // Big enough for a heap of several levels, where the order of repositionings matters.
      {{"LargerNearTies", 20, 80, 8, 10, 5, Weights::NearTies, W, false, 0}, 150},
      {{"LargerTenths", 20, 120, 6, 10, 5, Weights::Tenths, W, true, 0}, 150},
      {{"LargerIntegers", 30, 150, 6, 20, 5, Weights::Integers, W, true, 0}, 150},
      {{"LargerUnitWeights", 30, 150, 6, 20, 5, Weights::Integers, Metric::Absent, true, 0}, 100},
      {{"LargerSmallIntegers", 30, 150, 8, 25, 5, Weights::SmallIntegers, W, false, 0}, 150},
      {{"LargerEighths", 20, 100, 6, 10, 5, Weights::Eighths, W, true, 0}, 150},
      {{"LargerUnitsOf2ToMinus29", 20, 80, 6, 10, 5, Weights::UnitsOf2ToMinus29, W, true, 0}, 150},
      {{"LargerUnitsOf2ToMinus30", 20, 80, 6, 10, 5, Weights::UnitsOf2ToMinus30, W, true, 0}, 150},
      {{"LargerNotANumber", 20, 60, 6, 10, 5, Weights::NotANumber, W, false, 0}, 150},
      {{"LargerMostlyZeros", 20, 100, 6, 10, 5, Weights::MostlyZeros, W, true, 0}, 150},
      {{"LargerNegative", 20, 60, 6, 10, 5, Weights::Negative, W, false, 0}, 150},
      {{"LargerRoundingHugeIntegers", 20, 60, 8, 20, 5, Weights::RoundingHugeIntegers, W, true, 0},
       150},
      {{"LargerTotalOf2To53", 20, 80, 6, 20, 5, Weights::TotalOf2To53, W, false, 0}, 150},
      {{"LargerTotalPast2To53", 20, 80, 6, 20, 5, Weights::TotalPast2To53, W, false, 0}, 150},
      // Multiples of one unit that is no power of two: the rational path, its certificate holding
      // (sevenths, mixed decimals) or soon failing so that phases run again on the general path
      // (heavy sevenths, whose sums round by far more than the tolerance).
      {{"Sevenths", 2, 12, 5, 15, 10, Weights::Sevenths, W, false, 0}, 300},
      {{"LargerSevenths", 20, 120, 6, 20, 5, Weights::Sevenths, W, true, 0}, 150},
      {{"HeavySevenths", 2, 12, 5, 15, 10, Weights::HeavySevenths, W, false, 0}, 300},
      {{"LargerHeavySevenths", 20, 100, 8, 30, 5, Weights::HeavySevenths, W, true, 0}, 150},
      {{"MixedDecimals", 2, 12, 5, 15, 10, Weights::MixedDecimals, W, true, 0}, 300},
      {{"LargerMixedDecimals", 20, 100, 8, 20, 5, Weights::MixedDecimals, W, false, 0}, 150},
      {{"MediumSevenths", 200, 400, 16, 10, 2, Weights::Sevenths, W, true, 0}, 6},
      // Long enough for an engine to stop early, or to merge many parallel edges, and get it wrong.
      {{"MediumIntegers", 200, 400, 16, 10, 2, Weights::Integers, W, true, 0}, 6},
      {{"MediumTenths", 200, 400, 16, 10, 2, Weights::Tenths, W, false, 0}, 6},
      // What run answers for a "metric" it cannot read.
      {{"IntMetric", 2, 8, 4, 10, 10, Weights::Integers, Metric::WrongTypeInt, false, 0}, 30},
      {{"BooleanMetric", 2, 8, 4, 10, 10, Weights::Integers, Metric::WrongTypeBoolean, false, 0},
       30},
      {{"OtherGraphsMetric", 2, 8, 4, 10, 10, Weights::Integers, Metric::OtherGraph, true, 0}, 30},
  };
  families.insert(families.end(), more.begin(), more.end());
  return families;
}

class SameSelectionAsReference : public ::testing::TestWithParam<IdentityFamily> {};

TEST_P(SameSelectionAsReference, OnEverySeed) {
  const Family& family = GetParam().family;
  for (unsigned seed = 1; seed <= GetParam().seeds; ++seed) {
    const CutGraph drawn = drawGraph(family, seed);
    HostGraph host(drawn, family.idGaps, seed);
    const RunOutcome expected = runReference(host, family.metric);
    const RunOutcome outcome = runMinimumCut(host, family.metric);
    ASSERT_EQ(outcome.ran, expected.ran) << family.name << " seed " << seed << ": " << drawn;
    ASSERT_EQ(selectedIndexes(outcome.selected), selectedIndexes(expected.selected))
        << family.name << " seed " << seed << ": " << drawn;
  }
}

INSTANTIATE_TEST_SUITE_P(RandomMultigraphs, SameSelectionAsReference,
                         ::testing::ValuesIn(identityFamilies()),
                         [](const ::testing::TestParamInfo<IdentityFamily>& info) {
                           return std::string(info.param.family.name);
                         });

}  // namespace
}  // namespace mincut
