/*
 * Backs global operator new and delete with malloc, posix_memalign and free, and decides at each
 * allocation whether it must fail. The new forms go through allocate or allocateAligned, which ask
 * mustFail before taking memory; the delete forms end in release. All share a few process-wide
 * atomics, set and read through the faults functions. The dlopen and dlclose wrappers hold a
 * Suspend around the real call.
 */
#include "FailingAllocator.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> armedAt{0};
std::atomic<std::size_t> count{0};
std::atomic<bool> failed{false};
// Not reset by arm or resetCount, so leaks show as a difference between two readings.
std::atomic<long> live{0};
std::atomic<int> suspended{0};

// Whether this allocation is the one that must fail.
bool mustFail() noexcept {
  // Returning before the count keeps suspended allocations from shifting the failure point;
  // allocate still adds them to live.
  if (suspended.load(std::memory_order_relaxed) > 0) return false;
  const std::size_t n = count.fetch_add(1, std::memory_order_relaxed) + 1;
  const std::size_t at = armedAt.load(std::memory_order_relaxed);
  // After arm(3), allocations 1 and 2 pass and the third throws. The exchange keeps it to one
  // failure even if resetCount lets the count reach 3 again.
  if (at != 0 && n == at && !failed.exchange(true)) return true;
  return false;
}

void* allocate(std::size_t size) {
  if (mustFail()) throw std::bad_alloc();
  // malloc(0) may answer null, but operator new must return a non-null pointer, so zero becomes
  // one byte.
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  live.fetch_add(1, std::memory_order_relaxed);
  return p;
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
  if (mustFail()) throw std::bad_alloc();
  void* p = nullptr;
  // posix_memalign rejects alignments below the size of a pointer: with 8-byte pointers, a request
  // for 4 is raised to 8.
  const std::size_t align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
  if (posix_memalign(&p, align, size == 0 ? 1 : size) != 0) throw std::bad_alloc();
  live.fetch_add(1, std::memory_order_relaxed);
  return p;
}

// free takes blocks from both malloc and posix_memalign, so one function serves all delete forms.
// Null leaves early, or live would drop without a matching allocation.
void release(void* p) noexcept {
  if (p == nullptr) return;
  live.fetch_sub(1, std::memory_order_relaxed);
  std::free(p);
}

}  // namespace

namespace faults {

// The target is stored last, after the old count and failure flag are cleared.
void arm(std::size_t n) noexcept {
  failed = false;
  count = 0;
  armedAt = n;
}
// Leaves failed and count alone, so both can still be read afterwards.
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

// A counter rather than a flag, so suspensions may nest; failures resume when the last one ends.
Suspend::Suspend() noexcept {
  ++suspended;
}
Suspend::~Suspend() {
  --suspended;
}

}  // namespace faults

void* operator new(std::size_t size) {
  return allocate(size);
}
void* operator new[](std::size_t size) {
  return allocate(size);
}
// The exception must be caught here: leaving a noexcept function, it would end the program.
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
void operator delete(void* p, std::size_t) noexcept {
  release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  release(p);
}
// Called when a constructor throws inside a new (std::nothrow) expression.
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

// The registry's dlopen and dlclose land here (this program exports them, so they take the
// place of the C library's). The loader is C code that holds its own lock while it runs a
// library's static initialisers: an exception thrown through it would leave the loader locked or
// half-updated, so no allocation fails while it runs, not even in the plugin's registration.
extern "C" void* dlopen(const char* file, int mode) {
  using Real = void* (*)(const char*, int);
  // RTLD_NEXT finds the definition after this one in the search order; calling dlopen by name
  // would recurse.
  static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "dlopen"));
  faults::Suspend quiet;
  return real(file, mode);
}

extern "C" int dlclose(void* handle) {
  using Real = int (*)(void*);
  static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "dlclose"));
  // Covers the library's static destructors too; blocks they free still lower live.
  faults::Suspend quiet;
  return real(handle);
}
