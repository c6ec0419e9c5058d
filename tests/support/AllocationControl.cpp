/*
 * Replaces the global operator new and delete so that a test can count allocations, watch live
 * blocks and make one chosen allocation fail. The forms of new lead to allocate or
 * allocateAligned, which record the size, ask mustFail and then take the memory, while the forms
 * of delete lead to release. The functions in the allocations namespace only set and read the
 * shared atomic counters, which cover the allocations of all threads.
 */
#include "AllocationControl.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// These have constant initialisers, so they are ready even when the static objects of another file
// allocate first. A value of 0 in armedAt means disarmed.
std::atomic<std::size_t> armedAt{0};
std::atomic<std::size_t> count{0};
std::atomic<bool> failed{false};
std::atomic<long> live{0};
std::atomic<int> suspended{0};
std::atomic<std::size_t> largestRequest{0};

// Raises the maximum without a lock. A failed exchange reloads seen: if 200 is to replace 100 and
// another thread has stored 300, the loop sees 300 and stops.
void note(std::size_t size) noexcept {
  std::size_t seen = largestRequest.load(std::memory_order_relaxed);
  while (size > seen &&
         !largestRequest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
  }
}

// Whether this allocation is the one that must fail.
bool mustFail() noexcept {
  // Returns before counting, so a suspended allocation does not use up the armed number.
  if (suspended.load(std::memory_order_relaxed) > 0) return false;
  const std::size_t n = count.fetch_add(1, std::memory_order_relaxed) + 1;
  const std::size_t at = armedAt.load(std::memory_order_relaxed);
  // After arm(3) the third counted allocation has n == 3 and fails. The exchange on failed keeps
  // it to one failure even if resetCount makes n pass 3 again.
  if (at != 0 && n == at && !failed.exchange(true)) return true;
  return false;
}

void* allocate(std::size_t size) {
  note(size);
  if (mustFail()) throw std::bad_alloc();
  // malloc(0) may answer null, which would look like exhausted memory, so at least one byte is
  // requested.
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  live.fetch_add(1, std::memory_order_relaxed);
  return p;
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
  note(size);
  if (mustFail()) throw std::bad_alloc();
  void* p = nullptr;
  // posix_memalign takes no alignment below the size of a pointer, so smaller ones are raised to
  // it.
  const std::size_t align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
  if (posix_memalign(&p, align, size == 0 ? 1 : size) != 0) throw std::bad_alloc();
  live.fetch_add(1, std::memory_order_relaxed);
  return p;
}

// Serves both kinds of block, since free also accepts memory from posix_memalign.
void release(void* p) noexcept {
  if (p == nullptr) return;
  live.fetch_sub(1, std::memory_order_relaxed);
  std::free(p);
}

}  // namespace

namespace kestrin::test::allocations {

void arm(std::size_t n) noexcept {
  failed = false;
  count = 0;
  armedAt = n;
}
// Leaves failed and count alone, so a test can read them after disarming.
void disarm() noexcept {
  armedAt = 0;
}
bool hasFailed() noexcept {
  return failed;
}
std::size_t allocationCount() noexcept {
  return count;
}
void resetCount() noexcept {
  count = 0;
}
long liveBlocks() noexcept {
  return live;
}
std::size_t largest() noexcept {
  return largestRequest.load(std::memory_order_relaxed);
}
void resetLargest() noexcept {
  largestRequest.store(0, std::memory_order_relaxed);
}
bool observable() noexcept {
  const std::size_t before = count.load();
  // A direct call, since a new-expression paired with its delete may be optimised away.
  ::operator delete(::operator new(16));
  // Also false while a Suspend is alive, because suspended allocations are not counted.
  return count.load() != before;
}

// A counter rather than a flag, so that nested suspensions end only with the outermost one.
Suspend::Suspend() noexcept {
  ++suspended;
}
Suspend::~Suspend() {
  --suspended;
}

}  // namespace kestrin::test::allocations

void* operator new(std::size_t size) {
  return allocate(size);
}
void* operator new[](std::size_t size) {
  return allocate(size);
}
// The function is noexcept, so an exception that escaped would end the program; it is turned into
// the null answer here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocateAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  try {
    return allocateAligned(size, alignment);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  try {
    return allocateAligned(size, alignment);
  } catch (...) {
    return nullptr;
  }
}

void operator delete(void* p) noexcept {
  release(p);
}
void operator delete[](void* p) noexcept {
  release(p);
}
// The size is not needed, as free finds the extent of the block itself.
void operator delete(void* p, std::size_t) noexcept {
  release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  release(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  release(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  release(p);
}
