#ifndef KESTRIN_CORE_HUGE_PAGES_H
#define KESTRIN_CORE_HUGE_PAGES_H

#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace ksn::detail {

// Asks the kernel to back the whole 2 MiB pages inside [begin, begin + bytes) with huge pages,
// where it offers them only on request (transparent huge pages in "madvise" mode): arrays of
// tens of megabytes filled at random then fault once per 2 MiB instead of once per 4 KiB. Meant
// for memory not touched yet; a hint only, whose failure changes nothing.
inline void adviseHugePages(void* begin, std::size_t bytes) noexcept {
#if defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t HUGE_PAGE = std::uintptr_t{1} << 21;
  if (bytes < 4 * HUGE_PAGE) return;
  const auto from = (reinterpret_cast<std::uintptr_t>(begin) + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
  const auto to = (reinterpret_cast<std::uintptr_t>(begin) + bytes) & ~(HUGE_PAGE - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)begin;
  (void)bytes;
#endif
}

// The spare capacity of items, which the next push_backs fill.
template <typename T>
void adviseHugePagesForRoom(std::vector<T>& items) noexcept {
  adviseHugePages(items.data() + items.size(), (items.capacity() - items.size()) * sizeof(T));
}

}  // namespace ksn::detail

#endif
