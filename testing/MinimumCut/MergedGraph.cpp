#include "MergedGraph.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::size_t ARITY = 4;

}  // namespace

// Heaviest first, then the smaller node: a strict total order, since these sums are exact.
bool MergedGraph::before(const Untaken& a, const Untaken& b) {
  return (a.key > b.key) | ((a.key == b.key) & (a.n < b.n));
}

MergedGraph::MergedGraph(uint32_t nodeCount, const std::vector<Edge>& edges)
    : incidence(nodeCount),
      alive(nodeCount),
      heap(static_cast<std::size_t>(nodeCount) + 1),
      sink(nodeCount),
      place(nodeCount),
      position(nodeCount),
      mark(nodeCount, 0) {
  for (uint32_t v = 0; v < nodeCount; ++v) alive[v] = v;

  // Edges bucketed by their smaller end, so that all the edges of one pair meet while that end
  // is handled and are merged there.
  std::vector<uint32_t> start(static_cast<std::size_t>(nodeCount) + 1, 0);
  for (const Edge& e : edges) ++start[std::min(e.a, e.b) + 1];
  for (uint32_t v = 0; v < nodeCount; ++v) start[v + 1] += start[v];
  std::vector<uint32_t> order(edges.size());
  {
    std::vector<uint32_t> next(start.begin(), start.end() - 1);
    for (uint32_t j = 0; j < edges.size(); ++j) order[next[std::min(edges[j].a, edges[j].b)]++] = j;
  }
  // Two passes over the buckets: the first counts each node's merged edges, so that every list
  // is allocated once at its final size; the second fills them.
  std::vector<uint32_t> degree(nodeCount, 0);
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) {
      for (uint32_t v = 0; v < nodeCount; ++v) incidence[v].reserve(degree[v]);
    }
    for (uint32_t a = 0; a < nodeCount; ++a) {
      ++stamp;
      for (uint32_t k = start[a]; k < start[a + 1]; ++k) {
        const Edge& e = edges[order[k]];
        // A weight of 0 adds nothing to any sum: such an edge never changes a phase.
        if (e.weight == 0) continue;
        const uint32_t b = e.a == a ? e.b : e.a;
        if (mark[b] != stamp) {
          mark[b] = stamp;
          position[b] = static_cast<uint32_t>(incidence[a].size());
          if (pass == 0) {
            ++degree[a];
            ++degree[b];
          } else {
            append(a, b, e.weight, 1);
          }
        } else if (pass == 1) {
          Incidence& there = incidence[a][position[b]];
          there.weight += e.weight;
          ++there.terms;
          Incidence& back = incidence[b][there.twin];
          back.weight += e.weight;
          ++back.terms;
        }
      }
    }
  }
}

std::vector<MergedGraph::Edge> MergedGraph::edges() {
  // position[] is free between contractions: it holds each alive node's rank here.
  for (uint32_t i = 0; i < alive.size(); ++i) position[alive[i]] = i;
  std::vector<Edge> out;
  for (const uint32_t a : alive) {
    for (const Incidence& e : incidence[a])
      if (a < e.other) out.push_back(Edge{position[a], position[e.other], e.weight});
  }
  return out;
}

uint64_t MergedGraph::weightAround(uint32_t v) const {
  uint64_t cut = 0;
  for (const Incidence& edge : incidence[v]) cut += edge.weight;
  return cut;
}

void MergedGraph::append(uint32_t a, uint32_t b, uint64_t weight, uint32_t terms) {
  const auto atA = static_cast<uint32_t>(incidence[a].size());
  const auto atB = static_cast<uint32_t>(incidence[b].size());
  incidence[a].push_back(Incidence{b, atB, weight, terms});
  incidence[b].push_back(Incidence{a, atA, weight, terms});
}

void MergedGraph::removeAt(uint32_t node, uint32_t at) {
  std::vector<Incidence>& list = incidence[node];
  if (at + 1 != list.size()) {
    list[at] = list.back();
    incidence[list[at].other][list[at].twin].twin = at;
  }
  list.pop_back();
}

MergedGraph::Phase MergedGraph::minCutPhase(StopRequest& stop, double certificateLimit) {
  // With the pool, every node starts untouched, in the pool: its key is 0, below any touched
  // node's (weights of 0 are not kept, so a touched key is positive), and among untouched nodes
  // the smaller comes first. Only touched nodes are in the heap, which so holds the phase's
  // frontier: on a graph whose frontier stays small (a grid, a ring of cliques) every heap step
  // is shorter. Without it, every node starts in the heap (all keys 0, in increasing order: a
  // heap already), and the work of moving nodes into it is saved where the frontier soon holds
  // most nodes (random graphs). Every 16th phase runs with the pool to measure the frontier's
  // share of the untaken nodes, which chooses for the next ones. Both take the same nodes.
  std::size_t end = alive.size();  // the untaken nodes: heap[0..count), then the pool to end
  const bool pool = usePool || phasesRun % 16 == 0;
  ++phasesRun;
  count = pool ? 0 : end;
  for (std::size_t i = 0; i < end; ++i) {
    heap[i] = Untaken{0, alive[i], 0};
    place[alive[i]] = static_cast<uint32_t>(i);
  }
  uint64_t inHeap = 0;  // summed over the nodes taken: heap records then, and untaken nodes
  uint64_t untaken = 0;
  // The sink sits past every record, its key below any sum: it never joins the heap, whatever is
  // added to it, so that an edge to a taken node needs no test of its own.
  heap[sink] = Untaken{std::numeric_limits<int64_t>::min(), ~0u, 0};
  std::size_t cursor = 0;  // into alive: no smaller node is in the pool
  bool certifying = certificateLimit > 0;
  bool uncertified = false;

  while (end > 2) {
    uint32_t x = 0;
    inHeap += count;
    untaken += end;
    if (count > 0) {
      // Keys only grow while a node is untaken, so its key as it is taken is the largest it held.
      if (certifying && !certified(heap[0], certificateLimit)) {
        uncertified = true;
        certifying = false;
      }
      x = heap[0].n;
      const Untaken last = heap[--count];
      // The pool's last record fills the slot the heap gives up.
      heap[count] = heap[--end];
      place[heap[count].n] = static_cast<uint32_t>(count);
      if (count > 0) {
        heap[0] = last;
        place[last.n] = 0;
        siftDown(0);
      }
    } else {
      while (place[alive[cursor]] >= end) ++cursor;
      x = alive[cursor];
      const uint32_t at = place[x];
      heap[at] = heap[--end];
      place[heap[at].n] = at;
    }
    place[x] = sink;
    for (const Incidence& edge : incidence[x]) {
      uint32_t at = place[edge.other];
      heap[at].key += static_cast<int64_t>(edge.weight);
      heap[at].terms += edge.terms;
      // In the pool (one unsigned test, false for the heap and for the sink): touched for the
      // first time, so into the heap, at its end. The sink never comes before its parent.
      if (at - count < end - count) {
        const Untaken touched = heap[at];
        heap[at] = heap[count];
        place[heap[at].n] = at;
        at = static_cast<uint32_t>(count++);
        heap[at] = touched;
        place[touched.n] = at;
      }
      if (at > 0 && before(heap[at], heap[(at - 1) / ARITY])) siftUp(at);
    }
    if (stop.after(incidence[x].size() + 1)) return Phase{0, 0, 0, true, false};
  }
  if (certifying && !(certified(heap[0], certificateLimit) && certified(heap[1], certificateLimit)))
    uncertified = true;
  if (pool) usePool = 4 * inHeap < untaken;

  // The two left: a touched one comes first; of two in the pool, the smaller.
  const bool inOrder = count > 0 || heap[0].n < heap[1].n;
  const uint32_t s = inOrder ? heap[0].n : heap[1].n;
  const uint32_t t = inOrder ? heap[1].n : heap[0].n;
  uint64_t cut = 0;
  for (const Incidence& edge : incidence[t]) cut += edge.weight;
  return Phase{cut, s, t, false, uncertified};
}

void MergedGraph::contract(uint32_t u, uint32_t v) {
  // The edge between u and v (at most one, merged) disappears with v.
  std::vector<Incidence>& fromV = incidence[v];
  for (const Incidence& edge : fromV) {
    if (edge.other == u) {
      removeAt(u, edge.twin);
      break;
    }
  }
  ++stamp;
  for (uint32_t i = 0; i < incidence[u].size(); ++i) {
    mark[incidence[u][i].other] = stamp;
    position[incidence[u][i].other] = i;
  }
  for (const Incidence& edge : fromV) {
    const uint32_t w = edge.other;
    if (w == u) continue;
    if (mark[w] == stamp) {
      // u already reaches w: one edge carries both weights.
      Incidence& there = incidence[u][position[w]];
      there.weight += edge.weight;
      there.terms += edge.terms;
      Incidence& back = incidence[w][there.twin];
      back.weight += edge.weight;
      back.terms += edge.terms;
      removeAt(w, edge.twin);
    } else {
      // w's end now names u.
      Incidence& end = incidence[w][edge.twin];
      end.other = u;
      end.twin = static_cast<uint32_t>(incidence[u].size());
      mark[w] = stamp;
      position[w] = end.twin;
      incidence[u].push_back(Incidence{w, edge.twin, edge.weight, edge.terms});
    }
  }
  std::vector<Incidence>().swap(fromV);
  alive.erase(std::lower_bound(alive.begin(), alive.end(), v));
}

void MergedGraph::siftUp(std::size_t at) {
  const Untaken record = heap[at];
  while (at > 0) {
    const std::size_t parent = (at - 1) / ARITY;
    if (!before(record, heap[parent])) break;
    heap[at] = heap[parent];
    place[heap[at].n] = static_cast<uint32_t>(at);
    at = parent;
  }
  heap[at] = record;
  place[record.n] = static_cast<uint32_t>(at);
}

void MergedGraph::siftDown(std::size_t at) {
  const Untaken record = heap[at];
  for (;;) {
    const std::size_t firstChild = at * ARITY + 1;
    if (firstChild >= count) break;
    std::size_t best = firstChild;
    const std::size_t end = std::min(firstChild + ARITY, count);
    for (std::size_t child = firstChild + 1; child < end; ++child)
      best = before(heap[child], heap[best]) ? child : best;
    if (!before(heap[best], record)) break;
    heap[at] = heap[best];
    place[heap[at].n] = static_cast<uint32_t>(at);
    at = best;
  }
  heap[at] = record;
  place[record.n] = static_cast<uint32_t>(at);
}
