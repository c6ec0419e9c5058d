#include "GraphStorage.h"

#include "HugePages.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <kestrin/MemoryPool.h>

namespace ksn::detail {
namespace {

// Walks a dense id list of the graph (alive nodes or edges). It re-reads the list's size at each
// step, so a graph changed under it cannot make it read out of bounds.
template <typename Handle>
class IdListIterator final : public Iterator<Handle>, public MemoryPool<IdListIterator<Handle>> {
 public:
  explicit IdListIterator(const std::vector<unsigned int>& list) : list(&list) {}
  Handle next() override { return Handle((*list)[position++]); }
  bool hasNext() override { return position < list->size(); }

 private:
  const std::vector<unsigned int>* list;
  std::size_t position = 0;
};

// Walks the halves attached to one node, yielding their edges.
class IncidentEdgeIterator final : public Iterator<edge>, public MemoryPool<IncidentEdgeIterator> {
 public:
  IncidentEdgeIterator(const std::vector<HalfList>& adjacency, unsigned int nodeId)
      : adjacency(&adjacency), nodeId(nodeId) {}
  edge next() override { return edge((*adjacency)[nodeId][position++] >> 1); }
  bool hasNext() override { return position < (*adjacency)[nodeId].size(); }

 private:
  const std::vector<HalfList>* adjacency;
  unsigned int nodeId;
  std::size_t position = 0;
};

}  // namespace

// Walks the alive edges: the ids in order while the graph keeps no list of them, then the list.
// Like IdListIterator it re-reads the bound at each step.
class EdgeIdIterator final : public Iterator<edge>, public MemoryPool<EdgeIdIterator> {
 public:
  explicit EdgeIdIterator(const GraphStorage& graph) : graph(&graph) {}
  edge next() override {
    const std::size_t at = position++;
    return edge(graph->edgesInIdOrder ? static_cast<unsigned int>(at) : graph->edgeList[at]);
  }
  bool hasNext() override {
    return position < (graph->edgesInIdOrder ? graph->edgeEnds.size() : graph->edgeList.size());
  }

 private:
  const GraphStorage* graph;
  std::size_t position = 0;
};

namespace {

// The iterator of an invalid node.
class EmptyEdgeIterator final : public Iterator<edge>, public MemoryPool<EmptyEdgeIterator> {
 public:
  edge next() override { return edge(); }
  bool hasNext() override { return false; }
};

// Makes room for extra more elements with geometric growth (a plain reserve(size() + 1) would
// reallocate at every call), so that the push_backs that follow cannot throw.
template <typename List>
void ensureRoom(List& items, std::size_t extra) {
  if (items.capacity() - items.size() >= extra) return;
  items.reserve(std::max(items.size() + extra, 2 * items.capacity()));
}

// Half ids are 2e and 2e + 1 in 32 bits.
constexpr unsigned int MAX_EDGES = 0x7FFFFFFFu;
constexpr unsigned int MAX_NODES = 0xFFFFFFFEu;

// Hands the halves of a run of edges to a sink grouped by blocks of 2^BLOCK_BITS consecutive node
// ids, batch after batch: straight from the edges, each half's write would miss the cache once the
// graph outgrows it, while a block's nodes fit in a core's cache. Within a block the halves keep
// edge order, so every node gets its halves in edge order. The buffers are made by the
// constructor; place() neither allocates nor throws. Cost: two passes over each batch's ends.
class HalvesByBlock {
 public:
  HalvesByBlock(std::size_t count, unsigned int bound)
      : grouped_(2 * std::min(count, BATCH)),
        blockStart_((std::size_t{bound} >> BLOCK_BITS) + 2) {}

  // ends[0..count) are the edges whose halves are 2 * (first + i) and 2 * (first + i) + 1;
  // sink(node, half) is called once per half.
  template <typename Sink>
  void place(const std::pair<unsigned int, unsigned int>* ends, std::size_t count,
             unsigned int first, Sink&& sink) {
    const std::size_t blocks = blockStart_.size() - 1;
    for (std::size_t from = 0; from < count; from += BATCH) {
      const std::size_t to = std::min(count, from + BATCH);
      std::fill(blockStart_.begin(), blockStart_.end(), 0);
      for (std::size_t i = from; i < to; ++i) {
        ++blockStart_[(ends[i].first >> BLOCK_BITS) + 1];
        ++blockStart_[(ends[i].second >> BLOCK_BITS) + 1];
      }
      for (std::size_t k = 1; k <= blocks; ++k) blockStart_[k] += blockStart_[k - 1];
      for (std::size_t i = from; i < to; ++i) {
        const auto half = static_cast<unsigned int>(2 * (first + i));
        const auto [source, target] = ends[i];
        grouped_[blockStart_[source >> BLOCK_BITS]++] = Half{source, half};
        grouped_[blockStart_[target >> BLOCK_BITS]++] = Half{target, half + 1};
      }
      const std::size_t halves = 2 * (to - from);
      for (std::size_t k = 0; k < halves; ++k) sink(grouped_[k].node, grouped_[k].half);
    }
  }

 private:
  struct Half {
    unsigned int node, half;
  };
  static constexpr unsigned int BLOCK_BITS = 11;
  static constexpr std::size_t BATCH = std::size_t{1} << 22;  // edges; 2 halves of 8 bytes each
  std::vector<Half> grouped_;
  std::vector<std::size_t> blockStart_;
};

}  // namespace

void HalfList::reserve(std::size_t count) {
  if (count <= capacity_) return;
  if (count > 0xFFFFFFFFu) throw std::length_error("a node cannot hold that many edges");
  auto* grown = new unsigned int[count];
  std::copy(data_, data_ + size_, grown);
  release();
  data_ = grown;
  capacity_ = static_cast<unsigned int>(count);
  owned_ = true;
}

void GraphStorage::checkNode(const node n, const char* operation) const {
  if (!isElement(n)) {
    throw std::invalid_argument(std::string(operation) + ": node " + std::to_string(n.id) +
                                " is not in the graph");
  }
}

void GraphStorage::checkEdge(const edge e, const char* operation) const {
  if (!isElement(e)) {
    throw std::invalid_argument(std::string(operation) + ": edge " + std::to_string(e.id) +
                                " is not in the graph");
  }
}

node GraphStorage::createNode() {
  if (nodePosition.size() >= MAX_NODES) throw std::length_error("createNode: too many nodes");
  const auto id = static_cast<unsigned int>(nodePosition.size());
  // Reserve every slot first so that a failed allocation leaves the graph unchanged.
  ensureRoom(nodeList, 1);
  ensureRoom(nodePosition, 1);
  adjacency.emplace_back();
  nodePosition.push_back(static_cast<unsigned int>(nodeList.size()));
  nodeList.push_back(id);
  return node(id);
}

void GraphStorage::attachHalf(unsigned int half, unsigned int nodeId) {
  HalfList& halves = adjacency[nodeId];
  edgeEnds[half >> 1].ends[half & 1] = nodeId;
  if (slotsKept) edgeSlots[half >> 1].slots[half & 1] = static_cast<unsigned int>(halves.size());
  halves.push_back(half);
}

void GraphStorage::detachHalf(unsigned int half) {
  HalfList& halves = adjacency[edgeEnds[half >> 1].ends[half & 1]];
  const unsigned int slot = edgeSlots[half >> 1].slots[half & 1];
  const unsigned int moved = halves.back();
  halves[slot] = moved;
  edgeSlots[moved >> 1].slots[moved & 1] = slot;
  halves.pop_back();
}

void GraphStorage::dropFromList(std::vector<unsigned int>& list,
                                std::vector<unsigned int>& position, unsigned int id) {
  const unsigned int at = position[id];
  const unsigned int moved = list.back();
  list[at] = moved;
  position[moved] = at;
  list.pop_back();
  position[id] = ABSENT;
}

edge GraphStorage::createEdge(const node source, const node target) {
  checkNode(source, "createEdge");
  checkNode(target, "createEdge");
  if (edgeEnds.size() >= MAX_EDGES) throw std::length_error("createEdge: too many edges");
  const auto id = static_cast<unsigned int>(edgeEnds.size());
  // Every allocation happens before the first change, so a failure leaves the graph as it was.
  ensureRoom(adjacency[source.id], 1);
  ensureRoom(adjacency[target.id], (source == target ? 2 : 1));
  if (!edgesInIdOrder) {
    ensureRoom(edgeList, 1);
    ensureRoom(edgePosition, 1);
  }
  if (slotsKept) ensureRoom(edgeSlots, 1);
  edgeEnds.push_back(EdgeEnds{{source.id, target.id}});
  if (slotsKept) edgeSlots.push_back(EdgeSlots{{0, 0}});
  if (!edgesInIdOrder) {
    edgePosition.push_back(static_cast<unsigned int>(edgeList.size()));
    edgeList.push_back(id);
  }
  attachHalf(2 * id, source.id);
  attachHalf(2 * id + 1, target.id);
  return edge(id);
}

void GraphStorage::keepEdgeList() {
  if (!edgesInIdOrder) return;
  const auto count = static_cast<unsigned int>(edgeEnds.size());
  std::vector<unsigned int> list(count);
  for (unsigned int e = 0; e < count; ++e) list[e] = e;
  std::vector<unsigned int> position(list);
  edgeList.swap(list);
  edgePosition.swap(position);
  edgesInIdOrder = false;
}

void GraphStorage::keepSlots() {
  if (slotsKept) return;
  std::vector<EdgeSlots> slots(edgeEnds.size());
  for (const HalfList& halves : adjacency) {
    for (std::size_t p = 0; p < halves.size(); ++p)
      slots[halves[p] >> 1].slots[halves[p] & 1] = static_cast<unsigned int>(p);
  }
  edgeSlots.swap(slots);
  slotsKept = true;
}

void GraphStorage::removeEdge(const edge e) {
  checkEdge(e, "removeEdge");
  keepEdgeList();
  keepSlots();
  detachHalf(2 * e.id);
  detachHalf(2 * e.id + 1);
  dropFromList(edgeList, edgePosition, e.id);
  edgeEnds[e.id] = EdgeEnds{{ABSENT, ABSENT}};
}

void GraphStorage::reconnectEdge(const edge e, const node newSource, const node newTarget) {
  checkEdge(e, "reconnectEdge");
  checkNode(newSource, "reconnectEdge");
  checkNode(newTarget, "reconnectEdge");
  keepSlots();
  ensureRoom(adjacency[newSource.id], 1);
  ensureRoom(adjacency[newTarget.id], newSource == newTarget ? 2 : 1);
  detachHalf(2 * e.id);
  detachHalf(2 * e.id + 1);
  attachHalf(2 * e.id, newSource.id);
  attachHalf(2 * e.id + 1, newTarget.id);
}

void GraphStorage::removeNode(const node n, bool) {
  checkNode(n, "removeNode");
  if (adjacency[n.id].size() != 0) {
    keepEdgeList();
    keepSlots();
  }
  const HalfList halves = std::move(adjacency[n.id]);
  for (const unsigned int half : halves) {
    const unsigned int e = half >> 1;
    // A self-loop has both halves here; it is dropped at its first one.
    if (edgePosition[e] == ABSENT) continue;
    const unsigned int otherHalf = half ^ 1u;
    if (edgeEnds[e].ends[otherHalf & 1] != n.id) detachHalf(otherHalf);
    dropFromList(edgeList, edgePosition, e);
    edgeEnds[e] = EdgeEnds{{ABSENT, ABSENT}};
  }
  dropFromList(nodeList, nodePosition, n.id);
}

edge GraphStorage::createEdges(const std::pair<unsigned int, unsigned int>* ends,
                               std::size_t count) {
  if (count == 0) return edge();
  if (count > MAX_EDGES - edgeEnds.size()) throw std::length_error("createEdges: too many edges");
  const auto bound = static_cast<unsigned int>(nodePosition.size());
  // With no node removed, every id below the bound is a node: no lookup per end.
  const bool everyIdIsANode = nodeList.size() == nodePosition.size();
  // next[v]: the number of halves v will hold, counted first; reset below to hand out slots.
  std::vector<unsigned int> next(bound);
  for (unsigned int v = 0; v < bound; ++v) next[v] = static_cast<unsigned int>(adjacency[v].size());
  for (std::size_t i = 0; i < count; ++i) {
    const auto [source, target] = ends[i];
    if (everyIdIsANode ? (source >= bound || target >= bound)
                       : !(isElement(node(source)) && isElement(node(target)))) {
      checkNode(node(source), "createEdges");
      checkNode(node(target), "createEdges");
    }
    ++next[source];
    ++next[target];
  }
  if (edgeCount() == 0) return createFirstEdges(ends, count, next);
  // Every allocation before the first change, so that a failure leaves the graph as it was.
  for (unsigned int v = 0; v < bound; ++v) {
    const std::size_t held = adjacency[v].size();
    if (next[v] != held) ensureRoom(adjacency[v], next[v] - held);
  }
  ensureRoom(edgeEnds, count);
  if (slotsKept) ensureRoom(edgeSlots, count);
  if (!edgesInIdOrder) {
    ensureRoom(edgePosition, count);
    ensureRoom(edgeList, count);
  }
  // The halves are appended by blocks of nodes (each node's vector and array then stay in the
  // cache), in edge order for each node, as from createEdge.
  HalvesByBlock byBlock(count, bound);

  // Nothing below allocates or throws. First the edges' own records, each half's slot handed out
  // in edge order; reading ahead hides the latency of the random counter updates.
  for (unsigned int v = 0; v < bound; ++v) next[v] = static_cast<unsigned int>(adjacency[v].size());
  const auto first = static_cast<unsigned int>(edgeEnds.size());
  constexpr std::size_t AHEAD = 64;
  for (std::size_t i = 0; i < count; ++i) {
    if (i + AHEAD < count) {
      __builtin_prefetch(&next[ends[i + AHEAD].first], 1);
      __builtin_prefetch(&next[ends[i + AHEAD].second], 1);
    }
    const auto [source, target] = ends[i];
    edgeEnds.push_back(EdgeEnds{{source, target}});
    if (slotsKept) {
      const unsigned int sourceSlot = next[source]++;
      const unsigned int targetSlot = next[target]++;
      edgeSlots.push_back(EdgeSlots{{sourceSlot, targetSlot}});
    }
    if (!edgesInIdOrder) {
      edgePosition.push_back(static_cast<unsigned int>(edgeList.size()));
      edgeList.push_back(static_cast<unsigned int>(first + i));
    }
  }
  byBlock.place(ends, count, first,
                [&](unsigned int node, unsigned int half) { adjacency[node].push_back(half); });
  return edge(first);
}

edge GraphStorage::createFirstEdges(const std::pair<unsigned int, unsigned int>* ends,
                                    std::size_t count, std::vector<unsigned int>& degree) {
  // No edge is alive, so every node's list is empty: the halves are counted into one array,
  // each node's slice in node order and its halves in edge order (a counting sort of the ends),
  // as createEdge would have attached them. Every allocation comes before the first change.
  const auto bound = static_cast<unsigned int>(degree.size());
  std::unique_ptr<unsigned int[]> halves(new unsigned int[2 * count]);
  ensureRoom(bulkHalves, 1);
  ensureRoom(edgeEnds, count);
  if (slotsKept) ensureRoom(edgeSlots, count);
  if (!edgesInIdOrder) {
    ensureRoom(edgePosition, count);
    ensureRoom(edgeList, count);
  }
  adviseHugePages(halves.get(), 2 * count * sizeof(unsigned int));
  adviseHugePagesForRoom(edgeEnds);
  if (slotsKept) adviseHugePagesForRoom(edgeSlots);
  // Per node, the start of its slice and the halves handed out (counted below when the slots
  // are kept, its degree otherwise): one cache line for both.
  struct Cursor {
    unsigned int start, used;
  };
  std::unique_ptr<Cursor[]> cursor(new Cursor[bound]);
  unsigned int start = 0;
  for (unsigned int v = 0; v < bound; ++v) {
    cursor[v] = Cursor{start, slotsKept ? 0 : degree[v]};
    start += degree[v];
  }
  std::vector<unsigned int>().swap(degree);

  // First the edges' own records, and each half's slot handed out in edge order when slots are
  // kept; reading ahead hides the latency of the random counter updates.
  const auto first = static_cast<unsigned int>(edgeEnds.size());
  constexpr std::size_t AHEAD = 64;
  for (std::size_t i = 0; i < count; ++i) {
    const auto [source, target] = ends[i];
    edgeEnds.push_back(EdgeEnds{{source, target}});
    if (slotsKept) {
      if (i + AHEAD < count) {
        __builtin_prefetch(&cursor[ends[i + AHEAD].first], 1);
        __builtin_prefetch(&cursor[ends[i + AHEAD].second], 1);
      }
      const unsigned int sourceSlot = cursor[source].used++;
      const unsigned int targetSlot = cursor[target].used++;
      edgeSlots.push_back(EdgeSlots{{sourceSlot, targetSlot}});
    }
    if (!edgesInIdOrder) {
      edgePosition.push_back(static_cast<unsigned int>(edgeList.size()));
      edgeList.push_back(first + static_cast<unsigned int>(i));
    }
  }
  // Then the halves, each node's in edge order along its slice, by blocks of nodes, whose slices
  // are consecutive too. cursor[v].start runs along v's slice.
  HalvesByBlock byBlock(count, bound);
  byBlock.place(ends, count, first, [&](unsigned int node, unsigned int half) {
    halves[cursor[node].start++] = half;
  });
  for (unsigned int v = 0; v < bound; ++v)
    adjacency[v].adopt(halves.get() + (cursor[v].start - cursor[v].used), cursor[v].used);
  bulkHalves.push_back(std::move(halves));
  return edge(first);
}

void GraphStorage::reserveNodes(unsigned int count) {
  adjacency.reserve(adjacency.size() + count);
  nodePosition.reserve(nodePosition.size() + count);
  nodeList.reserve(nodeList.size() + count);
}

void GraphStorage::reserveEdges(unsigned int count) {
  edgeEnds.reserve(edgeEnds.size() + count);
  if (slotsKept) edgeSlots.reserve(edgeSlots.size() + count);
  if (edgesInIdOrder) return;
  edgePosition.reserve(edgePosition.size() + count);
  edgeList.reserve(edgeList.size() + count);
}

Iterator<node>* GraphStorage::nodeIterator() const {
  return new IdListIterator<node>(nodeList);
}

Iterator<edge>* GraphStorage::edgeIterator() const {
  return new EdgeIdIterator(*this);
}

Iterator<edge>* GraphStorage::incidentEdgeIterator(const node n) const {
  if (!isElement(n)) return new EmptyEdgeIterator();
  return new IncidentEdgeIterator(adjacency, n.id);
}

node GraphStorage::oppositeEnd(const edge e, const node n) const {
  // A removed edge's ends are ABSENT, which no valid n equals: no separate presence test.
  if (e.id >= edgeEnds.size()) return node();
  const EdgeEnds& record = edgeEnds[e.id];
  if (record.ends[0] == n.id) return node(record.ends[1]);
  if (record.ends[1] == n.id) return node(record.ends[0]);
  return node();
}

}  // namespace ksn::detail

ksn::Graph* ksn::newGraph() {
  return new detail::GraphStorage();
}
