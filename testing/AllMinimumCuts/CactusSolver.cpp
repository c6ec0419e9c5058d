#include "CactusSolver.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <utility>

// How the cactus is found. lambda is first taken as the smallest weighted degree; every step
// below assumes that no cut is lighter, and when one turns out to be (a flow, a degree or a
// two-node graph says so) the solve starts again from that lighter weight. All cuts of weight
// lambda of the working graph are then found by steps that each keep every one of them:
//
// - Contraction of an edge {u, v} that no cut of weight lambda separates: its weight is above
//   lambda, or 2 w(u, v) > d(u) > lambda (taking u out of a side holding it without v would
//   make that side lighter than lambda). Nothing to undo: u and v share their cactus node.
// - A leaf: d(v) = lambda and 2 w(v, u) > lambda. The only such cut separating v from u is {v}:
//   v is merged into u, and given back as a leaf of u's cactus node.
// - A node of a cycle: v has two neighbours u and w, each edge weighing lambda / 2. v is taken
//   away and u, w joined by an edge of lambda / 2; every cut separating u from w then comes
//   back twice, with v on either side, and {v} once. Undone by putting v between the cactus
//   nodes of u and w: a leaf when they share one, a triangle in place of their tree edge, or a
//   node inserted into their cycle (an edge of lambda / 2 between two cactus nodes makes them
//   adjacent: a cut separating them that did not cross it would cross another that does).
// - Otherwise a maximum flow between a node s and its heaviest neighbour t. Above lambda, s and
//   t are contracted. At lambda, the cuts of weight lambda with s on the source side and t on
//   the other are the closed sets of the residual graph, and as s and t are adjacent they are
//   nested (two that crossed would leave no edge between their intersection, holding s, and the
//   outside of their union, holding t). One whose sides both hold two nodes or more splits the
//   graph into G / (the other side) and G / (this side); the two cactuses are solved apart and
//   glued where the contracted sides were: their nodes are made one, or, when a cut crosses the
//   splitting one, the two cycles through them are joined into one (the orientation being the
//   one whose new arcs weigh lambda). When every such cut is {s} or all but {t}, s and t are
//   contracted and those of {s} and {t} that are cuts of weight lambda come back as leaves.
//
// Every step keeps all cuts of weight lambda and every cut lighter than it, so that a lighter cut
// is always met again later (a split keeps the lighter of its crossing corners).

namespace allcuts {
namespace {

constexpr std::uint32_t NONE = std::numeric_limits<std::uint32_t>::max();

// A lighter cut than the lambda assumed: the solve starts again with this weight.
struct LighterCut {
  Weight weight;
};

// The working graph: parallel edges merged, no self-loops.
struct Graph {
  std::uint32_t n = 0;
  std::vector<std::uint32_t> u;
  std::vector<std::uint32_t> v;
  std::vector<Weight> w;
  std::size_t m() const { return u.size(); }
};

struct RawEdge {
  std::uint32_t a;
  std::uint32_t b;
  Weight w;
};

// Merges parallel edges and drops self-loops. O(m log m).
Graph buildGraph(std::uint32_t n, std::vector<RawEdge>& edges) {
  for (RawEdge& e : edges)
    if (e.a > e.b) std::swap(e.a, e.b);
  std::sort(edges.begin(), edges.end(), [](const RawEdge& x, const RawEdge& y) {
    return x.a != y.a ? x.a < y.a : x.b < y.b;
  });
  Graph g;
  g.n = n;
  for (const RawEdge& e : edges) {
    if (e.a == e.b || e.w == 0) continue;
    if (!g.u.empty() && g.u.back() == e.a && g.v.back() == e.b) {
      g.w.back() += e.w;
    } else {
      g.u.push_back(e.a);
      g.v.push_back(e.b);
      g.w.push_back(e.w);
    }
  }
  return g;
}

// The graph with node x renamed map[x] (NONE: taken away), plus extra edges.
Graph mapGraph(const Graph& g, const std::vector<std::uint32_t>& map, std::uint32_t n,
               std::vector<RawEdge> extra = {}) {
  std::vector<RawEdge> edges = std::move(extra);
  edges.reserve(edges.size() + g.m());
  for (std::size_t e = 0; e < g.m(); ++e) {
    const std::uint32_t a = map[g.u[e]];
    const std::uint32_t b = map[g.v[e]];
    if (a != NONE && b != NONE && a != b) edges.push_back({a, b, g.w[e]});
  }
  return buildGraph(n, edges);
}

// Arcs by tail: arc 2e runs u[e] -> v[e], arc 2e + 1 back.
struct Adjacency {
  std::vector<std::uint32_t> first;  // n + 1
  std::vector<std::uint32_t> arcs;
  explicit Adjacency(const Graph& g) : first(g.n + 1, 0), arcs(2 * g.m()) {
    for (std::size_t e = 0; e < g.m(); ++e) ++first[g.u[e] + 1], ++first[g.v[e] + 1];
    for (std::uint32_t x = 0; x < g.n; ++x) first[x + 1] += first[x];
    std::vector<std::uint32_t> at(first.begin(), first.end() - 1);
    for (std::size_t e = 0; e < g.m(); ++e) {
      arcs[at[g.u[e]]++] = static_cast<std::uint32_t>(2 * e);
      arcs[at[g.v[e]]++] = static_cast<std::uint32_t>(2 * e + 1);
    }
  }
};

std::uint32_t head(const Graph& g, std::uint32_t arc) {
  return (arc & 1) == 0 ? g.v[arc >> 1] : g.u[arc >> 1];
}

std::vector<Weight> degrees(const Graph& g) {
  std::vector<Weight> d(g.n, 0);
  for (std::size_t e = 0; e < g.m(); ++e) d[g.u[e]] += g.w[e], d[g.v[e]] += g.w[e];
  return d;
}

std::uint32_t findRoot(std::vector<std::uint32_t>& parent, std::uint32_t x) {
  while (parent[x] != x) x = parent[x] = parent[parent[x]];
  return x;
}

// The cactus as it is built: nodes, tree edges, and cycles as rings of slots (a slot is one
// node's place on one cycle).
class Builder {
 public:
  struct Node {
    std::vector<std::uint32_t> tree;
    std::vector<std::uint32_t> slots;
    bool alive = true;
  };
  struct TreeEdge {
    std::uint32_t a, b;
    bool alive;
  };
  struct Slot {
    std::uint32_t node, prev, next;
    bool alive;
  };

  std::vector<Node> nodes;
  std::vector<TreeEdge> tree;
  std::vector<Slot> slots;

  void clear() {
    nodes.clear();
    tree.clear();
    slots.clear();
  }
  std::uint32_t addNode() {
    nodes.emplace_back();
    return static_cast<std::uint32_t>(nodes.size() - 1);
  }
  std::uint32_t addTree(std::uint32_t a, std::uint32_t b) {
    tree.push_back({a, b, true});
    const auto e = static_cast<std::uint32_t>(tree.size() - 1);
    nodes[a].tree.push_back(e);
    nodes[b].tree.push_back(e);
    return e;
  }
  std::uint32_t addSlot(std::uint32_t node) {
    slots.push_back({node, NONE, NONE, true});
    const auto s = static_cast<std::uint32_t>(slots.size() - 1);
    nodes[node].slots.push_back(s);
    return s;
  }
  static void erase(std::vector<std::uint32_t>& list, std::uint32_t x) {
    list.erase(std::find(list.begin(), list.end(), x));
  }
  void removeTree(std::uint32_t e) {
    tree[e].alive = false;
    erase(nodes[tree[e].a].tree, e);
    erase(nodes[tree[e].b].tree, e);
  }
  std::uint32_t otherEnd(std::uint32_t e, std::uint32_t x) const {
    return tree[e].a == x ? tree[e].b : tree[e].a;
  }
  // A leaf below node: a new node joined to it by a tree edge.
  std::uint32_t addLeaf(std::uint32_t node) {
    const std::uint32_t leaf = addNode();
    addTree(node, leaf);
    return leaf;
  }
  // Moves every block of from onto into; from is then gone.
  void moveInto(std::uint32_t from, std::uint32_t into) {
    for (const std::uint32_t e : nodes[from].tree) {
      (tree[e].a == from ? tree[e].a : tree[e].b) = into;
      nodes[into].tree.push_back(e);
    }
    for (const std::uint32_t s : nodes[from].slots) {
      slots[s].node = into;
      nodes[into].slots.push_back(s);
    }
    nodes[from].tree.clear();
    nodes[from].slots.clear();
    nodes[from].alive = false;
  }
  // The new node of a cycle node v between the adjacent (or equal) cactus nodes a and b.
  std::uint32_t insertBetween(std::uint32_t a, std::uint32_t b) {
    if (a == b) return addLeaf(a);
    const std::uint32_t node = addNode();
    for (const std::uint32_t e : nodes[a].tree) {
      if (otherEnd(e, a) != b) continue;
      removeTree(e);
      const std::uint32_t sa = addSlot(a);
      const std::uint32_t sv = addSlot(node);
      const std::uint32_t sb = addSlot(b);
      link(sa, sv);
      link(sv, sb);
      link(sb, sa);
      return node;
    }
    for (const std::uint32_t s : nodes[a].slots) {
      const std::uint32_t next = slots[s].next;
      const std::uint32_t prev = slots[s].prev;
      if (slots[next].node == b) {
        const std::uint32_t sv = addSlot(node);
        link(s, sv);
        link(sv, next);
        return node;
      }
      if (slots[prev].node == b) {
        const std::uint32_t sv = addSlot(node);
        link(prev, sv);
        link(sv, s);
        return node;
      }
    }
    for (const std::uint32_t e : nodes[a].tree) {
      const std::uint32_t p = otherEnd(e, a);
      bool both = false;
      for (const std::uint32_t f : nodes[p].tree) both |= otherEnd(f, p) == b;
      if (both && triangulate(p)) {
        nodes[node].alive = false;
        return insertBetween(a, b);
      }
    }
    throw std::logic_error("all minimum cuts: a cycle node's neighbours are not adjacent");
  }
  // An empty node with exactly three blocks stands for the same three cuts as a triangle through
  // them: made one, so that a cycle through the node of a contracted side shows as a cycle when
  // gluing and a cycle node's neighbours are adjacent. A tree edge's far end becomes a corner of
  // the triangle; a cycle through the node goes to an empty corner of its own (on two cycles, the
  // one form of an empty node that repeats a cut, which the count knows). Answers whether it was.
  bool triangulate(std::uint32_t p) {
    if (nodes[p].tree.size() + nodes[p].slots.size() != 3) return false;
    std::vector<std::uint32_t> corners;
    const std::vector<std::uint32_t> edges = nodes[p].tree;
    for (const std::uint32_t e : edges) {
      const std::uint32_t z = otherEnd(e, p);
      removeTree(e);
      corners.push_back(addSlot(z));
    }
    const std::vector<std::uint32_t> rings = nodes[p].slots;
    for (const std::uint32_t s : rings) {
      const std::uint32_t corner = addNode();
      slots[s].node = corner;
      nodes[corner].slots.push_back(s);
      corners.push_back(addSlot(corner));
    }
    nodes[p].slots.clear();
    nodes[p].alive = false;
    link(corners[0], corners[1]);
    link(corners[1], corners[2]);
    link(corners[2], corners[0]);
    return true;
  }
  void link(std::uint32_t from, std::uint32_t to) {
    slots[from].next = to;
    slots[to].prev = from;
  }
  // Reverses the direction of the cycle through slot s.
  void reverseCycle(std::uint32_t s) {
    std::uint32_t at = s;
    do {
      std::swap(slots[at].prev, slots[at].next);
      at = slots[at].prev;  // the old next
    } while (at != s);
  }
  // The cactus nodes reachable from node without the cycle of slot `without`: what hangs there.
  std::vector<std::uint32_t> hanging(std::uint32_t node, std::uint32_t without) {
    std::vector<std::uint32_t> found{node};
    seen_.resize(nodes.size(), 0);
    seenSlot_.resize(slots.size(), 0);
    ++stamp_;
    seen_[node] = stamp_;
    for (std::size_t i = 0; i < found.size(); ++i) {
      const std::uint32_t x = found[i];
      for (const std::uint32_t e : nodes[x].tree) {
        const std::uint32_t y = otherEnd(e, x);
        if (seen_[y] != stamp_) seen_[y] = stamp_, found.push_back(y);
      }
      for (const std::uint32_t s : nodes[x].slots) {
        if (s == without || seenSlot_[s] == stamp_) continue;
        std::uint32_t at = s;
        do {
          seenSlot_[at] = stamp_;
          const std::uint32_t y = slots[at].node;
          if (seen_[y] != stamp_) seen_[y] = stamp_, found.push_back(y);
          at = slots[at].next;
        } while (at != s);
      }
    }
    return found;
  }
  bool marked(std::uint32_t node) const { return seen_[node] == stamp_; }

 private:
  std::vector<std::uint32_t> seen_;
  std::vector<std::uint32_t> seenSlot_;
  std::uint32_t stamp_ = 0;
};

// What a step did to the graph, kept to give the cactus nodes of the graph before it.
struct Step {
  // A contraction of s and t: the graph after it has t's place taken by the last node, and
  // s holds both. Leaves: whether {s} and {t} come back as leaves.
  bool pair = false;
  std::uint32_t s = 0, t = 0, n = 0;
  bool leafS = false, leafT = false;
  // A reduction round: map of every node (NONE: a cycle node taken away), leaves (v merged into
  // u) and cycle nodes (v between u and w).
  std::vector<std::uint32_t> map;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> leaves;
  struct CycleNode {
    std::uint32_t v, u, w;
  };
  std::vector<CycleNode> cycleNodes;
};

class Solver {
 public:
  Solver(Weight lambda, Builder& cactus, const SolveOptions& options)
      : lambda_(lambda), cactus_(cactus), options_(options) {}

  // The cactus node of every node of g; g is connected, and no cut of it is lighter than lambda
  // unless LighterCut is thrown.
  std::vector<std::uint32_t> solve(Graph g) {
    std::vector<Step> steps;
    std::vector<std::uint32_t> nodeOf;
    std::uint32_t scanBelow = NONE;
    while (true) {
      if (g.n == 1) {
        nodeOf.assign(1, cactus_.addNode());
        break;
      }
      if (g.n == 2) {
        const Weight between = g.m() == 0 ? 0 : g.w[0];
        if (between < lambda_) throw LighterCut{between};
        const std::uint32_t a = cactus_.addNode();
        if (between == lambda_) {
          nodeOf = {a, cactus_.addLeaf(a)};
        } else {
          nodeOf = {a, a};
        }
        break;
      }
      Step step;
      Graph next;
      if (options_.reductions && reduce(g, step, next, scanBelow)) {
        steps.push_back(std::move(step));
        g = std::move(next);
        continue;
      }
      if (flowStep(g, step, next, nodeOf)) {
        steps.push_back(std::move(step));
        g = std::move(next);
        continue;
      }
      break;  // split: nodeOf holds g's answer
    }
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) nodeOf = undo(*step, nodeOf);
    return nodeOf;
  }

 private:
  // One round of contractions, or else of leaves and cycle nodes (each node in one of those at
  // most, so that each holds in the graph the others leave). False when nothing applies.
  bool reduce(const Graph& g, Step& step, Graph& next, std::uint32_t& scanBelow) {
    const std::vector<Weight> d = degrees(g);
    for (const Weight x : d)
      if (x < lambda_) throw LighterCut{x};
    std::vector<std::uint32_t> parent(g.n);
    std::iota(parent.begin(), parent.end(), 0u);
    // A scan that certified nothing is not repeated until a tenth of the nodes are gone: on
    // graphs where no edge is above lambda (a ladder, a torus) it would cost O(m log m) a flow.
    bool merged = false;
    if (g.n < scanBelow) {
      merged = certifyByScan(g, parent);
      if (!merged) scanBelow = g.n - g.n / 10;
    }
    for (std::size_t e = 0; e < g.m(); ++e) {
      const std::uint32_t a = g.u[e], b = g.v[e];
      const Weight w = g.w[e];
      if (w > lambda_ || (2 * w > d[a] && d[a] > lambda_) || (2 * w > d[b] && d[b] > lambda_)) {
        const std::uint32_t ra = findRoot(parent, a), rb = findRoot(parent, b);
        if (ra != rb) parent[rb] = ra, merged = true;
      }
    }
    if (merged) {
      step.map.assign(g.n, NONE);
      std::uint32_t count = 0;
      for (std::uint32_t x = 0; x < g.n; ++x)
        if (findRoot(parent, x) == x) step.map[x] = count++;
      for (std::uint32_t x = 0; x < g.n; ++x) step.map[x] = step.map[findRoot(parent, x)];
      next = mapGraph(g, step.map, count);
      return true;
    }

    const Adjacency adjacency(g);
    std::vector<char> used(g.n, 0);
    std::vector<RawEdge> extra;
    for (std::uint32_t x = 0; x < g.n; ++x) {
      if (used[x] || d[x] != lambda_) continue;
      const std::uint32_t from = adjacency.first[x], to = adjacency.first[x + 1];
      std::uint32_t heavy = NONE;
      for (std::uint32_t i = from; i < to; ++i)
        if (2 * g.w[adjacency.arcs[i] >> 1] > lambda_) heavy = head(g, adjacency.arcs[i]);
      if (heavy != NONE) {
        if (used[heavy]) continue;
        used[x] = used[heavy] = 1;
        step.leaves.emplace_back(x, heavy);
        continue;
      }
      if (to - from != 2) continue;
      const std::uint32_t a0 = adjacency.arcs[from], a1 = adjacency.arcs[from + 1];
      if (g.w[a0 >> 1] != g.w[a1 >> 1]) continue;
      const std::uint32_t p = head(g, a0), q = head(g, a1);
      if (used[p] || used[q]) continue;
      used[x] = used[p] = used[q] = 1;
      step.cycleNodes.push_back({x, p, q});
      extra.push_back({p, q, g.w[a0 >> 1]});
    }
    if (step.leaves.empty() && step.cycleNodes.empty()) return false;
    std::vector<char> gone(g.n, 0);
    for (const auto& [v, u] : step.leaves) gone[v] = 1;
    for (const Step::CycleNode& c : step.cycleNodes) gone[c.v] = 1;
    step.map.assign(g.n, NONE);
    std::uint32_t count = 0;
    for (std::uint32_t x = 0; x < g.n; ++x)
      if (!gone[x]) step.map[x] = count++;
    for (const auto& [v, u] : step.leaves) step.map[v] = step.map[u];
    for (RawEdge& e : extra) e.a = step.map[e.a], e.b = step.map[e.b];
    next = mapGraph(g, step.map, count, std::move(extra));
    return true;
  }

  // One maximum-adjacency scan (Nagamochi-Ibaraki): when node x is taken, each edge to a node y
  // not taken yet raises y's attachment r(y), the weight from the taken nodes to y, and r(y)
  // then is at most the connectivity of x and y. Edges whose r(y) exceeds lambda are united in
  // parent; answers whether any was. O(m log m) with a binary heap whose stale entries are
  // skipped.
  // The taken nodes against the rest is a cut at every step, weighed as the scan goes: one
  // lighter than lambda is thrown (LighterCut), which on a graph whose lambda is far below its
  // smallest degree gives the solve its true weight after one scan.
  bool certifyByScan(const Graph& g, std::vector<std::uint32_t>& parent) {
    const Adjacency adjacency(g);
    const std::vector<Weight> d = degrees(g);
    Weight prefixCut = 0;
    std::uint32_t takenCount = 0;
    Weight lightest = lambda_;
    std::vector<Weight> attachment(g.n, 0);
    std::vector<char> taken(g.n, 0);
    using Entry = std::pair<Weight, std::uint32_t>;
    std::vector<Entry> heap;
    bool merged = false;
    for (std::uint32_t start = 0; start < g.n; ++start) {
      if (taken[start]) continue;
      heap.push_back({0, start});
      while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end());
        const auto [r, x] = heap.back();
        heap.pop_back();
        if (taken[x] || r != attachment[x]) continue;
        taken[x] = 1;
        // The edges from x to the taken nodes (r) leave the cut, its others join it.
        prefixCut = prefixCut + d[x] - 2 * r;
        if (++takenCount < g.n && prefixCut < lightest) lightest = prefixCut;
        for (std::uint32_t k = adjacency.first[x]; k < adjacency.first[x + 1]; ++k) {
          const std::uint32_t arc = adjacency.arcs[k];
          const std::uint32_t y = head(g, arc);
          if (taken[y]) continue;
          attachment[y] += g.w[arc >> 1];
          if (attachment[y] > lambda_) {
            const std::uint32_t rx = findRoot(parent, x), ry = findRoot(parent, y);
            if (rx != ry) parent[ry] = rx, merged = true;
          }
          heap.push_back({attachment[y], y});
          std::push_heap(heap.begin(), heap.end());
        }
      }
    }
    if (lightest < lambda_) throw LighterCut{lightest};
    return merged;
  }

  std::vector<std::uint32_t> undo(const Step& step, const std::vector<std::uint32_t>& after) {
    std::vector<std::uint32_t> nodeOf;
    if (step.pair) {
      nodeOf.resize(step.n);
      const std::uint32_t last = step.n - 1;
      for (std::uint32_t x = 0; x < last; ++x) nodeOf[x] = after[x];
      if (step.t != last) nodeOf[last] = after[step.t];
      nodeOf[step.t] = after[step.s];
      const std::uint32_t both = after[step.s];
      if (step.leafS) nodeOf[step.s] = cactus_.addLeaf(both);
      if (step.leafT) nodeOf[step.t] = cactus_.addLeaf(both);
      return nodeOf;
    }
    nodeOf.resize(step.map.size());
    for (std::size_t x = 0; x < step.map.size(); ++x)
      nodeOf[x] = step.map[x] == NONE ? NONE : after[step.map[x]];
    for (const auto& [v, u] : step.leaves) nodeOf[v] = cactus_.addLeaf(nodeOf[u]);
    for (const Step::CycleNode& c : step.cycleNodes)
      nodeOf[c.v] = cactus_.insertBetween(nodeOf[c.u], nodeOf[c.w]);
    return nodeOf;
  }

  static Graph contractPair(const Graph& g, std::uint32_t s, std::uint32_t t) {
    std::vector<std::uint32_t> map(g.n);
    std::iota(map.begin(), map.end(), 0u);
    const std::uint32_t last = g.n - 1;
    map[last] = t;  // t's place goes to the last node
    map[t] = s;
    if (s == last) map[t] = t, map[last] = t;  // s moves into t's place and holds both
    return mapGraph(g, map, g.n - 1);
  }

  // A maximum flow from s to its heaviest neighbour. Answers true with a contraction in step and
  // next, or false with g split and solved (nodeOf).
  bool flowStep(const Graph& g, Step& step, Graph& next, std::vector<std::uint32_t>& nodeOf) {
    const Adjacency adjacency(g);
    // s: the node of the largest degree, most likely joined to its heaviest neighbour by more
    // than lambda.
    const std::vector<Weight> d = degrees(g);
    std::uint32_t s = 0;
    for (std::uint32_t x = 1; x < g.n; ++x)
      if (d[x] > d[s]) s = x;
    std::uint32_t t = NONE;
    Weight heaviest = 0;
    for (std::uint32_t i = adjacency.first[s]; i < adjacency.first[s + 1]; ++i) {
      const std::uint32_t arc = adjacency.arcs[i];
      if (t == NONE || g.w[arc >> 1] > heaviest) heaviest = g.w[arc >> 1], t = head(g, arc);
    }
    std::vector<Weight> residual(2 * g.m());
    for (std::size_t e = 0; e < g.m(); ++e) residual[2 * e] = residual[2 * e + 1] = g.w[e];
    const Weight flow = maxFlow(g, adjacency, residual, s, t, lambda_ + 1);
    if (flow < lambda_) throw LighterCut{flow};

    if (s > t) std::swap(s, t);  // the contraction keeps s, the lower: cheaper renumbering
    if (flow > lambda_) {
      step.pair = true;
      step.s = s, step.t = t, step.n = g.n;
      next = contractPair(g, s, t);
      return true;
    }
    // Source side and sink side of the residual graph (from the flow's own s, which may now be t).
    const std::uint32_t source = flowSource_;
    const std::uint32_t sink = source == s ? t : s;
    std::vector<char> side(g.n, 0);  // 1: reached from the source, 2: reaches the sink
    std::vector<std::uint32_t> queue{source};
    side[source] = 1;
    for (std::size_t i = 0; i < queue.size(); ++i)
      for (std::uint32_t k = adjacency.first[queue[i]]; k < adjacency.first[queue[i] + 1]; ++k) {
        const std::uint32_t arc = adjacency.arcs[k];
        const std::uint32_t y = head(g, arc);
        if (residual[arc] > 0 && side[y] == 0) side[y] = 1, queue.push_back(y);
      }
    queue.assign(1, sink);
    side[sink] = 2;
    for (std::size_t i = 0; i < queue.size(); ++i)
      for (std::uint32_t k = adjacency.first[queue[i]]; k < adjacency.first[queue[i] + 1]; ++k) {
        const std::uint32_t arc = adjacency.arcs[k];  // queue[i] -> y; y reaches it by arc ^ 1
        const std::uint32_t y = head(g, arc);
        if (residual[arc ^ 1] > 0 && side[y] == 0) side[y] = 2, queue.push_back(y);
      }
    std::size_t sourceSize = 0;
    for (const char c : side) sourceSize += c == 1;
    const std::vector<std::uint32_t> order = middleOrder(g, adjacency, residual, side);
    // Closed sets: the source side and each prefix of the middle in that order; the one nearest
    // half of the nodes with two nodes or more on each side.
    std::size_t bestPrefix = NONE, bestSize = 0;
    const auto consider = [&](std::size_t prefix, std::size_t size) {
      if (size < 2 || size + 2 > g.n) return;
      const auto distance = [&](std::size_t z) { return z > g.n / 2 ? z - g.n / 2 : g.n / 2 - z; };
      if (bestPrefix == NONE || distance(size) < distance(bestSize)) bestPrefix = prefix, bestSize = size;
    };
    consider(0, sourceSize);
    for (std::size_t j = 0; j < sccEnds_.size(); ++j) consider(j + 1, sourceSize + sccEnds_[j]);
    if (bestPrefix == NONE) {
      const std::size_t sinkSide = sourceSize + order.size();
      step.pair = true;
      step.s = s, step.t = t, step.n = g.n;
      const bool sourceLeaf = sourceSize == 1;
      const bool sinkLeaf = sinkSide + 1 == g.n;
      step.leafS = source == s ? sourceLeaf : sinkLeaf;
      step.leafT = source == s ? sinkLeaf : sourceLeaf;
      next = contractPair(g, s, t);
      return true;
    }
    std::vector<char> inside(g.n, 0);
    for (std::uint32_t x = 0; x < g.n; ++x) inside[x] = side[x] == 1;
    const std::size_t prefixNodes = bestPrefix == 0 ? 0 : sccEnds_[bestPrefix - 1];
    for (std::size_t i = 0; i < prefixNodes; ++i) inside[order[i]] = 1;
    nodeOf = split(g, inside);
    return false;
  }

  // Dinic's algorithm, stopping once limit is reached. residual: per arc.
  Weight maxFlow(const Graph& g, const Adjacency& adjacency, std::vector<Weight>& residual,
                 std::uint32_t s, std::uint32_t t, Weight limit) {
    flowSource_ = s;
    Weight flow = 0;
    std::vector<std::uint32_t> level(g.n);
    std::vector<std::uint32_t> at(g.n);
    std::vector<std::uint32_t> path;  // arcs from s
    std::vector<std::uint32_t> queue;
    while (flow < limit) {
      std::fill(level.begin(), level.end(), NONE);
      level[s] = 0;
      queue.assign(1, s);
      for (std::size_t i = 0; i < queue.size() && level[t] == NONE; ++i)
        for (std::uint32_t k = adjacency.first[queue[i]]; k < adjacency.first[queue[i] + 1]; ++k) {
          const std::uint32_t arc = adjacency.arcs[k];
          const std::uint32_t y = head(g, arc);
          if (residual[arc] > 0 && level[y] == NONE) level[y] = level[queue[i]] + 1, queue.push_back(y);
        }
      if (level[t] == NONE) break;
      for (std::uint32_t x = 0; x < g.n; ++x) at[x] = adjacency.first[x];
      path.clear();
      std::uint32_t x = s;
      while (flow < limit) {
        if (x == t) {
          Weight push = limit - flow;
          for (const std::uint32_t arc : path) push = std::min(push, residual[arc]);
          std::size_t keep = path.size();
          for (std::size_t i = 0; i < path.size(); ++i) {
            residual[path[i]] -= push;
            residual[path[i] ^ 1] += push;
            if (residual[path[i]] == 0 && keep == path.size()) keep = i;
          }
          flow += push;
          path.resize(keep);
          x = path.empty() ? s : head(g, path.back());
          continue;
        }
        bool advanced = false;
        for (; at[x] < adjacency.first[x + 1]; ++at[x]) {
          const std::uint32_t arc = adjacency.arcs[at[x]];
          const std::uint32_t y = head(g, arc);
          if (residual[arc] > 0 && level[y] == level[x] + 1) {
            path.push_back(arc);
            x = y;
            advanced = true;
            break;
          }
        }
        if (advanced) continue;
        level[x] = NONE;  // a dead end for this phase
        if (path.empty()) break;
        path.pop_back();
        x = path.empty() ? s : head(g, path.back());
        ++at[x];
      }
    }
    return flow;
  }

  // The nodes of neither side (side 0), in an order whose prefixes at sccEnds_ are closed under
  // residual arcs: Tarjan's order of strongly connected components, sinks first.
  std::vector<std::uint32_t> middleOrder(const Graph& g, const Adjacency& adjacency,
                                         const std::vector<Weight>& residual,
                                         const std::vector<char>& side) {
    sccEnds_.clear();
    std::vector<std::uint32_t> order;
    std::vector<std::uint32_t> index(g.n, NONE), low(g.n, 0), at(g.n, 0);
    std::vector<char> onStack(g.n, 0);
    std::vector<std::uint32_t> stack, calls;
    std::uint32_t counter = 0;
    for (std::uint32_t root = 0; root < g.n; ++root) {
      if (side[root] != 0 || index[root] != NONE) continue;
      calls.push_back(root);
      index[root] = low[root] = counter++;
      at[root] = adjacency.first[root];
      stack.push_back(root);
      onStack[root] = 1;
      while (!calls.empty()) {
        const std::uint32_t x = calls.back();
        bool descended = false;
        for (; at[x] < adjacency.first[x + 1]; ++at[x]) {
          const std::uint32_t arc = adjacency.arcs[at[x]];
          const std::uint32_t y = head(g, arc);
          if (residual[arc] == 0 || side[y] != 0) continue;
          if (index[y] == NONE) {
            index[y] = low[y] = counter++;
            at[y] = adjacency.first[y];
            stack.push_back(y);
            onStack[y] = 1;
            calls.push_back(y);
            ++at[x];
            descended = true;
            break;
          }
          if (onStack[y]) low[x] = std::min(low[x], index[y]);
        }
        if (descended) continue;
        calls.pop_back();
        if (!calls.empty()) low[calls.back()] = std::min(low[calls.back()], low[x]);
        if (low[x] == index[x]) {
          std::uint32_t y;
          do {
            y = stack.back();
            stack.pop_back();
            onStack[y] = 0;
            order.push_back(y);
          } while (y != x);
          sccEnds_.push_back(order.size());
        }
      }
    }
    return order;
  }

  // Splits g along the cut of weight lambda whose one side is inside, solves both contracted
  // graphs and glues their cactuses.
  std::vector<std::uint32_t> split(const Graph& g, const std::vector<char>& inside) {
    std::vector<std::uint32_t> number(g.n);
    std::uint32_t in = 0, out = 0;
    for (std::uint32_t x = 0; x < g.n; ++x) number[x] = inside[x] ? in++ : out++;
    // first: the inside with the outside as node `in`; second: the outside with the inside as
    // node `out`.
    std::vector<std::uint32_t> mapFirst(g.n), mapSecond(g.n);
    for (std::uint32_t x = 0; x < g.n; ++x) {
      mapFirst[x] = inside[x] ? number[x] : in;
      mapSecond[x] = inside[x] ? out : number[x];
    }
    std::vector<std::uint32_t> first = solve(mapGraph(g, mapFirst, in + 1));
    std::vector<std::uint32_t> second = solve(mapGraph(g, mapSecond, out + 1));
    const std::uint32_t a = first[in];
    const std::uint32_t b = second[out];
    Builder& c = cactus_;
    // A contracted side that hangs by a tree edge from an empty node of three blocks is on a
    // triangle in truth.
    const auto onTriangle = [&](std::uint32_t x, const std::vector<std::uint32_t>& nodeOf) {
      if (c.nodes[x].tree.size() != 1 || !c.nodes[x].slots.empty()) return;
      const std::uint32_t p = c.otherEnd(c.nodes[x].tree[0], x);
      if (std::find(nodeOf.begin(), nodeOf.end(), p) == nodeOf.end()) c.triangulate(p);
    };
    onTriangle(a, first);
    onTriangle(b, second);
    if (c.nodes[a].tree.size() + c.nodes[a].slots.size() != 1 ||
        c.nodes[b].tree.size() + c.nodes[b].slots.size() != 1)
      throw std::logic_error("all minimum cuts: a contracted side is not a leaf of its cactus");
    bool joined = false;
    if (c.nodes[a].slots.size() == 1 && c.nodes[b].slots.size() == 1) {
      const std::uint32_t sa = c.nodes[a].slots[0];
      const std::uint32_t sb = c.nodes[b].slots[0];
      // The arc of a's neighbour before it and b's after it, or before it.
      const auto weighs = [&](std::uint32_t slotA, std::uint32_t slotB) {
        std::vector<char> mark(g.n, 0);
        c.hanging(c.slots[slotA].node, slotA);
        for (std::uint32_t x = 0; x < g.n; ++x)
          if (inside[x] && c.marked(first[number[x]])) mark[x] = 1;
        c.hanging(c.slots[slotB].node, slotB);
        for (std::uint32_t x = 0; x < g.n; ++x)
          if (!inside[x] && c.marked(second[number[x]])) mark[x] = 1;
        Weight w = 0;
        for (std::size_t e = 0; e < g.m(); ++e)
          if (mark[g.u[e]] != mark[g.v[e]]) w += g.w[e];
        return w == lambda_;
      };
      const std::uint32_t beforeA = c.slots[sa].prev;
      bool reverse = false;
      if (weighs(beforeA, c.slots[sb].next)) {
        joined = true;
      } else if (weighs(beforeA, c.slots[sb].prev)) {
        joined = true;
        reverse = true;
      }
      if (joined) {
        if (reverse) c.reverseCycle(sb);
        const std::uint32_t afterA = c.slots[sa].next;
        const std::uint32_t beforeB = c.slots[sb].prev, afterB = c.slots[sb].next;
        c.link(beforeA, afterB);
        c.link(beforeB, afterA);
        c.slots[sa].alive = c.slots[sb].alive = false;
        c.nodes[a].slots.clear();
        c.nodes[b].slots.clear();
        c.nodes[a].alive = c.nodes[b].alive = false;
      }
    }
    if (!joined) c.moveInto(b, a);
    std::vector<std::uint32_t> nodeOf(g.n);
    for (std::uint32_t x = 0; x < g.n; ++x)
      nodeOf[x] = inside[x] ? first[number[x]] : second[number[x]];
    return nodeOf;
  }

  Weight lambda_;
  Builder& cactus_;
  SolveOptions options_;
  std::uint32_t flowSource_ = 0;
  std::vector<std::size_t> sccEnds_;
};

// Takes away the empty nodes that repeat a cut (an empty node with two blocks, one a tree edge)
// or make an empty side (an empty node with one block), and writes the cactus out.
void finish(Builder& b, const std::vector<std::uint32_t>& nodeOf, Cactus& out) {
  std::vector<std::uint32_t> held(b.nodes.size(), 0);
  for (const std::uint32_t x : nodeOf) ++held[x];
  std::vector<std::uint32_t> work;
  for (std::uint32_t x = 0; x < b.nodes.size(); ++x)
    if (b.nodes[x].alive && held[x] == 0) work.push_back(x);
  const auto pushIfEmpty = [&](std::uint32_t x) {
    if (held[x] == 0) work.push_back(x);
  };
  while (!work.empty()) {
    const std::uint32_t x = work.back();
    work.pop_back();
    Builder::Node& node = b.nodes[x];
    if (!node.alive) continue;
    const std::size_t trees = node.tree.size(), cycles = node.slots.size();
    if (trees + cycles >= 3 || cycles == 2) continue;
    if (trees == 1 && cycles == 0) {
      const std::uint32_t y = b.otherEnd(node.tree[0], x);
      b.removeTree(node.tree[0]);
      node.alive = false;
      pushIfEmpty(y);
    } else if (trees == 0 && cycles == 1) {
      const std::uint32_t s = node.slots[0];
      const std::uint32_t p = b.slots[s].prev, q = b.slots[s].next;
      b.slots[s].alive = false;
      node.slots.clear();
      node.alive = false;
      if (b.slots[p].prev == q) {  // two left: a tree edge
        const std::uint32_t np = b.slots[p].node, nq = b.slots[q].node;
        b.slots[p].alive = b.slots[q].alive = false;
        Builder::erase(b.nodes[np].slots, p);
        Builder::erase(b.nodes[nq].slots, q);
        b.addTree(np, nq);
        pushIfEmpty(np);
        pushIfEmpty(nq);
      } else {
        b.link(p, q);
      }
    } else if (trees == 2) {
      const std::uint32_t y = b.otherEnd(node.tree[0], x), z = b.otherEnd(node.tree[1], x);
      b.removeTree(node.tree[1]);
      b.removeTree(node.tree[0]);
      node.alive = false;
      b.addTree(y, z);
    } else if (trees == 1 && cycles == 1) {
      const std::uint32_t y = b.otherEnd(node.tree[0], x);
      b.removeTree(node.tree[0]);
      const std::uint32_t s = node.slots[0];
      node.slots.clear();
      node.alive = false;
      b.slots[s].node = y;
      b.nodes[y].slots.push_back(s);
      pushIfEmpty(y);
    } else {
      node.alive = false;  // no block: the one node of a graph without cuts
    }
  }
  std::vector<std::uint32_t> number(b.nodes.size(), NONE);
  out.nodeCount = 0;
  for (std::uint32_t x = 0; x < b.nodes.size(); ++x)
    if (b.nodes[x].alive || held[x] > 0) number[x] = out.nodeCount++;
  out.nodeOf.resize(nodeOf.size());
  for (std::size_t i = 0; i < nodeOf.size(); ++i) out.nodeOf[i] = number[nodeOf[i]];
  unsigned long long count = 0;
  for (const Builder::TreeEdge& e : b.tree) {
    if (!e.alive) continue;
    out.edges.push_back({number[e.a], number[e.b], false});
    ++count;
  }
  std::vector<char> walked(b.slots.size(), 0);
  for (std::uint32_t s = 0; s < b.slots.size(); ++s) {
    if (!b.slots[s].alive || walked[s]) continue;
    unsigned long long length = 0;
    std::uint32_t at = s;
    do {
      walked[at] = 1;
      out.edges.push_back({number[b.slots[at].node], number[b.slots[b.slots[at].next].node], true});
      ++length;
      at = b.slots[at].next;
    } while (at != s);
    count += length * (length - 1) / 2;
  }
  // An empty node on exactly two cycles: each cycle's arc of that node alone is the same cut.
  for (std::uint32_t x = 0; x < b.nodes.size(); ++x)
    if (b.nodes[x].alive && held[x] == 0 && b.nodes[x].tree.empty() && b.nodes[x].slots.size() == 2)
      --count;
  out.count = std::to_string(count);
}

// 2^k - 1 in decimal.
std::string powerOfTwoLessOne(std::uint32_t k) {
  std::vector<int> digits{1};  // least significant first
  for (std::uint32_t i = 0; i < k; ++i) {
    int carry = 0;
    for (int& digit : digits) {
      const int doubled = digit * 2 + carry;
      digit = doubled % 10;
      carry = doubled / 10;
    }
    if (carry > 0) digits.push_back(carry);
  }
  // The last digit of a power of two is never 0: subtracting one borrows nothing.
  digits[0] -= 1;
  std::string text;
  for (auto d = digits.rbegin(); d != digits.rend(); ++d) text += static_cast<char>('0' + *d);
  return text;
}

}  // namespace

Cactus allMinimumCuts(std::uint32_t nodeCount, const std::vector<std::uint32_t>& source,
                      const std::vector<std::uint32_t>& target, const std::vector<Weight>& weight,
                      const SolveOptions& options) {
  Cactus out;
  // Components of the edges of positive weight.
  std::vector<std::uint32_t> parent(nodeCount);
  std::iota(parent.begin(), parent.end(), 0u);
  for (std::size_t e = 0; e < source.size(); ++e) {
    if (weight[e] == 0) continue;
    const std::uint32_t a = findRoot(parent, source[e]), b = findRoot(parent, target[e]);
    if (a != b) parent[std::max(a, b)] = std::min(a, b);
  }
  std::vector<std::uint32_t> component(nodeCount, NONE);
  std::uint32_t components = 0;
  for (std::uint32_t x = 0; x < nodeCount; ++x) {
    const std::uint32_t r = findRoot(parent, x);
    if (component[r] == NONE) component[r] = components++;
    component[x] = component[r];
  }
  if (nodeCount < 2) {
    out.nodeCount = nodeCount;
    out.nodeOf.assign(nodeCount, 0);
    return out;
  }
  if (components > 1) {
    out.connected = false;
    out.nodeCount = components;
    out.nodeOf = component;
    out.count = powerOfTwoLessOne(components - 1);
    return out;
  }
  std::vector<RawEdge> edges;
  edges.reserve(source.size());
  for (std::size_t e = 0; e < source.size(); ++e) edges.push_back({source[e], target[e], weight[e]});
  const Graph g = buildGraph(nodeCount, edges);
  std::vector<Weight> d = degrees(g);
  Weight lambda = *std::min_element(d.begin(), d.end());
  Builder builder;
  std::vector<std::uint32_t> nodeOf;
  while (true) {
    builder.clear();
    try {
      Solver solver(lambda, builder, options);
      nodeOf = solver.solve(g);
      break;
    } catch (const LighterCut& lighter) {
      lambda = lighter.weight;
    }
  }
  out.lambda = lambda;
  finish(builder, nodeOf, out);
  return out;
}

}  // namespace allcuts
