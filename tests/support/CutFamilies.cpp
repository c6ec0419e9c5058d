#include "CutFamilies.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

namespace mincut {
namespace {

unsigned below(std::mt19937& random, unsigned k) {
  return k == 0 ? 0 : static_cast<unsigned>(random() % k);
}

void shuffle(std::vector<unsigned>& values, std::mt19937& random) {
  for (std::size_t i = values.size(); i > 1; --i) std::swap(values[i - 1], values[below(random, unsigned(i))]);
}

void addEdge(CutGraph& g, unsigned u, unsigned v) {
  g.edges.push_back({u, v, 1.0});
}

void addClique(CutGraph& g, unsigned first, unsigned size) {
  for (unsigned i = 0; i < size; ++i)
    for (unsigned j = i + 1; j < size; ++j) addEdge(g, first + i, first + j);
}

void addCycle(CutGraph& g, unsigned first, unsigned size) {
  for (unsigned i = 0; i + 1 < size; ++i) addEdge(g, first + i, first + i + 1);
  if (size > 2) addEdge(g, first + size - 1, first);
}

void addTorus(CutGraph& g, unsigned first, unsigned rows, unsigned columns, bool wrap) {
  for (unsigned r = 0; r < rows; ++r)
    for (unsigned c = 0; c < columns; ++c) {
      const unsigned at = first + r * columns + c;
      if (c + 1 < columns || (wrap && columns > 2)) addEdge(g, at, first + r * columns + (c + 1) % columns);
      if (r + 1 < rows || (wrap && rows > 2)) addEdge(g, at, first + ((r + 1) % rows) * columns + c);
    }
}

// A random tree on first..first+size-1, each node hung on an earlier one.
void addTree(CutGraph& g, unsigned first, unsigned size, std::mt19937& random) {
  for (unsigned v = 1; v < size; ++v) addEdge(g, first + v, first + below(random, v));
}

void add4Regular(CutGraph& g, unsigned first, unsigned size, std::mt19937& random) {
  std::vector<unsigned> stubs;
  for (unsigned v = 0; v < size; ++v)
    for (unsigned k = 0; k < 4; ++k) stubs.push_back(first + v);
  shuffle(stubs, random);
  for (std::size_t i = 0; i + 1 < stubs.size(); i += 2) addEdge(g, stubs[i], stubs[i + 1]);
}

void addRandomMultigraph(CutGraph& g, unsigned first, unsigned size, std::mt19937& random,
                         bool tree) {
  if (tree) addTree(g, first, size, random);
  const unsigned extra = below(random, 2 * size + 1);
  for (unsigned i = 0; i < extra; ++i) {
    if (!g.edges.empty() && below(random, 3) == 0) {
      g.edges.push_back(g.edges[below(random, unsigned(g.edges.size()))]);
      continue;
    }
    const unsigned u = first + below(random, size);
    const unsigned v = below(random, 12) == 0 ? u : first + below(random, size);
    addEdge(g, u, v);
  }
}

double weightOf(WeightKind kind, std::mt19937& random) {
  const double denormMin = std::numeric_limits<double>::denorm_min();
  switch (kind) {
    case WeightKind::Unit:
      return 1;
    case WeightKind::SmallIntegers:
      return below(random, 4);
    case WeightKind::Integers:
      return 1 + below(random, 1000);
    case WeightKind::Decimals:
      return below(random, 2) == 0 ? below(random, 40) / 10.0 : below(random, 4000) / 1000.0;
    case WeightKind::Huge:
      return below(random, 3) == 0 ? 1 + below(random, 3)
                                   : std::ldexp(1 + below(random, 1u << 20), 980 + below(random, 23));
    case WeightKind::Tiny:
      return below(random, 2) == 0 ? (1 + below(random, 64)) * denormMin
                                   : std::ldexp(1 + below(random, 1000), -1000 - below(random, 20));
    case WeightKind::Spread:
      return std::ldexp(1 + below(random, 1000), int(below(random, 401)) - 200);
    case WeightKind::Extremes: {
      const double values[] = {0, denormMin, 1, 1e300};
      return values[below(random, 4)];
    }
  }
  return 1;
}

}  // namespace

CutGraph drawShape(Shape shape, unsigned size, WeightKind kind, unsigned seed) {
  std::mt19937 random(seed);
  CutGraph g;
  size = std::max(size, 2u);
  switch (shape) {
    case Shape::RandomMultigraph:
      g.nodeCount = size;
      addRandomMultigraph(g, 0, size, random, seed % 2 == 1);
      break;
    case Shape::Cycle:
      g.nodeCount = std::max(size, 3u);
      addCycle(g, 0, g.nodeCount);
      break;
    case Shape::Ladder:
    case Shape::CircularLadder: {
      const unsigned half = std::max(size / 2, 3u);
      g.nodeCount = 2 * half;
      if (shape == Shape::CircularLadder) {
        addCycle(g, 0, half);
        addCycle(g, half, half);
      } else {
        for (unsigned i = 0; i + 1 < half; ++i) {
          addEdge(g, i, i + 1);
          addEdge(g, half + i, half + i + 1);
        }
      }
      for (unsigned i = 0; i < half; ++i) addEdge(g, i, half + i);
      break;
    }
    case Shape::Torus:
    case Shape::Grid: {
      const unsigned rows = std::max(2u, unsigned(std::sqrt(double(size))));
      const unsigned columns = std::max(2u, size / rows);
      g.nodeCount = rows * columns;
      addTorus(g, 0, rows, columns, shape == Shape::Torus);
      break;
    }
    case Shape::Random4Regular:
      g.nodeCount = std::max(size, 3u);
      add4Regular(g, 0, g.nodeCount, random);
      break;
    case Shape::TreePlusEdge:
      g.nodeCount = size;
      addTree(g, 0, size, random);
      addEdge(g, below(random, size), below(random, size));
      break;
    case Shape::Star:
      g.nodeCount = size;
      for (unsigned v = 1; v < size; ++v) addEdge(g, 0, v);
      break;
    case Shape::TwoCliquesFewEdges: {
      const unsigned a = std::max(2u, size / 2);
      const unsigned b = std::max(2u, size - a);
      g.nodeCount = a + b;
      addClique(g, 0, a);
      addClique(g, a, b);
      const unsigned joins = 1 + below(random, 3);
      for (unsigned k = 0; k < joins; ++k) addEdge(g, below(random, a), a + below(random, b));
      break;
    }
    case Shape::RingOfCliques:
    case Shape::RingOf4RegularBlocks: {
      const unsigned blocks = 3 + below(random, 4);
      const unsigned each = std::max(shape == Shape::RingOfCliques ? 2u : 5u, size / blocks);
      g.nodeCount = blocks * each;
      for (unsigned k = 0; k < blocks; ++k) {
        if (shape == Shape::RingOfCliques) addClique(g, k * each, each);
        else add4Regular(g, k * each, each, random);
      }
      for (unsigned k = 0; k < blocks; ++k)
        addEdge(g, k * each + below(random, each), ((k + 1) % blocks) * each + below(random, each));
      break;
    }
    case Shape::TwoToriByTwoEdges: {
      const unsigned side = std::max(3u, unsigned(std::sqrt(size / 2.0)));
      const unsigned each = side * side;
      g.nodeCount = 2 * each;
      addTorus(g, 0, side, side, true);
      addTorus(g, each, side, side, true);
      addEdge(g, below(random, each), each + below(random, each));
      addEdge(g, below(random, each), each + below(random, each));
      break;
    }
    case Shape::TwoParts: {
      const unsigned a = std::max(1u, size / 2);
      const unsigned b = std::max(1u, size - a);
      g.nodeCount = a + b;
      addRandomMultigraph(g, 0, a, random, true);
      addRandomMultigraph(g, a, b, random, true);
      break;
    }
  }
  // Node numbers shuffled, so that no shape's lightest side is a range of them.
  std::vector<unsigned> relabel(g.nodeCount);
  for (unsigned v = 0; v < g.nodeCount; ++v) relabel[v] = v;
  shuffle(relabel, random);
  for (WeightedEdge& e : g.edges) {
    e.u = relabel[e.u];
    e.v = relabel[e.v];
    e.w = weightOf(kind, random);
  }
  return g;
}

const char* shapeName(Shape shape) {
  switch (shape) {
    case Shape::RandomMultigraph: return "RandomMultigraph";
    case Shape::Cycle: return "Cycle";
    case Shape::Ladder: return "Ladder";
    case Shape::CircularLadder: return "CircularLadder";
    case Shape::Torus: return "Torus";
    case Shape::Grid: return "Grid";
    case Shape::Random4Regular: return "Random4Regular";
    case Shape::TreePlusEdge: return "TreePlusEdge";
    case Shape::Star: return "Star";
    case Shape::TwoCliquesFewEdges: return "TwoCliquesFewEdges";
    case Shape::RingOfCliques: return "RingOfCliques";
    case Shape::RingOf4RegularBlocks: return "RingOf4RegularBlocks";
    case Shape::TwoToriByTwoEdges: return "TwoToriByTwoEdges";
    case Shape::TwoParts: return "TwoParts";
  }
  return "?";
}

const char* weightKindName(WeightKind kind) {
  switch (kind) {
    case WeightKind::Unit: return "Unit";
    case WeightKind::SmallIntegers: return "SmallIntegers";
    case WeightKind::Integers: return "Integers";
    case WeightKind::Decimals: return "Decimals";
    case WeightKind::Huge: return "Huge";
    case WeightKind::Tiny: return "Tiny";
    case WeightKind::Spread: return "Spread";
    case WeightKind::Extremes: return "Extremes";
  }
  return "?";
}

namespace {

// Blocking flows (Dinic) on the summed whole weights of a graph, one source and sink at a time.
class FlowNetwork {
 public:
  explicit FlowNetwork(const CutGraph& graph) : out_(graph.nodeCount), level_(graph.nodeCount),
                                               next_(graph.nodeCount) {
    for (const WeightedEdge& e : graph.edges) {
      if (e.u == e.v) continue;
      if (e.w != std::floor(e.w) || e.w < 0) throw std::invalid_argument("whole weights >= 0 only");
      const auto w = static_cast<std::int64_t>(e.w);
      total_ += w;
      // Each undirected edge is a pair of arcs, each the other's reverse, both of its capacity.
      out_[e.u].push_back(unsigned(arcs_.size()));
      arcs_.push_back({e.v, w});
      out_[e.v].push_back(unsigned(arcs_.size()));
      arcs_.push_back({e.u, w});
    }
    if (total_ >= (std::int64_t{1} << 62)) throw std::invalid_argument("weights summing past 2^62");
    flow_.resize(arcs_.size());
  }

  std::int64_t total() const { return total_; }

  // The maximum s-t flow, or `cap` when that is less.
  std::int64_t maxFlow(unsigned s, unsigned t, std::int64_t cap) {
    std::fill(flow_.begin(), flow_.end(), 0);
    std::int64_t value = 0;
    while (value < cap) {
      std::fill(level_.begin(), level_.end(), -1);
      queue_.assign(1, s);
      level_[s] = 0;
      for (std::size_t head = 0; head < queue_.size(); ++head)
        for (const unsigned a : out_[queue_[head]])
          if (room(a) > 0 && level_[arcs_[a].to] < 0) {
            level_[arcs_[a].to] = level_[queue_[head]] + 1;
            queue_.push_back(arcs_[a].to);
          }
      if (level_[t] < 0) break;
      std::fill(next_.begin(), next_.end(), 0);
      value += augment(s, t, cap - value);
    }
    return std::min(value, cap);
  }

 private:
  struct Arc {
    unsigned to;
    std::int64_t capacity;
  };
  std::int64_t room(unsigned a) const { return arcs_[a].capacity - flow_[a]; }

  // Flow from x towards t along arcs to the next level, at most limit; one unit pushed along
  // arc a comes back along a ^ 1.
  std::int64_t augment(unsigned x, unsigned t, std::int64_t limit) {
    if (x == t) return limit;
    std::int64_t sent = 0;
    for (; next_[x] < out_[x].size(); ++next_[x]) {
      const unsigned a = out_[x][next_[x]];
      const unsigned y = arcs_[a].to;
      if (room(a) <= 0 || level_[y] != level_[x] + 1) continue;
      const std::int64_t got = augment(y, t, std::min(limit - sent, room(a)));
      flow_[a] += got;
      flow_[a ^ 1u] -= got;
      sent += got;
      if (sent == limit) break;
    }
    return sent;
  }

  std::vector<Arc> arcs_;
  std::vector<std::vector<unsigned>> out_;
  std::vector<std::int64_t> flow_;
  std::vector<int> level_;
  std::vector<std::size_t> next_;
  std::vector<unsigned> queue_;
  std::int64_t total_ = 0;
};

}  // namespace

std::int64_t lightestCutByMaxFlows(const CutGraph& graph) {
  if (graph.nodeCount < 2) return 0;
  FlowNetwork network(graph);
  // Only whether a 0-t flow is below the best so far matters.
  std::int64_t best = network.total();
  for (unsigned t = 1; t < graph.nodeCount && best > 0; ++t)
    best = std::min(best, network.maxFlow(0, t, best));
  return best;
}

std::vector<bool> edgesOnSomeLightestCut(const CutGraph& graph, std::int64_t lambda) {
  std::vector<bool> on(graph.edges.size(), false);
  FlowNetwork network(graph);
  for (std::size_t i = 0; i < graph.edges.size(); ++i) {
    const WeightedEdge& e = graph.edges[i];
    if (e.u != e.v) on[i] = network.maxFlow(e.u, e.v, lambda + 1) == lambda;
  }
  return on;
}

}  // namespace mincut
