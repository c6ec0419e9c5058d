#ifndef KESTRIN_CORE_GRAPH_STORAGE_H
#define KESTRIN_CORE_GRAPH_STORAGE_H

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include <kestrin/Graph.h>

namespace ksn::detail {

class EdgeIdIterator;

// The halves attached to one node: a slice of a bulk array of the graph (laid out by createEdges
// for a graph without edges, one allocation for every node), or an array of its own once it needs
// more room than its slice has. Room is made by reserve (push_back never allocates), as with the
// vectors it replaces.
class HalfList {
 public:
  HalfList() = default;
  HalfList(const HalfList&) = delete;
  HalfList& operator=(const HalfList&) = delete;
  HalfList(HalfList&& other) noexcept
      : data_(other.data_), size_(other.size_), capacity_(other.capacity_), owned_(other.owned_) {
    other.data_ = nullptr;
    other.size_ = other.capacity_ = 0;
    other.owned_ = false;
  }
  HalfList& operator=(HalfList&& other) noexcept {
    if (this != &other) {
      release();
      data_ = other.data_;
      size_ = other.size_;
      capacity_ = other.capacity_;
      owned_ = other.owned_;
      other.data_ = nullptr;
      other.size_ = other.capacity_ = 0;
      other.owned_ = false;
    }
    return *this;
  }
  ~HalfList() { release(); }

  std::size_t size() const noexcept { return size_; }
  std::size_t capacity() const noexcept { return capacity_; }
  unsigned int operator[](std::size_t i) const noexcept { return data_[i]; }
  unsigned int& operator[](std::size_t i) noexcept { return data_[i]; }
  unsigned int back() const noexcept { return data_[size_ - 1]; }
  const unsigned int* begin() const noexcept { return data_; }
  const unsigned int* end() const noexcept { return data_ + size_; }
  // Needs room (capacity() > size()).
  void push_back(unsigned int half) noexcept { data_[size_++] = half; }
  void pop_back() noexcept { --size_; }
  // At least count slots; moves the halves to an array of its own when the slice is too small.
  void reserve(std::size_t count);
  // Takes the slice [slice, slice + count) of a bulk array the graph owns, holding count halves
  // already written there; what the list held (nothing) is given back.
  void adopt(unsigned int* slice, unsigned int count) noexcept {
    release();
    data_ = slice;
    size_ = capacity_ = count;
  }

 private:
  void release() noexcept {
    if (owned_) delete[] data_;
    owned_ = false;
  }

  unsigned int* data_ = nullptr;
  unsigned int size_ = 0;
  unsigned int capacity_ = 0;
  bool owned_ = false;
};

// The graph of newGraph(). Each edge e has two halves, 2e (its source end) and 2e + 1 (its target
// end); every node keeps the halves attached to it in a contiguous array, and every half knows its
// position there, so detaching one is a swap with the node's last half: O(1), and iterating a
// node's edges walks contiguous memory. Alive nodes and edges are also kept in dense lists with
// the same swap-on-removal rule, for O(1) iteration steps and O(1) removal. The edges' list is
// kept only from the first removal of an edge on: until then the alive edges are the ids
// 0..edgeIdBound()-1 in order, which needs no list (8 bytes an edge less for a graph that is
// built and read, as the host's graphs are). Likewise each half's position in its node's array is
// kept only from the first detach on (a removal or a reconnection), found then from the arrays.
class GraphStorage final : public Graph {
 public:
  GraphStorage() = default;
  ~GraphStorage() override = default;

  node createNode() override;
  void removeNode(const node n, bool deleteInAllGraphs) override;
  edge createEdge(const node source, const node target) override;
  void removeEdge(const edge e) override;
  void reconnectEdge(const edge e, const node newSource, const node newTarget) override;
  void reserveNodes(unsigned int count) override;
  void reserveEdges(unsigned int count) override;
  edge createEdges(const std::pair<unsigned int, unsigned int>* ends, std::size_t count) override;

  Iterator<node>* nodeIterator() const override;
  Iterator<edge>* edgeIterator() const override;
  Iterator<edge>* incidentEdgeIterator(const node n) const override;

  unsigned int nodeCount() const override { return static_cast<unsigned int>(nodeList.size()); }
  unsigned int edgeCount() const override {
    return static_cast<unsigned int>(edgesInIdOrder ? edgeEnds.size() : edgeList.size());
  }
  unsigned int nodeIdBound() const override {
    return static_cast<unsigned int>(nodePosition.size());
  }
  unsigned int edgeIdBound() const override { return static_cast<unsigned int>(edgeEnds.size()); }
  bool isElement(const node n) const override {
    return n.id < nodePosition.size() && nodePosition[n.id] != ABSENT;
  }
  bool isElement(const edge e) const override {
    return e.id < edgeEnds.size() && edgeEnds[e.id].ends[0] != ABSENT;
  }
  unsigned int degreeOf(const node n) const override {
    return isElement(n) ? static_cast<unsigned int>(adjacency[n.id].size()) : 0;
  }
  node edgeSource(const edge e) const override {
    return e.id < edgeEnds.size() ? node(edgeEnds[e.id].ends[0]) : node();
  }
  node edgeTarget(const edge e) const override {
    return e.id < edgeEnds.size() ? node(edgeEnds[e.id].ends[1]) : node();
  }
  node oppositeEnd(const edge e, const node n) const override;

 private:
  friend class EdgeIdIterator;
  static constexpr unsigned int ABSENT = ~0u;

  // The ends are what queries read, at random, once per visited edge: kept apart from the
  // bookkeeping so that more of them share a cache line. A removed edge's ends are ABSENT.
  struct EdgeEnds {
    unsigned int ends[2];  // source, target
  };
  struct EdgeSlots {
    unsigned int slots[2];  // position of each half in its end's adjacency
  };

  void checkNode(const node n, const char* operation) const;
  void checkEdge(const edge e, const char* operation) const;
  void attachHalf(unsigned int half, unsigned int nodeId);
  void detachHalf(unsigned int half);
  void dropFromList(std::vector<unsigned int>& list, std::vector<unsigned int>& position,
                    unsigned int id);
  // Makes the edges' list and positions, before the first edge is removed. O(m), may throw.
  void keepEdgeList();
  // Finds every half's slot in its node's array, before the first detach. O(n + m), may throw.
  void keepSlots();

  // The edges of a graph without any laid out at once: every node's halves in one array.
  edge createFirstEdges(const std::pair<unsigned int, unsigned int>* ends, std::size_t count,
                        std::vector<unsigned int>& degree);

  std::vector<HalfList> adjacency;                   // by node id: attached halves
  std::vector<std::unique_ptr<unsigned int[]>> bulkHalves;  // the slices' arrays
  std::vector<unsigned int> nodePosition;            // by node id: index in nodeList, or ABSENT
  std::vector<unsigned int> nodeList;                // alive node ids
  std::vector<EdgeEnds> edgeEnds;                    // by edge id
  // Nothing was ever detached: edgeSlots is empty.
  bool slotsKept = false;
  std::vector<EdgeSlots> edgeSlots;                  // by edge id, while slotsKept
  // No edge was ever removed: edgePosition and edgeList are empty, every id is alive, in order.
  bool edgesInIdOrder = true;
  std::vector<unsigned int> edgePosition;            // by edge id: index in edgeList, or ABSENT
  std::vector<unsigned int> edgeList;                // alive edge ids
};

}  // namespace ksn::detail

#endif
