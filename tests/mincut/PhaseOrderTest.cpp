// Which of several equally light cuts is selected follows from the phases: each phase starts
// from the node with the smallest id, then takes the node most heavily joined to the nodes taken
// so far (weights within 1e-9 of each other count as equal and go to the smaller id); the last
// node taken is cut off, and a later phase replaces the best cut only when strictly lighter. On
// these graphs the first lightest phase is worked out by hand, so its cut is the answer.
#include <limits>

#include <gtest/gtest.h>

#include "CutOracle.h"
#include "PluginHarness.h"
#include "SelectionCase.h"

namespace mincut {
namespace {

// e0 = 0-1, e1 = 0-2, e2 = 1-2. After node 0, nodes 1 and 2 are joined to it by e0 and e1: when
// they tie, node 1 is taken and node 2 cut off (e1, e2); when e1 is heavier, node 2 is taken and
// node 1 cut off (e0, e2).
CutGraph triangle(double w0, double w1, double w2) {
  return {3, {{0, 1, w0}, {0, 2, w1}, {1, 2, w2}}};
}

class MinimumCutPhases : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(MinimumCutPhases, SelectTheCutOfTheFirstLightestPhase) {
  expectSelection(GetParam());
}

// Phase 1 cuts node 2 off through e1, which weighs NaN; phase 2 cuts e0 off, weight 1.
const CutGraph NAN_PATH{3, {{0, 1, 1}, {1, 2, std::numeric_limits<double>::quiet_NaN()}}};

const SelectionCase PHASE_CASES[] = {
    // Every phase cuts weight 2: the first one stays.
    {"UnitTriangleTieGoesToTheSmallerId", triangle(1, 1, 1), Metric::Weights, true, {1, 2}},
    // A tie by the tolerance: the answer weighs 2 + 1e-10 although cutting node 1 weighs 2.
    {"WeightsATenthOfTheToleranceApartTie",
     triangle(1, 1 + 1e-10, 1),
     Metric::Weights,
     true,
     {1, 2}},
    {"WeightsTenTimesTheToleranceApartDoNotTie",
     triangle(1, 1 + 1e-8, 1),
     Metric::Weights,
     true,
     {0, 2}},
    // The tolerance is absolute: at a million, 1e-8 apart is still no tie.
    {"ToleranceIsAbsoluteNotRelative",
     triangle(1e6, 1e6 + 1e-8, 1e6),
     Metric::Weights,
     true,
     {0, 2}},
    // Phase 1 takes 0, then 1 (tie with 3), then cuts 3 off (2 and 3 tie): e2, e3.
    {"UnitFourCycleFirstPhaseWins",
     {4, {{0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {3, 0, 1}}},
     Metric::Weights,
     true,
     {2, 3}},
    // Phase 1 cuts node 3 off (weight 11), merging it into 2; phase 2 cuts the merged node off
    // (e2 and the reconnected e3, weight 2), which is strictly lighter and replaces it.
    {"LaterStrictlyLighterPhaseCutsAMergedNode",
     {4, {{0, 1, 10}, {2, 3, 10}, {0, 2, 1}, {1, 3, 1}}},
     Metric::Weights,
     true,
     {2, 3}},
    // A cut whose weight is not a number is never the best, not even as the first one found.
    {"CutWeighingNotANumberIsNeverTheBest", NAN_PATH, Metric::Weights, true, {0}},
};

INSTANTIATE_TEST_SUITE_P(HandWorked, MinimumCutPhases, ::testing::ValuesIn(PHASE_CASES), caseName);

}  // namespace
}  // namespace mincut
