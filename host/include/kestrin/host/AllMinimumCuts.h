#ifndef KESTRIN_HOST_ALL_MINIMUM_CUTS_H
#define KESTRIN_HOST_ALL_MINIMUM_CUTS_H

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <kestrin/MinimumCutCactus.h>
#include <kestrin/host/CutCheck.h>
#include <kestrin/host/MinimumCutRun.h>
#include <kestrin/host/SelectionRun.h>

namespace ksn {
class PluginProgress;
}

namespace kestrin {

// Every minimum cut at once, as every front end asks for it: the plugin "All Minimum Cuts" run
// with a cactus in its data set, and the cuts read off the cactus.

inline const char* const ALL_MINIMUM_CUTS = "All Minimum Cuts";

struct AllCutsAnswer {
  SelectionResult selection;     // every edge that crosses at least one minimum cut
  ksn::MinimumCutCactus cactus;  // nodeOf by input node
};

// Runs "All Minimum Cuts" on input, its weights as 'metric' and threads as its 'threads' when
// given. HostErrors as runSelectionPlugin's; a plugin that answers without filling the cactus,
// or fills it with nodes or edges that are not there, is PluginFailed.
AllCutsAnswer runAllMinimumCuts(const MinimumCutInput& input, std::optional<unsigned> threads,
                                const std::function<void(const std::function<void()>&)>& whileRunning,
                                ksn::PluginProgress* progress = nullptr);

// Whether the cut shown is the only minimum cut, as far as a look at the nodes' own edges tells
// (O(n + m)): Only for a graph of two nodes, NotOnly with `node` when a node whose edges weigh
// the cut's weight is not the cut's side alone ({node} is then another minimum cut), Unknown
// otherwise, and always for weights that are not whole numbers summing below 2^53 (where doubles
// could round two different sums to one). weights null: every edge weighs 1. Counting them all
// needs All Minimum Cuts.
struct OnlyCut {
  enum class Answer { Only, NotOnly, Unknown };
  Answer answer = Answer::Unknown;
  std::uint32_t node = 0;
};
OnlyCut isOnlyMinimumCut(std::uint32_t nodeCount,
                         const std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges,
                         const std::vector<double>* weights, const CutSummary& cut);

// The cuts a connected graph's cactus stands for, read off it once: O(n + cactus) to build.
// Every distinct minimum cut comes out once. Its side is a range of sideOrder(): the nodes whose
// cactus nodes lie below one tree edge, or along one arc of a cycle, when the cactus hangs from
// node 0's cactus node; node 0 is never on it.
class CactusCuts {
 public:
  // cactus must stay valid while this object is used; nodeCount input nodes.
  explicit CactusCuts(const ksn::MinimumCutCactus& cactus);

  struct Cut {
    std::size_t first = 0;  // the side: sideOrder()[first, last)
    std::size_t last = 0;
  };
  // Calls visit with the cuts in a fixed order (tree edges and cycles as the cactus lists them),
  // stopping after limit of them. Answers how many were visited.
  std::size_t forEach(std::size_t limit, const std::function<void(const Cut&)>& visit) const;
  const std::vector<std::uint32_t>& sideOrder() const { return order_; }

  // How many minimum cuts each edge crosses (0 for a self-loop and for ends in one cactus
  // node). O(the cactus path between its ends) per edge.
  std::vector<std::uint64_t> cutsThroughEdges(
      const std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges) const;

 private:
  const ksn::MinimumCutCactus& cactus_;
  std::vector<std::uint32_t> order_;      // input nodes by the preorder of their cactus node
  std::vector<std::size_t> firstInput_;   // per preorder position: where its nodes start in order_
  std::vector<std::uint32_t> pre_, end_;  // preorder position and end of subtree, per cactus node
  std::vector<std::uint32_t> depth_;
  // How a cactus node hangs from its parent: by a tree edge (cycle NONE) or as position `at`
  // (1..k-1) of a cycle whose top is position 0.
  std::vector<std::uint32_t> parent_, cycle_, at_;
  std::vector<std::vector<std::uint32_t>> cycles_;  // members, top first
  std::vector<char> repeats_;  // per node: empty, on exactly two cycles and no tree edge
  std::vector<std::uint32_t> treeChildren_;  // nodes that hang by a tree edge, in preorder
  std::uint32_t root_ = 0;
  std::size_t skipCycle_ = ~std::size_t{0};  // a cycle whose whole arc repeats another cut
};

}  // namespace kestrin

#endif
