#ifndef KESTRIN_STORED_TYPE_H
#define KESTRIN_STORED_TYPE_H

#include <type_traits>

namespace ksn {

// The value vocabulary of MutableContainer. Scalars (numbers, bools, pointers, enums) are held,
// handed out and compared as themselves; a pointer value is never followed, copied or released.
// Other types are held by value and handed out by const reference.
template <typename TYPE>
struct StoredType {
  typedef TYPE Value;
  typedef TYPE ReturnedValue;
  typedef std::conditional_t<std::is_scalar_v<TYPE>, TYPE, const TYPE&> ReturnedConstValue;

  static ReturnedValue get(const Value& v) { return v; }
  static bool equal(const Value& a, const Value& b) { return a == b; }
  static Value clone(const Value& v) { return v; }
  static void destroy(Value&) {}
  static Value defaultValue() { return Value(); }
};

}  // namespace ksn

#endif
