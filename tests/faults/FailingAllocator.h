#ifndef KESTRIN_TESTS_FAULTS_FAILING_ALLOCATOR_H
#define KESTRIN_TESTS_FAULTS_FAILING_ALLOCATOR_H

// The test program that links FailingAllocator.cpp replaces every global operator new and delete.
// Once armed with n, the n-th allocation from then on throws std::bad_alloc (the nothrow forms
// answer null); only that one fails, so the code that handles the failure may allocate again.
// It also counts the blocks alive, so that a test can see a leak without a leak checker.

#include <cstddef>

namespace faults {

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

// While alive, allocations neither count nor fail: for code that cannot take an exception.
class Suspend {
 public:
  Suspend() noexcept;
  ~Suspend();
  Suspend(const Suspend&) = delete;
  Suspend& operator=(const Suspend&) = delete;
};

}  // namespace faults

#endif
