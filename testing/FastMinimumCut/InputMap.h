#ifndef KESTRIN_TESTING_FAST_MINIMUM_CUT_INPUT_MAP_H
#define KESTRIN_TESTING_FAST_MINIMUM_CUT_INPUT_MAP_H

#include <cstdint>
#include <utility>
#include <vector>

#include "Buffer.h"
#include "CsrGraph.h"
#include "Workers.h"

namespace fastcut {

// Which node of the current graph each input node is in. A contraction's labels are kept as they
// come and folded into the input nodes' map only once they add up to a quarter as many entries
// as there are input nodes: a round on a graph far smaller than the input then costs nothing per
// input node, every fold is paid for by the rounds since the last one (O(nodes of those graphs)
// apiece, plus the input nodes once), and the labels kept never take more than a byte per input
// node.
class InputMap {
 public:
  explicit InputMap(NodeId inputNodes) : inputNodes_(inputNodes) {}

  // label maps the current graph's nodes to the next graph's.
  void follow(Buffer<NodeId> label, Workers& workers) {
    pending_ += label.size();
    chain_.push_back(std::move(label));
    if (pending_ >= inputNodes_ / 4) fold(workers);
  }

  // side[v] = inSide[node of v] for every input node v; inSide holds one entry per node of the
  // current graph.
  void sides(std::vector<std::uint8_t> inSide, std::vector<std::uint8_t>& side,
             Workers& workers) const {
    for (auto label = chain_.rbegin(); label != chain_.rend(); ++label) {
      std::vector<std::uint8_t> before(label->size());
      for (std::size_t u = 0; u < before.size(); ++u) before[u] = inSide[(*label)[u]];
      inSide = std::move(before);
    }
    side.resize(inputNodes_);
    forEachInput(workers, [&](NodeId v) { side[v] = inSide[current_.size() ? current_[v] : v]; });
  }

 private:
  template <typename Job>
  void forEachInput(Workers& workers, const Job& job) const {
    workers.run([&](unsigned w) {
      const auto [first, last] = Workers::share(inputNodes_, w, workers.size());
      for (std::size_t v = first; v < last; ++v) job(static_cast<NodeId>(v));
    });
  }

  // The labels composed from the last to the first, then applied to every input node.
  void fold(Workers& workers) {
    Buffer<NodeId> composed = std::move(chain_.back());
    for (std::size_t k = chain_.size() - 1; k-- > 0;) {
      Buffer<NodeId>& label = chain_[k];
      for (std::size_t u = 0; u < label.size(); ++u) label[u] = composed[label[u]];
      composed = std::move(label);
    }
    chain_.clear();
    pending_ = 0;
    if (current_.size() == 0) {
      // The first fold: the input nodes are the first graph's nodes, or the first label's.
      current_ = std::move(composed);
      return;
    }
    forEachInput(workers, [&](NodeId v) { current_[v] = composed[current_[v]]; });
  }

  NodeId inputNodes_;
  // input node -> node of the graph the chain starts at; empty while that is the input itself.
  Buffer<NodeId> current_;
  std::vector<Buffer<NodeId>> chain_;
  std::size_t pending_ = 0;
};

}  // namespace fastcut

#endif
