#ifndef KESTRIN_NODE_H
#define KESTRIN_NODE_H

#include <climits>
#include <cstddef>
#include <functional>

namespace ksn {

// The handle of a node: a single 32-bit id. A default-constructed handle holds the invalid id
// (all 32 bits set). Ids are never reused by a graph, so a handle never silently names another
// node after its own was removed.
struct node {
  unsigned int id;
  node() : id(UINT_MAX) {}
  explicit node(unsigned int j) : id(j) {}
  bool isValid() const { return id != UINT_MAX; }
  bool operator==(const node n) const { return id == n.id; }
  bool operator!=(const node n) const { return id != n.id; }
  bool operator<(const node n) const { return id < n.id; }
};

}  // namespace ksn

template <>
struct std::hash<ksn::node> {
  std::size_t operator()(const ksn::node n) const noexcept { return n.id; }
};

#endif
