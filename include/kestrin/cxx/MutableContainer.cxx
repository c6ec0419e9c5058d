#include <algorithm>
#include <climits>
#include <ostream>

#include <kestrin/Error.h>

template <typename TYPE>
ksn::MutableContainer<TYPE>::MutableContainer()
    : vData(new std::deque<typename StoredType<TYPE>::Value>()),
      minIndex(UINT_MAX),
      maxIndex(UINT_MAX),
      defaultValue(StoredType<TYPE>::defaultValue()),
      state(VECT),
      elementInserted(0),
      ratio(0.25),
      compressing(false) {}

// Defined inside the namespace: a qualified destructor name outside it is not portable C++.
namespace ksn {
template <typename TYPE>
MutableContainer<TYPE>::~MutableContainer() {
  // The storage is owned by unique_ptrs and freed whatever the state; an impossible state is
  // still reported, since it means the container's memory was overwritten.
  if (state != VECT && state != HASH) reportState(__PRETTY_FUNCTION__);
}
}  // namespace ksn

template <typename TYPE>
void ksn::MutableContainer<TYPE>::reportState(const char* signature) const {
  error() << signature << "unexpected state value (serious bug)" << std::endl;
}

template <typename TYPE>
typename ksn::StoredType<TYPE>::ReturnedConstValue ksn::MutableContainer<TYPE>::get(
    const unsigned int i) const {
  if (maxIndex == UINT_MAX) return defaultValue;
  switch (state) {
    case VECT:
      if (i > maxIndex || i < minIndex) return defaultValue;
      return (*vData)[i - minIndex];
    case HASH: {
      auto it = hData->find(i);
      return it != hData->end() ? it->second : defaultValue;
    }
    default:
      reportState(__PRETTY_FUNCTION__);
      return defaultValue;
  }
}

template <typename TYPE>
void ksn::MutableContainer<TYPE>::set(const unsigned int i,
                                      typename StoredType<TYPE>::ReturnedConstValue value) {
  const bool isDefault = StoredType<TYPE>::equal(defaultValue, value);
  if (!compressing && !isDefault) {
    // The flag keeps the check from running again inside this store; it is cleared even when a
    // state switch fails to allocate, so later stores still get their check.
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{compressing};
    compressing = true;
    compress(std::min(minIndex, i), std::max(maxIndex, i), elementInserted);
  }

  if (isDefault) {
    switch (state) {
      case VECT:
        if (maxIndex != UINT_MAX && i >= minIndex && i <= maxIndex) {
          auto& slot = (*vData)[i - minIndex];
          if (!StoredType<TYPE>::equal(slot, defaultValue)) {
            StoredType<TYPE>::destroy(slot);
            slot = defaultValue;
            --elementInserted;
          }
        }
        return;
      case HASH: {
        auto it = hData->find(i);
        if (it != hData->end()) {
          StoredType<TYPE>::destroy(it->second);
          hData->erase(it);
          --elementInserted;
        }
        return;
      }
      default:
        reportState(__PRETTY_FUNCTION__);
        return;
    }
  }

  switch (state) {
    case VECT:
      vectset(i, StoredType<TYPE>::clone(value));
      return;
    case HASH: {
      auto result = hData->insert_or_assign(i, StoredType<TYPE>::clone(value));
      if (result.second) ++elementInserted;
      maxIndex = std::max(maxIndex, i);
      minIndex = std::min(minIndex, i);
      return;
    }
    default:
      reportState(__PRETTY_FUNCTION__);
      maxIndex = std::max(maxIndex, i);
      minIndex = std::min(minIndex, i);
      return;
  }
}

template <typename TYPE>
void ksn::MutableContainer<TYPE>::vectset(const unsigned int i,
                                          typename StoredType<TYPE>::Value value) {
  if (minIndex == UINT_MAX) {
    vData->push_back(value);
    minIndex = maxIndex = i;
    ++elementInserted;
    return;
  }
  // Grow first, then move the bounds: a failed allocation leaves the bounds describing the deque.
  // The next index up is the common case (values set in id order) and needs no default fill.
  if (i == maxIndex + 1) {
    vData->push_back(value);
    maxIndex = i;
    ++elementInserted;
    return;
  }
  if (i > maxIndex) {
    vData->resize(vData->size() + (i - maxIndex), defaultValue);
    maxIndex = i;
  } else if (i < minIndex) {
    vData->insert(vData->begin(), minIndex - i, defaultValue);
    minIndex = i;
  }
  auto& slot = (*vData)[i - minIndex];
  if (StoredType<TYPE>::equal(slot, defaultValue)) ++elementInserted;
  slot = value;
}

template <typename TYPE>
void ksn::MutableContainer<TYPE>::compress(unsigned int min, unsigned int max,
                                           unsigned int nbElements) {
  if (max == UINT_MAX || (max - min) < 10) return;
  const double limitValue = (double(max) - double(min) + 1.0) * ratio;
  switch (state) {
    case VECT:
      if (nbElements < limitValue) vecttohash();
      return;
    case HASH:
      if (nbElements > limitValue * 1.5) hashtovect();
      return;
    default:
      reportState(__PRETTY_FUNCTION__);
      return;
  }
}

template <typename TYPE>
void ksn::MutableContainer<TYPE>::vecttohash() {
  // A sparse container is read far more often than it is written (the cut phase looks a node up
  // for every edge it walks): a low load factor keeps a lookup to one bucket probe in the common
  // case, for a few more bytes per entry.
  auto map = std::make_unique<std::unordered_map<unsigned int, typename StoredType<TYPE>::Value>>();
  map->max_load_factor(0.25f);
  map->reserve(elementInserted);
  unsigned int newMaxIndex = 0;
  unsigned int newMinIndex = UINT_MAX;
  unsigned int moved = 0;
  if (maxIndex != UINT_MAX) {
    for (unsigned int k = minIndex; k <= maxIndex; ++k) {
      const auto& v = (*vData)[k - minIndex];
      if (StoredType<TYPE>::equal(v, defaultValue)) continue;
      map->emplace(k, v);
      newMaxIndex = std::max(newMaxIndex, k);
      newMinIndex = std::min(newMinIndex, k);
      ++moved;
    }
  }
  maxIndex = newMaxIndex;
  minIndex = newMinIndex;
  elementInserted = moved;
  hData = std::move(map);
  vData.reset();
  state = HASH;
}

template <typename TYPE>
void ksn::MutableContainer<TYPE>::hashtovect() {
  // The dense range spans exactly the lowest to the highest key; it is built whole, then swapped
  // in, which gives the same store as moving the entries one by one with default fill.
  auto deque = std::make_unique<std::deque<typename StoredType<TYPE>::Value>>();
  unsigned int newMinIndex = UINT_MAX;
  unsigned int newMaxIndex = UINT_MAX;
  unsigned int moved = 0;
  if (!hData->empty()) {
    newMinIndex = UINT_MAX;
    newMaxIndex = 0;
    for (const auto& entry : *hData) {
      if (StoredType<TYPE>::equal(entry.second, defaultValue)) continue;
      newMinIndex = std::min(newMinIndex, entry.first);
      newMaxIndex = std::max(newMaxIndex, entry.first);
    }
    if (newMinIndex == UINT_MAX) {
      newMaxIndex = UINT_MAX;
    } else {
      deque->resize(size_t(newMaxIndex - newMinIndex) + 1, defaultValue);
      for (const auto& entry : *hData) {
        if (StoredType<TYPE>::equal(entry.second, defaultValue)) continue;
        (*deque)[entry.first - newMinIndex] = entry.second;
        ++moved;
      }
    }
  }
  vData = std::move(deque);
  hData.reset();
  minIndex = newMinIndex;
  maxIndex = newMaxIndex;
  elementInserted = moved;
  state = VECT;
}

template <typename TYPE>
void ksn::MutableContainer<TYPE>::setAll(typename StoredType<TYPE>::ReturnedConstValue value) {
  auto fresh = std::make_unique<std::deque<typename StoredType<TYPE>::Value>>();
  vData = std::move(fresh);
  hData.reset();
  defaultValue = StoredType<TYPE>::clone(value);
  minIndex = maxIndex = UINT_MAX;
  elementInserted = 0;
  state = VECT;
}

template <typename TYPE>
typename ksn::StoredType<TYPE>::ReturnedValue ksn::MutableContainer<TYPE>::getDefault() const {
  return StoredType<TYPE>::get(defaultValue);
}

template <typename TYPE>
bool ksn::MutableContainer<TYPE>::hasNonDefaultValue(const unsigned int i) const {
  return !StoredType<TYPE>::equal(get(i), defaultValue);
}

template <typename TYPE>
unsigned int ksn::MutableContainer<TYPE>::numberOfNonDefaultValues() const {
  return elementInserted;
}

template <typename TYPE>
template <typename Visit>
void ksn::MutableContainer<TYPE>::forEachNonDefault(Visit&& visit) const {
  if (maxIndex == UINT_MAX) return;
  switch (state) {
    case VECT:
      for (unsigned int i = minIndex;; ++i) {
        const auto& value = (*vData)[i - minIndex];
        if (!StoredType<TYPE>::equal(value, defaultValue)) visit(i, value);
        if (i == maxIndex) return;
      }
    case HASH:
      for (const auto& entry : *hData) visit(entry.first, entry.second);
      return;
    default:
      reportState(__PRETTY_FUNCTION__);
      return;
  }
}
