/*
 * Keeps named values of mixed types in a vector of name and owning pointer, searched from the
 * front, with new names added at the end. Copying clones every value, while moving hands the
 * pointers over.
 */
#include <kestrin/DataSet.h>

namespace ksn {

detail::DataValue::~DataValue() = default;

DataSet::DataSet() = default;
DataSet::DataSet(DataSet&& other) noexcept = default;
DataSet& DataSet::operator=(DataSet&& other) noexcept = default;
DataSet::~DataSet() = default;

DataSet::DataSet(const DataSet& other) {
  entries.reserve(other.entries.size());
  for (const auto& entry : other.entries) entries.emplace_back(entry.first, entry.second->clone());
}

// The copy is complete before the swap, so a clone() that throws leaves this set unchanged.
DataSet& DataSet::operator=(const DataSet& other) {
  if (this != &other) {
    DataSet copy(other);
    entries.swap(copy.entries);
  }
  return *this;
}

// The set still owns the result, which dangles once that name is put again or removed.
const detail::DataValue* DataSet::find(const std::string& name) const {
  for (const auto& entry : entries) {
    if (entry.first == name) return entry.second.get();
  }
  return nullptr;
}

// Replacing keeps the entry's place: after putting a, b and a again, names() gives a, b.
void DataSet::put(const std::string& name, std::unique_ptr<detail::DataValue> value) {
  for (auto& entry : entries) {
    if (entry.first == name) {
      entry.second = std::move(value);
      return;
    }
  }
  entries.emplace_back(name, std::move(value));
}

bool DataSet::exists(const std::string& name) const {
  return find(name) != nullptr;
}

const std::type_info* DataSet::typeOf(const std::string& name) const {
  const detail::DataValue* value = find(name);
  return value != nullptr ? &value->type() : nullptr;
}

bool DataSet::remove(const std::string& name) {
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->first == name) {
      entries.erase(it);
      return true;
    }
  }
  return false;
}

std::vector<std::string> DataSet::names() const {
  std::vector<std::string> result;
  result.reserve(entries.size());
  for (const auto& entry : entries) result.push_back(entry.first);
  return result;
}

}  // namespace ksn
