#ifndef KESTRIN_MEMORY_POOL_H
#define KESTRIN_MEMORY_POOL_H

#include <cstddef>
#include <new>

namespace ksn {

// Gives a class its own free list, so that objects made and dropped at a high rate (the host's
// iterators: one per loop over a node's edges) do not each cost a general-purpose allocation.
// Derive T from MemoryPool<T>. The list is per thread and only ever holds as many blocks as were
// alive at once; it is freed when the thread ends. Under AddressSanitizer the pool steps aside so
// that use-after-free of a pooled object is still caught.
//
// The per-thread list has a destructor, which the C library registers against the library that
// instantiates the pool: such a library is never really unloaded by dlclose. Use it in libraries
// that stay loaded (the core library does), not in plugins that are meant to be unloaded.
template <typename T>
class MemoryPool {
 public:
  static void* operator new(std::size_t size) {
    static_assert(sizeof(T) >= sizeof(Block), "pooled objects hold the free-list link");
#if !defined(__SANITIZE_ADDRESS__)
    FreeList& list = freeList();
    if (size == sizeof(T) && list.head != nullptr) {
      void* block = list.head;
      list.head = list.head->next;
      return block;
    }
#endif
    return ::operator new(size);
  }

  static void operator delete(void* block, [[maybe_unused]] std::size_t size) noexcept {
#if !defined(__SANITIZE_ADDRESS__)
    if (size == sizeof(T) && !threadEnded()) {
      FreeList& list = freeList();
      list.head = ::new (block) Block{list.head};
      return;
    }
#endif
    ::operator delete(block);
  }

 private:
  struct Block {
    Block* next;
  };

  struct FreeList {
    Block* head = nullptr;
    ~FreeList() {
      threadEnded() = true;
      while (head != nullptr) {
        Block* next = head->next;
        ::operator delete(head);
        head = next;
      }
    }
  };

  static FreeList& freeList() {
    static thread_local FreeList list;
    return list;
  }
  // Objects deleted after their thread's list is gone (in a static destructor) bypass the pool.
  static bool& threadEnded() {
    static thread_local bool ended = false;
    return ended;
  }
};

}  // namespace ksn

#endif
