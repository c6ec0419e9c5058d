#include "WorkingGraph.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t ARITY = 4;

// Heaviest first; values within 1e-9 of each other (or not a number) count as equal and go to the
// smaller node, so no two records are ever equivalent. d > 1e-9 and d < -1e-9 are both false for
// a d that is not a number, which thus goes by node as the rule says. The answer is 0 or 1,
// worked out without a jump.
//
// ruled gets 1 when the rule decided against the values: two numbers within 1e-9 but not equal,
// the lighter put first. Worked out beside the answer, from the same three tests.
template <typename Record>
inline std::size_t lessBit(const Record& a, const Record& b, std::size_t& ruled) {
  const double d = a.degSelected - b.degSelected;
  const std::size_t heavier = d > 1e-9;
  const std::size_t notLighter = !(d < -1e-9);
  const std::size_t smaller = a.n < b.n;
  const std::size_t within = notLighter & (heavier ^ 1);
  ruled |= within & (((d > 0) & (smaller ^ 1)) | ((d < 0) & smaller));
  return heavier | (notLighter & smaller);
}

// The same answer as a bool.
template <typename Record>
inline bool lessNotSelectedElement(const Record& a, const Record& b, std::size_t& ruled) {
  return lessBit(a, b, ruled) != 0;
}

// The same answer as a mask, all ones when a comes before b, worked out in integers: for choosing
// between two places without a jump, since which way such a comparison goes is data the processor
// cannot guess, and a wrong guess costs more than working out both answers.
template <typename Record>
inline std::size_t lessMask(const Record& a, const Record& b, std::size_t& ruled) {
  return std::size_t{0} - lessBit(a, b, ruled);
}

}  // namespace

WorkingGraph::WorkingGraph(uint32_t nodeCount, const std::vector<uint32_t>& degree)
    : incidence(nodeCount),
      nodeList(nodeCount),
      nodePosition(nodeCount),
      heap(static_cast<std::size_t>(nodeCount) + 1),
      sink(nodeCount),
      place(nodeCount) {
  for (uint32_t v = 0; v < nodeCount; ++v) {
    incidence[v].reserve(degree[v]);
    nodeList[v] = v;
    nodePosition[v] = v;
  }
}

void WorkingGraph::addEdge(uint32_t source, uint32_t target, double weight) {
  const auto e = static_cast<uint32_t>(slot.size() / 2);
  slot.resize(slot.size() + 2);
  attach(2 * e, source, target, weight);
  attach(2 * e + 1, target, source, weight);
}

void WorkingGraph::attach(uint32_t half, uint32_t node, uint32_t other, double weight) {
  std::vector<Incidence>& list = incidence[node];
  slot[half] = static_cast<uint32_t>(list.size());
  list.push_back(Incidence{other, half, weight});
}

void WorkingGraph::detach(uint32_t half, uint32_t node) {
  std::vector<Incidence>& list = incidence[node];
  const uint32_t at = slot[half];
  list[at] = list.back();
  slot[list[at].half] = at;
  list.pop_back();
}

// climb and settle run for most edge ends a phase looks at: inlined into its loop, they save a
// call and the saving of registers each time.
__attribute__((always_inline)) inline void WorkingGraph::climb(std::size_t at) {
  const NotSelectedElement record = heap[at];
  std::size_t parent = (at - 1) / ARITY;
  do {
    put(at, heap[parent]);
    at = parent;
    parent = (at - 1) / ARITY;
  } while (at > 0 && lessNotSelectedElement(record, heap[parent], ruled));
  put(at, record);
}

__attribute__((always_inline)) inline void WorkingGraph::settle(std::size_t at) {
  const std::size_t firstChild = at * ARITY + 1;
  if (firstChild + ARITY <= count) {
    // siftDown moves the record only if its best child comes before it, and no child can be
    // best and before it unless one of them comes before it: four comparisons that do not wait
    // for each other answer the usual case, in which nothing moves.
    const NotSelectedElement record = heap[at];
    const NotSelectedElement* family = &heap[firstChild];
    static_assert(ARITY == 4);
    if ((lessMask(family[0], record, ruled) | lessMask(family[1], record, ruled) |
         lessMask(family[2], record, ruled) | lessMask(family[3], record, ruled)) == 0)
      return;
  }
  siftDown(at);
}

WorkingGraph::Phase WorkingGraph::minCutPhase(StopRequest& stop) {
  // Inserted in node-list order, as the host's node iterator yields them: the order shapes the
  // heap, and the heap decides among chains of near-ties.
  count = 0;
  for (const uint32_t v : nodeList) insert(v);
  // -infinity stays -infinity (or becomes not a number, after +infinity) whatever is added, so
  // the sink compares after its parent by value or, being the largest id, by id.
  heap[sink] = NotSelectedElement{-HUGE_VAL, ~0u};

  while (count > 2) {
    const uint32_t x = heap[0].n;
    eraseFirst();
    place[x] = sink;
    // Each edge on its own, in x's order: parallel edges add their weights one by one.
    for (const Incidence& edge : incidence[x]) {
      const uint32_t at = place[edge.other];
      heap[at].degSelected += edge.weight;
      // reposition(at), unfolded: the climb's first comparison is made here, and a record that
      // climbs needs no descent; one that stays has children to compare with unless a leaf.
      if (at > 0 && lessNotSelectedElement(heap[at], heap[(at - 1) / ARITY], ruled)) {
        climb(at);
      } else if (!isLeaf(at)) {
        settle(at);
      }
    }
    if (stop.after(incidence[x].size() + 1)) return Phase{0.0, 0, 0, true};
  }

  const uint32_t s = heap[0].n;
  eraseFirst();
  const uint32_t t = heap[0].n;
  return Phase{weightAround(t), s, t, false};
}

double WorkingGraph::weightAround(uint32_t v) const {
  double sizeCut = 0.0;
  for (const Incidence& edge : incidence[v]) sizeCut += edge.weight;
  return sizeCut;
}

void WorkingGraph::contract(uint32_t u, uint32_t v) {
  // Walk a snapshot: reconnecting edges changes the very list being walked, and what is left of
  // it afterwards (the edges to u, in swapped order) fixes the order they leave u's list in.
  snapshot.assign(incidence[v].begin(), incidence[v].end());
  for (const Incidence& edge : snapshot) {
    const uint32_t w = edge.other;
    // Edges between u and v stay on v and go with it, so they never become self-loops of u.
    if (w == u) continue;
    // As reconnectEdge(e, u, w): both ends detached, then the first end attached to u and the
    // second to w, whichever way the edge ran before.
    const uint32_t first = edge.half & ~1u;
    detach(edge.half, v);
    detach(edge.half ^ 1u, w);
    attach(first, u, w, edge.weight);
    attach(first + 1, w, u, edge.weight);
  }

  // As removeNode(v): each remaining edge leaves u in v's order, then v leaves the node list.
  std::vector<Incidence> rest;
  rest.swap(incidence[v]);
  for (const Incidence& edge : rest) detach(edge.half ^ 1u, u);
  const uint32_t hole = nodePosition[v];
  nodeList[hole] = nodeList.back();
  nodePosition[nodeList[hole]] = hole;
  nodeList.pop_back();
}

void WorkingGraph::insert(uint32_t node) {
  // siftUp while every record holds 0.0, as all do until the phase's first addition: equal
  // values go by node alone.
  std::size_t at = count++;
  while (at > 0) {
    const std::size_t parent = (at - 1) / ARITY;
    if (!(node < heap[parent].n)) break;
    put(at, heap[parent]);
    at = parent;
  }
  put(at, NotSelectedElement{0.0, node});
}

void WorkingGraph::eraseFirst() {
  const NotSelectedElement last = heap[--count];
  if (count == 0) return;
  put(0, last);
  siftDown(0);
}

void WorkingGraph::siftDown(std::size_t at) {
  const NotSelectedElement record = heap[at];
  for (;;) {
    const std::size_t firstChild = at * ARITY + 1;
    if (firstChild >= count) break;
    std::size_t best = 0;  // of the family
    if (firstChild + ARITY <= count) {
      // A full family. The tournament below compares left to right, each child against the best
      // so far; every comparison it could make is made here at once, none waiting for another,
      // and the tournament's path through them is read off in integers afterwards. The answers
      // are those of the sequential tournament, comparison for comparison.
      static_assert(ARITY == 4);
      const NotSelectedElement* c = &heap[firstChild];
      const std::size_t l10 = lessBit(c[1], c[0], ruled);
      const std::size_t l2 = lessBit(c[2], c[0], ruled) | lessBit(c[2], c[1], ruled) << 1;
      const std::size_t l3 = lessBit(c[3], c[0], ruled) | lessBit(c[3], c[1], ruled) << 1 |
                             lessBit(c[3], c[2], ruled) << 2;
      best = l10;
      best ^= (best ^ 2) & (0 - ((l2 >> best) & 1));
      best ^= (best ^ 3) & (0 - ((l3 >> best) & 1));
      // Made after the choice: the next family's address waits for best alone, and whether the
      // record goes on down is a guess the processor mostly gets right.
      if (!lessNotSelectedElement(c[best], record, ruled)) break;
    } else {
      for (std::size_t child = 1; firstChild + child < count; ++child) {
        if (lessNotSelectedElement(heap[firstChild + child], heap[firstChild + best], ruled))
          best = child;
      }
      if (!lessNotSelectedElement(heap[firstChild + best], record, ruled)) break;
    }
    put(at, heap[firstChild + best]);
    at = firstChild + best;
  }
  put(at, record);
}
