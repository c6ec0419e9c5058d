#ifndef KESTRIN_ITERATOR_H
#define KESTRIN_ITERATOR_H

namespace ksn {

// The iteration interface of every sequence the host hands out (nodes, edges, the edges at a
// node). Protocol: the producer creates the iterator on the heap and the receiver owns it; call
// next() only after hasNext() answered true; delete the iterator exactly once, walked to its end
// or not. ksnForEach (ForEach.h) does all of this.
template <typename itType>
struct Iterator {
  virtual ~Iterator() {}
  // The current element; moves on to the following one. Precondition: hasNext() was true.
  virtual itType next() = 0;
  virtual bool hasNext() = 0;
};

}  // namespace ksn

#endif
