#ifndef KESTRIN_TESTS_CORE_TEST_SUPPORT_H
#define KESTRIN_TESTS_CORE_TEST_SUPPORT_H

#include <cstddef>
#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <utility>
#include <vector>

#include <kestrin/Edge.h>
#include <kestrin/ForEach.h>
#include <kestrin/Graph.h>
#include <kestrin/Iterator.h>
#include <kestrin/Node.h>

namespace ksn_test {

// Everything a test wants to know about how an iterator was used.
struct IteratorLog {
  int deletions = 0;
  int hasNextCalls = 0;
  int nextCalls = 0;
};

// Walks a fixed list and records its calls and its deletion; it throws from next() at position
// throwAt, for the tests of exception paths.
template <typename T>
class CountingIterator final : public ksn::Iterator<T> {
 public:
  CountingIterator(std::vector<T> items, IteratorLog& log,
                   std::size_t throwAt = static_cast<std::size_t>(-1))
      : items(std::move(items)), log(log), throwAt(throwAt) {}
  ~CountingIterator() override { ++log.deletions; }
  T next() override {
    ++log.nextCalls;
    if (position == throwAt) throw std::runtime_error("source failed");
    return items[position++];
  }
  bool hasNext() override {
    ++log.hasNextCalls;
    return position < items.size();
  }

 private:
  std::vector<T> items;
  IteratorLog& log;
  std::size_t throwAt;
  std::size_t position = 0;
};

template <typename T>
std::vector<T> drain(ksn::Iterator<T>* it) {
  std::vector<T> out;
  T element;
  ksnForEach(element, it) out.push_back(element);
  return out;
}

inline std::vector<ksn::node> nodesOf(const ksn::Graph& g) {
  return drain(g.nodeIterator());
}
inline std::vector<ksn::edge> edgesOf(const ksn::Graph& g) {
  return drain(g.edgeIterator());
}
inline std::vector<ksn::edge> edgesAt(const ksn::Graph& g, ksn::node n) {
  return drain(g.incidentEdgeIterator(n));
}

inline std::vector<ksn::node> nodes(std::initializer_list<unsigned int> ids) {
  std::vector<ksn::node> out;
  for (unsigned int id : ids) out.emplace_back(id);
  return out;
}
inline std::vector<ksn::edge> edges(std::initializer_list<unsigned int> ids) {
  std::vector<ksn::edge> out;
  for (unsigned int id : ids) out.emplace_back(id);
  return out;
}

}  // namespace ksn_test

// Readable failure messages for handles.
namespace ksn {
inline void PrintTo(const node n, std::ostream* os) {
  *os << "node(" << n.id << ")";
}
inline void PrintTo(const edge e, std::ostream* os) {
  *os << "edge(" << e.id << ")";
}
}  // namespace ksn

#endif
