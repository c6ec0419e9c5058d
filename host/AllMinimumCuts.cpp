#include <kestrin/host/AllMinimumCuts.h>

#include <algorithm>
#include <cmath>

#include <kestrin/host/HostError.h>

namespace kestrin {
namespace {

constexpr std::uint32_t NONE = ~std::uint32_t{0};

}  // namespace

AllCutsAnswer runAllMinimumCuts(const MinimumCutInput& input, std::optional<unsigned> threads,
                                const std::function<void(const std::function<void()>&)>& whileRunning,
                                ksn::PluginProgress* progress) {
  std::vector<std::pair<std::string, std::string>> params;
  const SelectionInput selection = weighedSelection(input, params);
  if (threads) params.emplace_back("threads", std::to_string(*threads));
  AllCutsAnswer answer;
  answer.selection =
      runSelectionPlugin(ALL_MINIMUM_CUTS, selection, params, whileRunning, progress, &answer.cactus);
  const ksn::MinimumCutCactus& cactus = answer.cactus;
  const std::string who = std::string("'") + ALL_MINIMUM_CUTS + "' ";
  if (!cactus.complete)
    throw HostError(HostError::Reason::PluginFailed, who + "answered without its cactus");
  bool consistent = cactus.nodeOf.size() == input.nodeCount;
  for (const unsigned x : cactus.nodeOf) consistent = consistent && x < cactus.nodeCount;
  for (const ksn::MinimumCutCactus::Edge& e : cactus.edges)
    consistent = consistent && e.a < cactus.nodeCount && e.b < cactus.nodeCount;
  if (!consistent)
    throw HostError(HostError::Reason::PluginFailed,
                    who + "answered a cactus that names nodes it does not have");
  return answer;
}

OnlyCut isOnlyMinimumCut(std::uint32_t nodeCount,
                         const std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges,
                         const std::vector<double>* weights, const CutSummary& cut) {
  OnlyCut only;
  if (!cut.isCut || !cut.graphConnected || nodeCount < 2) return only;
  if (nodeCount == 2) {
    only.answer = OnlyCut::Answer::Only;
    return only;
  }
  double total = 0;
  if (weights != nullptr) {
    for (std::size_t i = 0; i < edges.size(); ++i) {
      const double w = (*weights)[i];
      if (edges[i].first == edges[i].second) continue;
      if (w != std::floor(w)) return only;
      total += w;
    }
  }
  if (total > 9007199254740992.0) return only;  // 2^53: below it every partial sum is exact
  std::vector<double> degree(nodeCount, 0);
  for (std::size_t i = 0; i < edges.size(); ++i) {
    if (edges[i].first == edges[i].second) continue;
    const double w = weights != nullptr ? (*weights)[i] : 1.0;
    degree[edges[i].first] += w;
    degree[edges[i].second] += w;
  }
  for (std::uint32_t v = 0; v < nodeCount; ++v) {
    if (degree[v] != cut.weight) continue;
    // The shown cut itself when v is alone on its side.
    if (cut.sideSize[cut.side[v]] == 1) continue;
    only.answer = OnlyCut::Answer::NotOnly;
    only.node = v;
    return only;
  }
  return only;
}

CactusCuts::CactusCuts(const ksn::MinimumCutCactus& cactus) : cactus_(cactus) {
  const std::uint32_t k = cactus.nodeCount;
  pre_.assign(k, NONE);
  end_.assign(k, 0);
  depth_.assign(k, 0);
  parent_.assign(k, NONE);
  cycle_.assign(k, NONE);
  at_.assign(k, 0);
  repeats_.assign(k, 0);
  if (k == 0) return;
  // Adjacency: tree neighbours, and each node's places on cycles (a cycle's edges follow each
  // other in the list, each starting where the previous one ended).
  std::vector<std::vector<std::uint32_t>> tree(k);
  std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> places(k);  // cycle, position
  std::vector<std::vector<std::uint32_t>> rings;
  for (std::size_t i = 0; i < cactus.edges.size();) {
    const ksn::MinimumCutCactus::Edge& e = cactus.edges[i];
    if (!e.cycle) {
      tree[e.a].push_back(e.b);
      tree[e.b].push_back(e.a);
      ++i;
      continue;
    }
    std::vector<std::uint32_t> ring{e.a};
    std::size_t j = i;
    while (j < cactus.edges.size() && cactus.edges[j].cycle && cactus.edges[j].b != e.a) {
      ring.push_back(cactus.edges[j].b);
      ++j;
    }
    for (std::uint32_t p = 0; p < ring.size(); ++p)
      places[ring[p]].emplace_back(static_cast<std::uint32_t>(rings.size()), p);
    rings.push_back(std::move(ring));
    i = j + 1;
  }
  std::vector<std::uint32_t> held(k, 0);
  for (const unsigned x : cactus.nodeOf) ++held[x];
  for (std::uint32_t x = 0; x < k; ++x)
    repeats_[x] = held[x] == 0 && tree[x].empty() && places[x].size() == 2;

  // Preorder from node 0's cactus node, children pushed in reverse so that every subtree, and
  // every run of consecutive members of a cycle, is a range of positions.
  root_ = cactus.nodeOf.empty() ? 0 : cactus.nodeOf[0];
  std::vector<char> ringSeen(rings.size(), 0);
  std::vector<std::uint32_t> stack{root_};
  std::vector<std::uint32_t> preorder;
  pre_[root_] = 0;
  depth_[root_] = 0;
  while (!stack.empty()) {
    const std::uint32_t x = stack.back();
    stack.pop_back();
    pre_[x] = static_cast<std::uint32_t>(preorder.size());
    preorder.push_back(x);
    std::vector<std::uint32_t> children;
    for (const std::uint32_t y : tree[x]) {
      if (y == parent_[x] && cycle_[x] == NONE) continue;
      parent_[y] = x;
      depth_[y] = depth_[x] + 1;
      children.push_back(y);
    }
    for (const auto& [ring, position] : places[x]) {
      if (ringSeen[ring]) continue;
      ringSeen[ring] = 1;
      const std::vector<std::uint32_t>& r = rings[ring];
      std::vector<std::uint32_t> members{x};
      for (std::size_t step = 1; step < r.size(); ++step) {
        const std::uint32_t y = r[(position + step) % r.size()];
        members.push_back(y);
        parent_[y] = x;
        cycle_[y] = static_cast<std::uint32_t>(cycles_.size());
        at_[y] = static_cast<std::uint32_t>(step);
        depth_[y] = depth_[x] + 1;
        children.push_back(y);
      }
      // The root on exactly two cycles and empty: the second one's whole arc is the first's.
      if (x == root_ && repeats_[x] && cycles_.size() > 0 && skipCycle_ == ~std::size_t{0})
        skipCycle_ = cycles_.size();
      cycles_.push_back(std::move(members));
    }
    for (auto y = children.rbegin(); y != children.rend(); ++y) stack.push_back(*y);
  }
  // Subtree ends, from the leaves up.
  for (std::uint32_t x = 0; x < k; ++x) end_[x] = pre_[x] + 1;
  for (auto x = preorder.rbegin(); x != preorder.rend(); ++x)
    if (parent_[*x] != NONE) end_[parent_[*x]] = std::max(end_[parent_[*x]], end_[*x]);
  for (const std::uint32_t x : preorder)
    if (x != root_ && cycle_[x] == NONE) treeChildren_.push_back(x);
  // Input nodes by their cactus node's position.
  firstInput_.assign(preorder.size() + 1, 0);
  for (const unsigned x : cactus.nodeOf) ++firstInput_[pre_[x] + 1];
  for (std::size_t p = 0; p < preorder.size(); ++p) firstInput_[p + 1] += firstInput_[p];
  order_.resize(cactus.nodeOf.size());
  std::vector<std::size_t> at(firstInput_.begin(), firstInput_.end() - 1);
  for (std::uint32_t v = 0; v < cactus.nodeOf.size(); ++v) order_[at[pre_[cactus.nodeOf[v]]]++] = v;
}

std::size_t CactusCuts::forEach(std::size_t limit, const std::function<void(const Cut&)>& visit) const {
  std::size_t visited = 0;
  const auto emit = [&](std::uint32_t fromNode, std::uint32_t toNode) {
    visit(Cut{firstInput_[pre_[fromNode]], firstInput_[end_[toNode]]});
    ++visited;
  };
  for (const std::uint32_t x : treeChildren_) {
    if (visited == limit) return visited;
    emit(x, x);
  }
  for (std::size_t c = 0; c < cycles_.size(); ++c) {
    const std::vector<std::uint32_t>& members = cycles_[c];
    const std::size_t k = members.size();
    // A top that is empty and on this cycle and one other only: this cycle's whole arc is the
    // other's arc of that node alone.
    const bool skipWhole = (members[0] != root_ && repeats_[members[0]]) || c == skipCycle_;
    for (std::size_t i = 1; i < k; ++i)
      for (std::size_t j = i; j < k; ++j) {
        if (skipWhole && i == 1 && j == k - 1) continue;
        if (visited == limit) return visited;
        emit(members[i], members[j]);
      }
  }
  return visited;
}

std::vector<std::uint64_t> CactusCuts::cutsThroughEdges(
    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges) const {
  std::vector<std::uint64_t> counts(edges.size(), 0);
  for (std::size_t i = 0; i < edges.size(); ++i) {
    std::uint32_t a = cactus_.nodeOf[edges[i].first];
    std::uint32_t b = cactus_.nodeOf[edges[i].second];
    std::uint64_t count = 0;
    // Through which cycle each end arrived at the node it is now at (NONE: from below by a tree
    // edge, or not moved).
    std::uint32_t cameA = NONE, cameB = NONE;
    while (a != b) {
      if (depth_[a] < depth_[b]) std::swap(a, b), std::swap(cameA, cameB);
      const std::uint32_t c = cycle_[a];
      if (c == NONE) {
        ++count;
        a = parent_[a];
        cameA = NONE;
        continue;
      }
      const std::uint64_t k = cycles_[c].size();
      // Leaving a repeated node by its parent's cycle after coming up its own: that node's arc
      // in one is the whole arc of the other, already counted.
      if (repeats_[a] && cameA != NONE) --count;
      if (cycle_[b] == c) {
        const std::uint64_t d = at_[a] > at_[b] ? at_[a] - at_[b] : at_[b] - at_[a];
        count += d * (k - d);
        a = b = parent_[a];
        break;
      }
      count += static_cast<std::uint64_t>(at_[a]) * (k - at_[a]);
      a = parent_[a];
      cameA = c;
    }
    // Both ends meeting at the empty root on two cycles, each by another one.
    if (a == root_ && repeats_[a] && cameA != NONE && cameB != NONE && cameA != cameB) --count;
    counts[i] = count;
  }
  return counts;
}

}  // namespace kestrin
