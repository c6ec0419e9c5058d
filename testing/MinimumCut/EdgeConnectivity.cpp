#include "EdgeConnectivity.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

using Edge = MergedGraph::Edge;

// Union-find over the nodes of one round, with path halving.
class Components {
 public:
  explicit Components(uint32_t count) : parent(count) {
    std::iota(parent.begin(), parent.end(), 0u);
  }
  uint32_t find(uint32_t x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  }
  void join(uint32_t a, uint32_t b) { parent[find(a)] = find(b); }

 private:
  std::vector<uint32_t> parent;
};

// The graph of one round as arrays: the edges of node v are adjacency[start[v]..start[v+1]).
struct Csr {
  struct Arc {
    uint32_t other;
    uint64_t weight;
  };
  std::vector<uint32_t> start;
  std::vector<Arc> adjacency;
  std::vector<uint64_t> degree;

  Csr(uint32_t nodeCount, const std::vector<Edge>& edges)
      : start(static_cast<std::size_t>(nodeCount) + 1, 0),
        adjacency(2 * edges.size()),
        degree(nodeCount, 0) {
    for (const Edge& e : edges) {
      ++start[e.a + 1];
      ++start[e.b + 1];
      degree[e.a] += e.weight;
      degree[e.b] += e.weight;
    }
    for (uint32_t v = 0; v < nodeCount; ++v) start[v + 1] += start[v];
    std::vector<uint32_t> next(start.begin(), start.end() - 1);
    for (const Edge& e : edges) {
      adjacency[next[e.a]++] = Arc{e.b, e.weight};
      adjacency[next[e.b]++] = Arc{e.a, e.weight};
    }
  }
};

// A max-heap of untaken nodes by attachment; ties in any order (the bound holds for every
// maximum-adjacency order).
class AttachmentHeap {
 public:
  explicit AttachmentHeap(uint32_t nodeCount) : place(nodeCount, ABSENT), key(nodeCount, 0) {}
  static constexpr uint32_t ABSENT = ~0u;

  bool empty() const { return heap.empty(); }
  uint32_t front() const { return heap.front(); }
  bool contains(uint32_t v) const { return place[v] != ABSENT; }
  uint64_t keyOf(uint32_t v) const { return key[v]; }
  void push(uint32_t v) {
    place[v] = static_cast<uint32_t>(heap.size());
    heap.push_back(v);
    up(heap.size() - 1);
  }
  uint32_t pop() {
    const uint32_t top = heap.front();
    place[top] = ABSENT;
    heap.front() = heap.back();
    heap.pop_back();
    if (!heap.empty()) {
      place[heap.front()] = 0;
      down(0);
    }
    return top;
  }
  void add(uint32_t v, uint64_t weight) {
    key[v] += weight;
    up(place[v]);
  }

 private:
  void up(std::size_t at) {
    const uint32_t v = heap[at];
    while (at > 0) {
      const std::size_t parent = (at - 1) / 2;
      if (key[heap[parent]] >= key[v]) break;
      heap[at] = heap[parent];
      place[heap[at]] = static_cast<uint32_t>(at);
      at = parent;
    }
    heap[at] = v;
    place[v] = static_cast<uint32_t>(at);
  }
  void down(std::size_t at) {
    const uint32_t v = heap[at];
    for (;;) {
      std::size_t child = 2 * at + 1;
      if (child >= heap.size()) break;
      if (child + 1 < heap.size() && key[heap[child + 1]] > key[heap[child]]) ++child;
      if (key[heap[child]] <= key[v]) break;
      heap[at] = heap[child];
      place[heap[at]] = static_cast<uint32_t>(at);
      at = child;
    }
    heap[at] = v;
    place[v] = static_cast<uint32_t>(at);
  }

  std::vector<uint32_t> heap;
  std::vector<uint32_t> place;
  std::vector<uint64_t> key;
};

// The graph with every class of `components` made one node; edges inside a class are dropped,
// edges between the same two classes merged. Answers the new node count.
uint32_t contractComponents(uint32_t nodeCount, std::vector<Edge>& edges, Components& components) {
  std::vector<uint32_t> label(nodeCount, ~0u);
  uint32_t count = 0;
  for (uint32_t v = 0; v < nodeCount; ++v) {
    const uint32_t root = components.find(v);
    if (label[root] == ~0u) label[root] = count++;
    label[v] = label[root];
  }
  std::vector<Edge> between;
  between.reserve(edges.size());
  for (const Edge& e : edges) {
    uint32_t a = label[e.a];
    uint32_t b = label[e.b];
    if (a == b) continue;
    if (a > b) std::swap(a, b);
    between.push_back(Edge{a, b, e.weight});
  }
  // Merge parallel edges: sorted by (a, b), equal pairs are adjacent.
  std::sort(between.begin(), between.end(),
            [](const Edge& x, const Edge& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
  edges.clear();
  for (const Edge& e : between) {
    if (!edges.empty() && edges.back().a == e.a && edges.back().b == e.b)
      edges.back().weight += e.weight;
    else
      edges.push_back(e);
  }
  return count;
}

}  // namespace

std::optional<uint64_t> edgeConnectivity(uint32_t nodeCount, std::vector<Edge> edges,
                                         uint32_t maxRounds, StopRequest* stop) {
  uint64_t best = std::numeric_limits<uint64_t>::max();
  for (uint32_t round = 0; nodeCount > 1; ++round) {
    if (round == maxRounds) return std::nullopt;
    const Csr graph(nodeCount, edges);
    for (uint32_t v = 0; v < nodeCount; ++v) best = std::min(best, graph.degree[v]);
    // Nothing is lighter than an empty cut; and without edges nothing more would contract.
    if (best == 0) return 0;

    Components components(nodeCount);
    // Padberg-Rinaldi 1: an edge at least as heavy as a known cut joins ends that no lighter cut
    // separates. 2: if an edge carries half of the degree of its end x or more, moving x to the
    // other end's side of a lightest cut keeps it lightest, unless x alone was a side, and x's
    // degree is already in best. A move can split x from another partner, so test 2 contracts
    // only edges that share no end with each other (a matching), never in bulk.
    std::vector<bool> matched(nodeCount, false);
    for (const Edge& e : edges) {
      if (e.weight >= best) {
        components.join(e.a, e.b);
      } else if (!matched[e.a] && !matched[e.b] &&
                 2 * e.weight >= std::min(graph.degree[e.a], graph.degree[e.b])) {
        matched[e.a] = matched[e.b] = true;
        components.join(e.a, e.b);
      }
    }

    // The scan: each node taken with its attachment r to the nodes before it; the edge that
    // raises r(y) to q certifies that y and the node taken are joined by q, so it contracts
    // once q reaches best. The prefix taken so far is a cut of weight `prefix`.
    AttachmentHeap untaken(nodeCount);
    for (uint32_t v = 0; v < nodeCount; ++v) untaken.push(v);
    int64_t prefix = 0;
    uint32_t taken = 0;
    uint32_t previous = 0;
    while (!untaken.empty()) {
      const uint64_t attachment = untaken.keyOf(untaken.front());
      const uint32_t x = untaken.pop();
      ++taken;
      prefix += static_cast<int64_t>(graph.degree[x]) - 2 * static_cast<int64_t>(attachment);
      if (taken < nodeCount) best = std::min(best, static_cast<uint64_t>(prefix));
      // The last two nodes of the scan are joined by the last node's degree, now in best.
      if (taken == nodeCount) components.join(previous, x);
      previous = x;
      for (uint32_t k = graph.start[x]; k < graph.start[x + 1]; ++k) {
        const Csr::Arc& arc = graph.adjacency[k];
        if (!untaken.contains(arc.other)) continue;
        untaken.add(arc.other, arc.weight);
        if (untaken.keyOf(arc.other) >= best) components.join(x, arc.other);
      }
      if (stop != nullptr && stop->after(graph.start[x + 1] - graph.start[x] + 1))
        return std::nullopt;
    }
    nodeCount = contractComponents(nodeCount, edges, components);
  }
  return best;
}
