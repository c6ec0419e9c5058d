#ifndef KESTRIN_STABLE_ITERATOR_H
#define KESTRIN_STABLE_ITERATOR_H

#include <cstddef>
#include <vector>

#include <kestrin/Iterator.h>

namespace ksn {

// A snapshot of a sequence, for a loop that changes what it walks (e.g. reconnecting the edges of
// the very node whose edges it visits). The constructor copies the whole source at once, in the
// source's order, so later changes of the graph add, drop and reorder nothing.
//
// - inputIterator: the source; with deleteIterator true the snapshot takes ownership and deletes
//   it as soon as it is copied (also when copying fails).
// - nbElements: a size hint; 0 lets the copy grow as it goes.
// - sortCopy: sort the copy by the element's operator< instead of keeping the source order.
//
// hasNext() and next() are O(1), allocate nothing and check nothing.
template <typename itType>
struct StableIterator : public Iterator<itType> {
  explicit StableIterator(Iterator<itType>* inputIterator, size_t nbElements = 0,
                          bool deleteIterator = true, bool sortCopy = false);
  ~StableIterator() override {}
  itType next() override;
  bool hasNext() override;
  // Starts the walk over the same snapshot again.
  void restart();

 protected:
  std::vector<itType> sequenceCopy;
  typename std::vector<itType>::const_iterator copyIterator;
};

}  // namespace ksn

#include <kestrin/cxx/StableIterator.cxx>

#endif
