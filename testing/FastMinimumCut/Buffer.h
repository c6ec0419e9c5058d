#ifndef KESTRIN_TESTING_FAST_MINIMUM_CUT_BUFFER_H
#define KESTRIN_TESTING_FAST_MINIMUM_CUT_BUFFER_H

#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

namespace fastcut {

// A fixed-size array of a trivial type whose elements start uninitialised: the engine's arrays are
// written in full before they are read, and a zero fill of every one of them would cost a pass
// over memory per round. zeroed() asks for the fill where it is needed. Move-only.
template <typename T>
class Buffer {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  Buffer() = default;
  explicit Buffer(std::size_t count) : data_(count == 0 ? nullptr : new T[count]), size_(count) {}

  static Buffer zeroed(std::size_t count) {
    Buffer buffer(count);
    if (count != 0) std::memset(static_cast<void*>(buffer.data_.get()), 0, count * sizeof(T));
    return buffer;
  }

  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  T* data() { return data_.get(); }
  const T* data() const { return data_.get(); }
  std::size_t size() const { return size_; }
  void release() {
    data_.reset();
    size_ = 0;
  }

 private:
  std::unique_ptr<T[]> data_;
  std::size_t size_ = 0;
};

}  // namespace fastcut

#endif
