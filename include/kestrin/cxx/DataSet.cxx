// Files each value under a name together with its static type T, which later lookups must match
// exactly.
template <typename T>
void ksn::DataSet::set(const std::string& name, const T& value) {
  put(name, std::make_unique<detail::TypedDataValue<T>>(value));
}

template <typename T>
bool ksn::DataSet::get(const std::string& name, T& value) const {
  const detail::DataValue* stored = find(name);
  // The static_cast below relies on this test; an int asked for as double gives false and leaves
  // value untouched.
  if (stored == nullptr || stored->type() != typeid(T)) return false;
  value = static_cast<const detail::TypedDataValue<T>*>(stored)->value;
  return true;
}

template <typename T>
bool ksn::DataSet::holds(const std::string& name) const {
  const detail::DataValue* stored = find(name);
  return stored != nullptr && stored->type() == typeid(T);
}
