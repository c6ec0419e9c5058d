#ifndef KESTRIN_EDGE_H
#define KESTRIN_EDGE_H

#include <climits>
#include <cstddef>
#include <functional>

namespace ksn {

// The handle of an edge: a single 32-bit id. A default-constructed handle holds the invalid id
// (all 32 bits set). Ids are never reused by a graph, so a handle of a removed edge can still be
// used as a key (the minimum cut relies on this) but never names another edge.
struct edge {
  unsigned int id;
  edge() : id(UINT_MAX) {}
  explicit edge(unsigned int j) : id(j) {}
  bool isValid() const { return id != UINT_MAX; }
  bool operator==(const edge e) const { return id == e.id; }
  bool operator!=(const edge e) const { return id != e.id; }
  bool operator<(const edge e) const { return id < e.id; }
};

}  // namespace ksn

template <>
struct std::hash<ksn::edge> {
  std::size_t operator()(const ksn::edge e) const noexcept { return e.id; }
};

#endif
