#include "kestrin/bench/Instance.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>
#include <random>
#include <stdexcept>
#include <unordered_set>

namespace kestrin::bench {
namespace {

// Uniform draws from mt19937_64 by rejection, so the sequence depends on the engine alone.
class Rng {
 public:
  explicit Rng(uint64_t seed) : engine_(seed) {}

  // Uniform in [0, bound); bound > 0.
  uint64_t below(uint64_t bound) {
    constexpr uint64_t top = std::numeric_limits<uint64_t>::max();
    // Accept only the largest prefix of [0, 2^64) whose length is a multiple of bound.
    const uint64_t limit = top - top % bound;
    // For bound 100, top % 100 is 15, so the 16 highest values are drawn again. Without that,
    // remainders 0 to 15 would come up slightly more often than the rest.
    uint64_t x = engine_();
    while (x >= limit) x = engine_();
    return x % bound;
  }

  // Never zero, and whole numbers this small add up exactly in a double.
  double weight() { return static_cast<double>(1 + below(100)); }

 private:
  // Hand an Rng on by reference: a copy would replay the same draws.
  std::mt19937_64 engine_;
};

// Gives a catalogue name its seed; std::hash would not do, as its values are left to each library.
// The unsigned char keeps bytes above 127 from being sign-extended into the high bits of h.
uint64_t fnv1a(const std::string& text) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Fisher-Yates from the back. below(i) can return i - 1, which leaves an item in place; ruling
// that out would make some orders impossible. Empty and one-item lists use no draw.
template <typename T>
void shuffle(std::vector<T>& items, Rng& rng) {
  for (size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[rng.below(i)]);
}

// Puts the smaller end in the high half, so 5-2 and 2-5 both give 2 * 2^32 + 5. The cast must come
// before the shift, as a 32-bit value cannot be shifted by 32.
uint64_t pairKey(uint32_t u, uint32_t v) {
  if (u > v) std::swap(u, v);
  return (static_cast<uint64_t>(u) << 32) | v;
}

// edges[i] and weights[i] belong together, so both grow only through add. nodeCount is set by the
// generator and is not derived from the edges.
struct Builder {
  uint32_t nodeCount = 0;
  std::vector<std::pair<uint32_t, uint32_t>> edges;
  std::vector<double> weights;
  std::unordered_set<uint64_t> present;  // membership only: its order never leaks out

  // Takes loops and repeats, and does not record the pair in present: a later addSimple of the
  // same pair would succeed.
  void add(uint32_t u, uint32_t v, double w) {
    edges.emplace_back(u, v);
    weights.push_back(w);
  }
  // Adds u-v unless it is a loop or already there; reports whether it did.
  bool addSimple(uint32_t u, uint32_t v, double w) {
    if (u == v || !present.insert(pairKey(u, v)).second) return false;
    add(u, v, w);
    return true;
  }

  // A random connected simple graph with m edges on nodes [first, first + n).
  void connectedBlock(uint32_t first, uint32_t n, uint64_t m, Rng& rng) {
    // Widened before multiplying: for n = 100000 the product is 9,999,900,000, too large for 32
    // bits.
    const uint64_t maxEdges = static_cast<uint64_t>(n) * (n - 1) / 2;
    if (n == 0 || m + 1 < n || m > maxEdges)
      throw std::invalid_argument("random connected graph: need n-1 <= m <= n(n-1)/2");
    // Node i joins one of the i nodes before it, which connects the block and cannot repeat a
    // pair. All n - 1 calls therefore succeed, and the count below relies on that.
    for (uint32_t i = 1; i < n; ++i)
      addSimple(first + i, first + static_cast<uint32_t>(rng.below(i)), rng.weight());
    // Only accepted pairs count, and m <= maxEdges is what lets the loop end. It slows down near
    // the limit: with n = 4 and one pair left, 2 of 16 draws hit it.
    for (uint64_t added = n - 1; added < m;) {
      const auto u = first + static_cast<uint32_t>(rng.below(n));
      const auto v = first + static_cast<uint32_t>(rng.below(n));
      // The weight is drawn even when the pair is then refused, so refusals also move the random
      // sequence on.
      if (addSimple(u, v, rng.weight())) ++added;
    }
  }

  // Relabels the nodes, flips edge ends and reorders the edges, all at random.
  Instance finish(std::string name, Rng& rng) {
    // A permutation of the node numbers: label[old] is the new number, so ids stay distinct and
    // below nodeCount.
    std::vector<uint32_t> label(nodeCount);
    std::iota(label.begin(), label.end(), 0u);
    shuffle(label, rng);
    // Indices are shuffled rather than the edges, so that each edge can take its own weight along.
    std::vector<size_t> order(edges.size());
    std::iota(order.begin(), order.end(), size_t{0});
    shuffle(order, rng);

    Instance out;
    out.name = std::move(name);
    out.nodeCount = nodeCount;
    out.edges.reserve(edges.size());
    out.weights.reserve(edges.size());
    for (size_t i : order) {
      auto [u, v] = edges[i];
      if (rng.below(2) != 0) std::swap(u, v);
      out.edges.emplace_back(label[u], label[v]);
      out.weights.push_back(weights[i]);
    }
    return out;
  }
};

std::string str(uint64_t v) {
  return std::to_string(v);
}

enum class Suite { Full, Smoke, Large, Cycles };

// Holds a function instead of a graph, so names can be listed and checked without generating
// anything. Renaming a recipe changes its seed and so its graph.
struct Recipe {
  std::string name;
  Suite suite;
  std::function<Instance(uint64_t seed)> make;
};

// Knows the plain suite names only; resolveNames strips "-div7" before it asks.
Suite suiteOf(const std::string& suiteName) {
  if (suiteName == "full") return Suite::Full;
  if (suiteName == "smoke") return Suite::Smoke;
  if (suiteName == "large") return Suite::Large;
  if (suiteName == "cycles") return Suite::Cycles;
  throw std::invalid_argument("unknown benchmark suite: " + suiteName);
}

// The seed of each instance is derived from its name, so a name always means one graph.
const std::vector<Recipe>& catalogue() {
  static const std::vector<Recipe> recipes = [] {
    std::vector<Recipe> r;
    auto gnm = [&r](uint32_t n, uint64_t m, Suite suite) {
      r.push_back({"gnm-" + str(n) + "-" + str(m), suite,
                   [n, m](uint64_t s) { return randomConnected(n, m, s); }});
    };
    auto gridOf = [&r](uint32_t side, Suite suite) {
      r.push_back({"grid-" + str(side) + "x" + str(side), suite,
                   [side](uint64_t s) { return grid(side, side, s); }});
    };
    auto clusters = [&r](uint32_t n, uint64_t perCluster, Suite suite) {
      r.push_back({"two-clusters-" + str(n), suite,
                   [n, perCluster](uint64_t s) { return twoClusters(n, perCluster, 3, s); }});
    };
    auto power = [&r](uint32_t n, Suite suite) {
      r.push_back({"powerlaw-" + str(n), suite, [n](uint64_t s) { return powerLaw(n, 4, s); }});
    };
    // Ten edges per new node: m close to 10 n, as in the random instances of the same size.
    auto powerTen = [&r](uint32_t n, Suite suite) {
      r.push_back(
          {"powerlaw-" + str(n) + "-10", suite, [n](uint64_t s) { return powerLaw(n, 10, s); }});
    };
    auto ring = [&r](uint32_t cliques, uint32_t size, Suite suite) {
      r.push_back({"ring-of-cliques-" + str(cliques) + "x" + str(size), suite,
                   [cliques, size](uint64_t s) { return ringOfCliques(cliques, size, s); }});
    };
    auto multi = [&r](uint32_t n, uint64_t m, uint32_t loops, Suite suite) {
      r.push_back({"multigraph-" + str(n), suite,
                   [n, m, loops](uint64_t s) { return multigraph(n, m, 0.2, loops, s); }});
    };

    gnm(2000, 20000, Suite::Full);
    gnm(5000, 50000, Suite::Full);
    gnm(10000, 100000, Suite::Full);
    gridOf(100, Suite::Full);
    clusters(2000, 50000, Suite::Full);
    power(5000, Suite::Full);
    ring(100, 20, Suite::Full);
    multi(2000, 20000, 100, Suite::Full);

    gnm(300, 3000, Suite::Smoke);
    gridOf(15, Suite::Smoke);
    clusters(200, 2000, Suite::Smoke);
    power(400, Suite::Smoke);
    ring(10, 10, Suite::Smoke);
    multi(200, 2000, 10, Suite::Smoke);

    gnm(100000, 1000000, Suite::Large);
    powerTen(100000, Suite::Large);
    clusters(100000, 500000, Suite::Large);
    gnm(1000000, 10000000, Suite::Large);
    powerTen(1000000, Suite::Large);
    gridOf(1000, Suite::Large);
    clusters(1000000, 5000000, Suite::Large);
    ring(200, 300, Suite::Large);

    for (const uint32_t n : {20000u, 1000000u})
      r.push_back(
          {"cycle-" + str(n), Suite::Cycles, [n](uint64_t s) { return cycle(n, 1, 0, s); }});
    r.push_back({"cycle-weighted-1000000", Suite::Cycles, [](uint64_t s) {
                   Instance out = cycle(1000000, 1, 0, s);
                   Rng rng(s ^ 0x5bd1e995u);
                   for (double& w : out.weights) w = rng.weight();
                   out.name = "cycle-weighted-1000000";
                   return out;
                 }});
    r.push_back(
        {"cycle-chords-20000", Suite::Cycles, [](uint64_t s) { return cycle(20000, 10, 7, s); }});
    r.push_back(
        {"ladder-10000", Suite::Cycles, [](uint64_t s) { return circularLadder(10000, s); }});
    r.push_back({"torus-100x100", Suite::Cycles, [](uint64_t s) { return torus(100, s); }});
    r.push_back({"regular4-20000", Suite::Cycles, [](uint64_t s) { return twoCycles(20000, s); }});
    r.push_back({"star-of-cycles-1000x100", Suite::Cycles,
                 [](uint64_t s) { return starOfCycles(1000, 100, s); }});
    return r;
  }();
  return recipes;
}

// The reference stays valid, as the catalogue is never changed once built.
const Recipe& recipe(const std::string& name) {
  for (const auto& r : catalogue())
    if (r.name == name) return r;
  throw std::invalid_argument("unknown benchmark instance: " + name);
}

Instance make(const Recipe& r) {
  Instance out = r.make(fnv1a(r.name));
  // Needed where the generator's own name is less exact: powerLaw calls its graph powerlaw-100000
  // for the recipe powerlaw-100000-10.
  out.name = r.name;
  return out;
}

std::vector<Instance> build(Suite suite) {
  std::vector<Instance> out;
  for (const auto& r : catalogue())
    if (r.suite == suite) out.push_back(make(r));
  return out;
}

}  // namespace

Instance randomConnected(uint32_t n, uint64_t m, uint64_t seed) {
  Rng rng(seed);
  Builder b;
  b.nodeCount = n;
  b.connectedBlock(0, n, m, rng);
  return b.finish("gnm-" + str(n) + "-" + str(m), rng);
}

Instance grid(uint32_t rows, uint32_t cols, uint64_t seed) {
  Rng rng(seed);
  Builder b;
  b.nodeCount = rows * cols;
  for (uint32_t r = 0; r < rows; ++r)
    for (uint32_t c = 0; c < cols; ++c) {
      const uint32_t at = r * cols + c;
      // Each node adds only its right and lower neighbour, so every edge appears once: 15 x 15
      // gives 2 * 15 * 14 = 420.
      if (c + 1 < cols) b.add(at, at + 1, rng.weight());
      if (r + 1 < rows) b.add(at, at + cols, rng.weight());
    }
  return b.finish("grid-" + str(rows) + "x" + str(cols), rng);
}

Instance twoClusters(uint32_t n, uint64_t edgesPerCluster, uint32_t bridgeEdges, uint64_t seed) {
  Rng rng(seed);
  Builder b;
  b.nodeCount = n;
  const uint32_t half = n / 2;
  // More bridges than distinct pairs would keep the loop below from ending. For n < 2 half is 0,
  // which also fails here, before below(0) could be reached.
  if (bridgeEdges == 0 || bridgeEdges > static_cast<uint64_t>(half) * (n - half))
    throw std::invalid_argument("two clusters: need 1 <= bridge edges <= |A| * |B|");
  b.connectedBlock(0, half, edgesPerCluster, rng);
  // For odd n the second cluster gets the extra node: 7 splits into 3 and 4.
  b.connectedBlock(half, n - half, edgesPerCluster, rng);
  for (uint32_t added = 0; added < bridgeEdges;) {
    const auto u = static_cast<uint32_t>(rng.below(half));
    const auto v = half + static_cast<uint32_t>(rng.below(n - half));
    if (b.addSimple(u, v, static_cast<double>(1 + rng.below(5)))) ++added;
  }
  return b.finish("two-clusters-" + str(n), rng);
}

Instance powerLaw(uint32_t n, uint32_t k, uint64_t seed) {
  if (k == 0 || n <= k) throw std::invalid_argument("power-law graph: need 0 < k < n");
  Rng rng(seed);
  Builder b;
  b.nodeCount = n;
  // Every edge puts both ends here once, so a uniform pick is a degree-proportional pick.
  std::vector<uint32_t> ends;
  for (uint32_t u = 0; u <= k; ++u)
    for (uint32_t v = u + 1; v <= k; ++v) {
      b.addSimple(u, v, rng.weight());
      ends.push_back(u);
      ends.push_back(v);
    }
  std::vector<uint32_t> targets;
  for (uint32_t u = k + 1; u < n; ++u) {
    targets.clear();
    // ends already names at least k + 1 different nodes, so k distinct targets can be found. u
    // itself is not among them until its edges are added.
    while (targets.size() < k) {
      const uint32_t v = ends[rng.below(ends.size())];
      if (std::find(targets.begin(), targets.end(), v) == targets.end()) targets.push_back(v);
    }
    for (uint32_t v : targets) {
      b.addSimple(u, v, rng.weight());
      ends.push_back(u);
      ends.push_back(v);
    }
  }
  return b.finish("powerlaw-" + str(n), rng);
}

Instance ringOfCliques(uint32_t cliques, uint32_t cliqueSize, uint64_t seed) {
  // With two cliques both links would join the same pair, and a single clique would be linked to
  // itself.
  if (cliques < 3 || cliqueSize < 2)
    throw std::invalid_argument("ring of cliques: need at least 3 cliques of 2 nodes");
  Rng rng(seed);
  Builder b;
  b.nodeCount = cliques * cliqueSize;
  for (uint32_t c = 0; c < cliques; ++c) {
    const uint32_t first = c * cliqueSize;
    for (uint32_t i = 0; i < cliqueSize; ++i)
      for (uint32_t j = i + 1; j < cliqueSize; ++j) b.add(first + i, first + j, rng.weight());
  }
  for (uint32_t c = 0; c < cliques; ++c) {
    const uint32_t next = (c + 1) % cliques;
    const auto u = c * cliqueSize + static_cast<uint32_t>(rng.below(cliqueSize));
    const auto v = next * cliqueSize + static_cast<uint32_t>(rng.below(cliqueSize));
    b.add(u, v, rng.weight());
  }
  return b.finish("ring-of-cliques-" + str(cliques) + "x" + str(cliqueSize), rng);
}

Instance multigraph(uint32_t n, uint64_t m, double parallelShare, uint32_t selfLoops,
                    uint64_t seed) {
  // Written as a negation so that NaN is refused too.
  if (!(parallelShare >= 0.0 && parallelShare < 1.0))
    throw std::invalid_argument("multigraph: the parallel share must be in [0, 1)");
  Rng rng(seed);
  Builder b;
  b.nodeCount = n;
  const auto parallel = static_cast<uint64_t>(std::llround(static_cast<double>(m) * parallelShare));
  b.connectedBlock(0, n, m - parallel, rng);
  // Taken before any copy is added, so copies repeat only the simple edges. For m = 2000 and share
  // 0.2 there are 1600 of them and 400 copies.
  const size_t simple = b.edges.size();
  for (uint64_t i = 0; i < parallel; ++i) {
    // A copy, not a reference: add may reallocate edges while u and v are in use.
    const auto [u, v] = b.edges[rng.below(simple)];
    b.add(u, v, rng.weight());
  }
  for (uint32_t i = 0; i < selfLoops; ++i) {
    const auto u = static_cast<uint32_t>(rng.below(n));
    b.add(u, u, rng.weight());
  }
  return b.finish("multigraph-" + str(n), rng);
}

Instance cycle(uint32_t n, double weight, uint32_t chordEvery, uint64_t seed) {
  if (n < 3) throw std::invalid_argument("cycle: need at least 3 nodes");
  Rng rng(seed);
  Builder b;
  b.nodeCount = n;
  for (uint32_t i = 0; i < n; ++i) b.add(i, (i + 1) % n, weight);
  // A step of 0 would never advance. Stopping at n / 2 keeps i + n / 2 below n and each chord
  // single: n = 20 with step 7 gives 0-10 and 7-17.
  if (chordEvery > 0)
    for (uint32_t i = 0; i < n / 2; i += chordEvery) b.add(i, i + n / 2, 1);
  return b.finish(chordEvery > 0 ? "cycle-chords-" + str(n) : "cycle-" + str(n), rng);
}

Instance circularLadder(uint32_t n, uint64_t seed) {
  if (n < 3) throw std::invalid_argument("circular ladder: need at least 3 rungs");
  Rng rng(seed);
  Builder b;
  b.nodeCount = 2 * n;
  // Nodes 0 to n - 1 form one cycle and n to 2n - 1 the other; rung i joins i to n + i.
  for (uint32_t i = 0; i < n; ++i) {
    b.add(i, (i + 1) % n, 1);
    b.add(n + i, n + (i + 1) % n, 1);
    b.add(i, n + i, 1);
  }
  return b.finish("ladder-" + str(n), rng);
}

Instance torus(uint32_t side, uint64_t seed) {
  // With a side of 2 the wrap-around would lead back to the same neighbour and double the edges.
  if (side < 3) throw std::invalid_argument("torus: need a side of at least 3");
  Rng rng(seed);
  Builder b;
  b.nodeCount = side * side;
  for (uint32_t r = 0; r < side; ++r)
    for (uint32_t c = 0; c < side; ++c) {
      b.add(r * side + c, r * side + (c + 1) % side, 1);
      b.add(r * side + c, ((r + 1) % side) * side + c, 1);
    }
  return b.finish("torus-" + str(side) + "x" + str(side), rng);
}

Instance twoCycles(uint32_t n, uint64_t seed) {
  if (n < 5) throw std::invalid_argument("two cycles: need at least 5 nodes");
  Rng rng(seed);
  Builder b;
  b.nodeCount = n;
  std::vector<uint32_t> tour(n);
  for (uint32_t i = 0; i < n; ++i) tour[i] = i;
  shuffle(tour, rng);
  for (uint32_t i = 0; i < n; ++i) {
    b.add(i, (i + 1) % n, 1);
    b.add(tour[i], tour[(i + 1) % n], 1);
  }
  return b.finish("regular4-" + str(n), rng);
}

Instance starOfCycles(uint32_t count, uint32_t length, uint64_t seed) {
  if (count == 0 || length < 3) throw std::invalid_argument("star of cycles: need cycles of 3");
  Rng rng(seed);
  Builder b;
  b.nodeCount = 1 + count * length;
  // Node 0 is the hub and cycle k starts at 1 + k * length. For length 100 the spokes end at its
  // positions 0 and 50.
  for (uint32_t k = 0; k < count; ++k) {
    const uint32_t first = 1 + k * length;
    for (uint32_t i = 0; i < length; ++i) b.add(first + i, first + (i + 1) % length, 1);
    b.add(0, first, 1);
    b.add(0, first + length / 2, 1);
  }
  return b.finish("star-of-cycles-" + str(count) + "x" + str(length), rng);
}

std::vector<Instance> suite() {
  return build(Suite::Full);
}
std::vector<Instance> smokeSuite() {
  return build(Suite::Smoke);
}

std::vector<std::string> suiteNames(const std::string& suiteName) {
  const Suite wanted = suiteOf(suiteName);
  std::vector<std::string> out;
  for (const auto& r : catalogue())
    if (r.suite == wanted) out.push_back(r.name);
  return out;
}

namespace {

const std::string DIVIDED_BY_7 = "-div7";

// The name without its "-div7", when it has one.
std::optional<std::string> dividedBy7(const std::string& name) {
  // The size test keeps the subtraction from wrapping and treats a bare "-div7" as an ordinary
  // name.
  if (name.size() <= DIVIDED_BY_7.size() ||
      name.compare(name.size() - DIVIDED_BY_7.size(), DIVIDED_BY_7.size(), DIVIDED_BY_7) != 0)
    return std::nullopt;
  return name.substr(0, name.size() - DIVIDED_BY_7.size());
}

}  // namespace

Instance instanceByName(const std::string& name) {
  if (const auto base = dividedBy7(name)) {
    // Seeded from the base name, so the graph matches the undivided one edge for edge.
    Instance instance = make(recipe(*base));
    instance.name = name;
    for (double& w : instance.weights) w /= 7;
    return instance;
  }
  return make(recipe(name));
}

std::vector<std::string> resolveNames(const std::string& selection) {
  std::vector<std::string> out;
  auto keep = [&out](const std::string& name) {
    if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
  };
  size_t start = 0;
  // The last word sets start to size + 1, which ends the loop. An empty selection gives one empty
  // word and so an empty list.
  while (start <= selection.size()) {
    const size_t comma = std::min(selection.find(',', start), selection.size());
    const std::string word = selection.substr(start, comma - start);
    // Moved on before the empty-word test, or that continue would loop forever.
    start = comma + 1;
    if (word.empty()) continue;
    if (word == "full" || word == "smoke" || word == "large" || word == "cycles") {
      for (const auto& name : suiteNames(word)) keep(name);
    } else if (word == "full" + DIVIDED_BY_7 || word == "smoke" + DIVIDED_BY_7) {
      for (const auto& name : suiteNames(*dividedBy7(word))) keep(name + DIVIDED_BY_7);
    } else if (const auto base = dividedBy7(word)) {
      // The lookup is there to throw for an unknown base; "large-div7" ends up here and is
      // refused.
      keep(recipe(*base).name + DIVIDED_BY_7);
    } else {
      keep(recipe(word).name);
    }
  }
  return out;
}

// Keeps the name, the node count and the order of the remaining edges, so a node that had only
// loops stays as an isolated node.
Instance withoutSelfLoops(const Instance& instance) {
  Instance out;
  out.name = instance.name;
  out.nodeCount = instance.nodeCount;
  for (size_t i = 0; i < instance.edges.size(); ++i) {
    if (instance.edges[i].first == instance.edges[i].second) continue;
    out.edges.push_back(instance.edges[i]);
    out.weights.push_back(instance.weights[i]);
  }
  return out;
}

uint32_t componentCount(const Instance& instance) {
  std::vector<uint32_t> parent(instance.nodeCount);
  std::iota(parent.begin(), parent.end(), 0u);
  // Finds the representative of x, pointing nodes on the way at their grandparents so that later
  // searches are shorter.
  auto root = [&parent](uint32_t x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  };
  // Each edge that joins two separate groups takes one off: 4 nodes with edges 0-1, 1-2 and 0-2 go
  // 4, 3, 2 and stay at 2. Loops and repeats change nothing.
  uint32_t components = instance.nodeCount;
  for (const auto& [u, v] : instance.edges) {
    const uint32_t a = root(u), b = root(v);
    if (a != b) {
      parent[a] = b;
      --components;
    }
  }
  return components;
}

uint64_t fingerprint(const Instance& instance) {
  uint64_t h = 14695981039346656037ull;
  // Shifts take the low byte first, so the result does not depend on the machine's byte order.
  auto mix = [&h](uint64_t value) {
    for (int i = 0; i < 8; ++i) {
      h ^= (value >> (8 * i)) & 0xffu;
      h *= 1099511628211ull;
    }
  };
  mix(instance.nodeCount);
  // Edge order and the order of the two ends count, so the same graph listed differently gets
  // another value; the name is left out.
  for (size_t i = 0; i < instance.edges.size(); ++i) {
    mix(instance.edges[i].first);
    mix(instance.edges[i].second);
    mix(static_cast<uint64_t>(instance.weights[i]));
  }
  return h;
}

}  // namespace kestrin::bench
