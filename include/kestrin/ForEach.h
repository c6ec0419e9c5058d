#ifndef KESTRIN_FOR_EACH_H
#define KESTRIN_FOR_EACH_H

#include <type_traits>

#include <kestrin/Iterator.h>

namespace ksn {
namespace detail {

// Owns the iterator of one for-each loop: deletes it when the loop's scope ends, whether the loop
// ran to its end, left early or was left by an exception. A null iterator is a valid empty loop.
template <typename TYPE>
struct ForEachOwner {
  explicit ForEachOwner(Iterator<TYPE>* it) : _it(it) {}
  ~ForEachOwner() { delete _it; }
  ForEachOwner(const ForEachOwner&) = delete;
  ForEachOwner& operator=(const ForEachOwner&) = delete;
  Iterator<TYPE>* _it;
};

// One step of a for-each loop: exactly one hasNext() and, when it answers true, one next()
// assigned to n. When it answers false, n keeps its value.
template <typename TYPE>
inline bool forEachStep(TYPE& n, ForEachOwner<TYPE>& _it) {
  if (_it._it != nullptr && _it._it->hasNext()) {
    n = _it._it->next();
    return true;
  }
  return false;
}

}  // namespace detail
}  // namespace ksn

// ksnForEach(element, iterator) { ... }: walks a host sequence into an existing variable, and
// deletes the iterator however the loop ends.
#define ksnForEach(element, iterator)                                                       \
  for (::ksn::detail::ForEachOwner<std::remove_reference_t<decltype(element)>> _it_foreach( \
           iterator);                                                                       \
       ::ksn::detail::forEachStep(element, _it_foreach);)

#endif
