#ifndef KESTRIN_DATA_SET_H
#define KESTRIN_DATA_SET_H

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <kestrin/Export.h>

namespace ksn {

namespace detail {
// One type-erased value of a data set; it remembers its exact type.
struct KSN_API DataValue {
  virtual ~DataValue();
  virtual std::unique_ptr<DataValue> clone() const = 0;
  virtual const std::type_info& type() const = 0;
};

template <typename T>
struct TypedDataValue final : DataValue {
  explicit TypedDataValue(const T& v) : value(v) {}
  std::unique_ptr<DataValue> clone() const override {
    return std::make_unique<TypedDataValue<T>>(value);
  }
  const std::type_info& type() const override { return typeid(T); }
  T value;
};
}  // namespace detail

// Named values of any copyable type: how a host hands parameter values to a plugin. Names are
// unique (set replaces) and compared exactly (length and bytes, so case matters); entries keep the
// order in which they were first set.
//
// Values are typed: get() copies a value out only into a target of exactly the stored type (a
// DoubleProperty* entry is never read as a BooleanProperty*, nor as an int). Pointers are stored
// as pointers: the data set owns the pointer value, never what it points to.
class KSN_API DataSet {
 public:
  DataSet();
  DataSet(const DataSet& other);
  DataSet(DataSet&& other) noexcept;
  DataSet& operator=(const DataSet& other);
  DataSet& operator=(DataSet&& other) noexcept;
  ~DataSet();

  // Stores value under name, replacing an entry of that name whatever its type.
  template <typename T>
  void set(const std::string& name, const T& value);
  // If the entry named name holds a T, copies it into value and answers true. Otherwise (no such
  // entry, or one of another type) value is unchanged and the answer is false.
  template <typename T>
  bool get(const std::string& name, T& value) const;

  bool exists(const std::string& name) const;
  // Whether name holds a value of exactly type T.
  template <typename T>
  bool holds(const std::string& name) const;
  // The type of name's value, or null when there is no such entry.
  const std::type_info* typeOf(const std::string& name) const;
  // Removes name's entry; answers whether there was one.
  bool remove(const std::string& name);
  // The names in entry order.
  std::vector<std::string> names() const;
  std::size_t size() const { return entries.size(); }

 private:
  const detail::DataValue* find(const std::string& name) const;
  void put(const std::string& name, std::unique_ptr<detail::DataValue> value);

  std::vector<std::pair<std::string, std::unique_ptr<detail::DataValue>>> entries;
};

}  // namespace ksn

#include <kestrin/cxx/DataSet.cxx>

#endif
