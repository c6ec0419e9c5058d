/*
 * Drains a source iterator into a private copy at construction, then walks only that copy, so the
 * traversal can be restarted without the source.
 */
#include <algorithm>
#include <memory>

template <typename itType>
ksn::StableIterator<itType>::StableIterator(Iterator<itType>* inputIterator, size_t nbElements,
                                            bool deleteIterator, bool sortCopy) {
  // Ownership of the source was handed over: it is released even when the copy throws.
  std::unique_ptr<Iterator<itType>> owned(deleteIterator ? inputIterator : nullptr);
  // Only a capacity hint: the loop below copies however many elements the source yields.
  if (nbElements > 0) sequenceCopy.reserve(nbElements);
  if (inputIterator != nullptr) {
    while (inputIterator->hasNext()) sequenceCopy.push_back(inputIterator->next());
  }
  owned.reset();
  if (sortCopy) std::sort(sequenceCopy.begin(), sequenceCopy.end());
  // Taken last, since growth of sequenceCopy can invalidate earlier iterators.
  copyIterator = sequenceCopy.begin();
}

template <typename itType>
itType ksn::StableIterator<itType>::next() {
  // Requires hasNext() to be true.
  return *copyIterator++;
}

template <typename itType>
bool ksn::StableIterator<itType>::hasNext() {
  return copyIterator != sequenceCopy.end();
}

template <typename itType>
void ksn::StableIterator<itType>::restart() {
  copyIterator = sequenceCopy.begin();
}
