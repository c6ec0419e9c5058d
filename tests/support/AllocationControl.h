#ifndef KESTRIN_TESTS_SUPPORT_ALLOCATION_CONTROL_H
#define KESTRIN_TESTS_SUPPORT_ALLOCATION_CONTROL_H

// A test program that links the kestrin-test-allocator object library replaces every global
// operator new and delete with these, which count, measure and, when armed, fail:
// - once armed with n, the n-th allocation from then on throws std::bad_alloc (the nothrow forms
//   answer null); only that one fails, so the code that handles the failure may allocate again;
// - allocations are counted, and the blocks alive, so that a test sees a leak or a reallocation
//   per call without a leak checker;
// - the largest single request is kept: a reader that trusts a header and reserves for 2^32
//   edges asks for gigabytes at once, even where the system would let it have them lazily.
// A memory checker (valgrind) may take operator new over again: observable() says whether the
// program's allocations reach these.

#include <cstddef>

namespace kestrin::test::allocations {

// The n-th allocation (1-based) from now fails; n = 0 disarms.
void arm(std::size_t n) noexcept;
void disarm() noexcept;
// Whether the armed allocation has failed since arm().
bool hasFailed() noexcept;
// Allocations since arm() (or since the last resetCount()).
std::size_t allocationCount() noexcept;
void resetCount() noexcept;
// Blocks from operator new not yet given back.
long liveBlocks() noexcept;
// The largest single request since the last resetLargest().
std::size_t largest() noexcept;
void resetLargest() noexcept;
// Whether an allocation of this program reaches the counter (ask it while disarmed).
bool observable() noexcept;

// While alive, allocations neither count nor fail: for code that cannot take an exception.
class Suspend {
 public:
  Suspend() noexcept;
  ~Suspend();
  Suspend(const Suspend&) = delete;
  Suspend& operator=(const Suspend&) = delete;
};

}  // namespace kestrin::test::allocations

#endif
