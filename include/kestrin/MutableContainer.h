#ifndef KESTRIN_MUTABLE_CONTAINER_H
#define KESTRIN_MUTABLE_CONTAINER_H

#include <deque>
#include <memory>
#include <unordered_map>

#include <kestrin/StoredType.h>

namespace ksn {

namespace detail {
// Read access to the private state, for the container's own tests.
template <typename TYPE>
struct MutableContainerInspector;
}  // namespace detail

// One value per unsigned 32-bit index (a node or edge id); every index holds the default value
// until it is given another one. The container switches by itself between two storage states:
//
// - VECT (dense): a deque holding one value for every index of the range minIndex..maxIndex; the
//   range only grows, at either end, filled with the default.
// - HASH (sparse): a hash map holding only the non-default values.
//
// A store of a non-default value first checks the density of the range widened to take in its
// index (counted before the store): dense turns sparse when fewer than ratio x span indexes hold
// values, sparse turns dense when more than 1.5 x ratio x span do; ranges of fewer than 11
// indexes never switch. ratio is 0.25. Resets to the default never switch.
//
// get() is one range test and one deque index (or one hash lookup) and never allocates. The sparse
// store keeps its load factor at most 0.25, sized for its values when it is made. The index
// 0xFFFFFFFF (the invalid node/edge id) is reserved and never passed. Values are never released:
// a container of pointers does not own what they point to. A failed allocation leaves the
// container as it was before the operation (the state switches build the new store before they
// drop the old one). Containers are not copied.
template <typename TYPE>
class MutableContainer {
  friend struct detail::MutableContainerInspector<TYPE>;

 public:
  MutableContainer();
  ~MutableContainer();
  MutableContainer(const MutableContainer&) = delete;
  MutableContainer& operator=(const MutableContainer&) = delete;

  // Gives index i the value; storing the default erases i's value.
  void set(const unsigned int i, typename StoredType<TYPE>::ReturnedConstValue value);
  // The value of index i, the default when it holds none.
  typename StoredType<TYPE>::ReturnedConstValue get(const unsigned int i) const;
  // Every index back to the default, which becomes value; frees the storage.
  void setAll(typename StoredType<TYPE>::ReturnedConstValue value);
  typename StoredType<TYPE>::ReturnedValue getDefault() const;
  bool hasNonDefaultValue(const unsigned int i) const;
  unsigned int numberOfNonDefaultValues() const;
  // Calls visit(i, value) for every index i whose value is not the default: in increasing index
  // order while dense, in no particular order while sparse. O(range) while dense, O(values) while
  // sparse, where get() on every index would cost O(range) lookups. visit must not change the
  // container.
  template <typename Visit>
  void forEachNonDefault(Visit&& visit) const;

 private:
  // A fixed underlying type makes every int a valid State, so an overwritten state is a value the
  // default branches can see and report, not undefined behaviour the compiler may assume away.
  enum State : int { VECT = 0, HASH = 1 };

  void vectset(const unsigned int i, typename StoredType<TYPE>::Value value);
  void compress(unsigned int min, unsigned int max, unsigned int nbElements);
  void vecttohash();
  void hashtovect();
  void reportState(const char* signature) const;

  std::unique_ptr<std::deque<typename StoredType<TYPE>::Value>> vData;
  std::unique_ptr<std::unordered_map<unsigned int, typename StoredType<TYPE>::Value>> hData;
  unsigned int minIndex;
  unsigned int maxIndex;
  typename StoredType<TYPE>::Value defaultValue;
  State state;
  unsigned int elementInserted;
  double ratio;
  bool compressing;
};

}  // namespace ksn

#include <kestrin/cxx/MutableContainer.cxx>

#endif
