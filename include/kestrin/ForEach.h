#ifndef KESTRIN_FOR_EACH_H
#define KESTRIN_FOR_EACH_H

#include <type_traits>

#include <kestrin/Iterator.h>

namespace ksn {

// Owns the iterator of one for-each loop: deletes it when the loop's scope ends, whether the loop
// ran to its end, left early or was left by an exception. A null iterator is a valid empty loop.
template <typename TYPE>
struct _KSN_IT {
  explicit _KSN_IT(Iterator<TYPE>* it) : _it(it) {}
  ~_KSN_IT() { delete _it; }
  _KSN_IT(const _KSN_IT&) = delete;
  _KSN_IT& operator=(const _KSN_IT&) = delete;
  Iterator<TYPE>* _it;
};

// One step of a for-each loop: exactly one hasNext() and, when it answers true, one next()
// assigned to n. When it answers false, n keeps its value.
template <typename TYPE>
inline bool _ksn_if_test(TYPE& n, _KSN_IT<TYPE>& _it) {
  if (_it._it != nullptr && _it._it->hasNext()) {
    n = _it._it->next();
    return true;
  }
  return false;
}

}  // namespace ksn

// ksnForEach(element, iterator) { ... }: walks a host sequence into an existing variable, and
// deletes the iterator however the loop ends.
#define ksnForEach(element, iterator)                                                    \
  for (::ksn::_KSN_IT<std::remove_reference_t<decltype(element)>> _it_foreach(iterator); \
       ::ksn::_ksn_if_test(element, _it_foreach);)

#endif
