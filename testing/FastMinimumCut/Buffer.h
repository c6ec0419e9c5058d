#ifndef KESTRIN_TESTING_FAST_MINIMUM_CUT_BUFFER_H
#define KESTRIN_TESTING_FAST_MINIMUM_CUT_BUFFER_H

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

namespace fastcut {

namespace detail {

constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;

inline void* allocateBytes(std::size_t bytes, bool hugePages) {
  if (hugePages && bytes >= 2 * HUGE_PAGE) {
    const std::size_t rounded = (bytes + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
    void* memory = std::aligned_alloc(HUGE_PAGE, rounded);
    if (memory == nullptr) throw std::bad_alloc();
    madvise(memory, rounded, MADV_HUGEPAGE);
    return memory;
  }
  void* memory = std::malloc(bytes == 0 ? 1 : bytes);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

struct FreeBytes {
  void operator()(void* memory) const { std::free(memory); }
};

}  // namespace detail

// A fixed-size array of a trivial type whose elements start uninitialised: the engine's arrays are
// written in full before they are read, and a zero fill of every one of them would cost a pass
// over memory per round. zeroed() asks for the fill where it is needed. Move-only. Throws
// std::bad_alloc when there is no memory for it.
//
// RANDOM_ACCESS arrays of a few megabytes and more are placed on 2 MiB boundaries and offered to
// the kernel for huge pages: a scan reads them at random places, where 4 KiB pages cost a TLB miss
// nearly every time (the scans of a round on 10^7 edges take a third less time). Arrays that are
// read in order are not: the kernel clears a huge page whole and may first compact memory for it,
// which costs more than it saves there. The kernel may decline; the array works the same.
template <typename T>
class Buffer {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  enum Access { SEQUENTIAL, RANDOM_ACCESS };

  Buffer() = default;
  explicit Buffer(std::size_t count, Access access = SEQUENTIAL)
      : data_(count == 0 ? nullptr
                         : detail::allocateBytes(count * sizeof(T), access == RANDOM_ACCESS)),
        size_(count) {}

  static Buffer zeroed(std::size_t count, Access access = SEQUENTIAL) {
    Buffer buffer(count, access);
    if (count != 0) std::memset(buffer.data_.get(), 0, count * sizeof(T));
    return buffer;
  }

  T& operator[](std::size_t i) { return data()[i]; }
  const T& operator[](std::size_t i) const { return data()[i]; }
  T* data() { return static_cast<T*>(data_.get()); }
  const T* data() const { return static_cast<const T*>(data_.get()); }
  std::size_t size() const { return size_; }
  void release() {
    data_.reset();
    size_ = 0;
  }

 private:
  std::unique_ptr<void, detail::FreeBytes> data_;
  std::size_t size_ = 0;
};

}  // namespace fastcut

#endif
