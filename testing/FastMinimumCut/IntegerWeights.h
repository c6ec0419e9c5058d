#ifndef KESTRIN_TESTING_FAST_MINIMUM_CUT_INTEGER_WEIGHTS_H
#define KESTRIN_TESTING_FAST_MINIMUM_CUT_INTEGER_WEIGHTS_H

#include <cstddef>

#include "Buffer.h"
#include "CsrGraph.h"

namespace fastcut {

// The engine's whole-number weights for the edges' double weights, so that every sum it forms is
// exact and the order in which merging adds weights cannot change an answer.
//
// - Whole weights whose sum is at most 2^63 are taken as they are: the engine's minimum is then
//   the exact minimum.
// - Any other weights are scaled by 2^k, the largest power of two with W * 2^k <= 2^63 (W the sum
//   of all weights), and rounded to the nearest whole number, an error of at most 1/2 per edge.
//   The scaled weight of a cut C is then within |C| / 2 of 2^k times its true weight, so the cut
//   C of lightest scaled weight truly weighs at most (|C| + |C*|) / 2^(k+1) <= m / 2^k more than
//   a true minimum cut C*. As 2^-k <= W * 2^-62 and m < 2^32 (edge ids are 32-bit), the excess is below
//   W * 2^-30 < 1e-9 * W: no cut lighter by more than 1e-9 of the total weight can be missed.
//   The scaled sum stays below 2^63 + m / 2, so no sum overflows.
//
// Answers false, leaving out as it may be, when a weight is negative, not a number or infinite: the
// engine's guarantees do not hold for such weights.
bool toIntegerWeights(const double* weights, std::size_t count, Buffer<Weight>& out);

}  // namespace fastcut

#endif
