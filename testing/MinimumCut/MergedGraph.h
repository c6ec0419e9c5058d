#ifndef KESTRIN_TESTING_MINIMUM_CUT_MERGED_GRAPH_H
#define KESTRIN_TESTING_MINIMUM_CUT_MERGED_GRAPH_H

#include <cstdint>
#include <vector>

#include "StopRequest.h"

// The working copy of the exact path, for weights that are whole multiples of one power of two
// 2^-k (k <= 29) and whose scaled total is at most 2^53. Weights are held scaled, as integers.
// The rational path uses it too, for weights that are whole multiples of 1/d: see minCutPhase's
// certificate, and Engine.cpp for why a certified phase is the general path's phase.
//
// Why the phases may work differently here and still take the nodes in the same order, pick the
// same s and t and weigh the same cuts: every partial sum is a multiple of 2^-k no larger than
// the total, so it is exact in a double, whatever the order of the additions; and two sums that
// differ differ by at least 2^-29 > 1e-9, so "heaviest first, within 1e-9 the smaller node" is
// the strict total order (weight, then node). Any priority queue then takes the same node next,
// edges between the same two nodes may be merged into one (their summed weight, exact), and the
// cut of a phase is the same number.
//
// Nodes are 0..nodeCount-1 and keep their numbers through every contraction; the node that
// remains keeps its number.
class MergedGraph {
 public:
  struct Phase {
    uint64_t weight;  // scaled weight of the cut around t
    uint32_t s;
    uint32_t t;
    bool stopped;      // the host asked to stop: the phase was left unfinished
    bool uncertified;  // some key broke the certificate's bound
  };
  struct Edge {
    uint32_t a;
    uint32_t b;
    uint64_t weight;
  };

  // The edges need not be distinct pairs: parallel ones are merged. No self-loops.
  MergedGraph(uint32_t nodeCount, const std::vector<Edge>& edges);

  uint32_t nodeCount() const { return static_cast<uint32_t>(alive.size()); }
  // The merged edges now in the graph, each once, its nodes numbered 0..nodeCount()-1 by their
  // order among the remaining ones (the same numbers before any contraction).
  std::vector<Edge> edges();
  // The scaled weight of the edges around v.
  uint64_t weightAround(uint32_t v) const;

  // One maximum-adjacency phase; the caller then contracts s and t. Needs nodeCount() >= 2.
  // O((n + m') log n) for the m' merged edges. Tells stop of the work as it goes, and leaves off
  // when it says to stop.
  //
  // With a certificate limit (> 0), every node's key, as it is taken (and s's and t's at the
  // end), is to satisfy terms * key <= certificateLimit, where terms counts the input edges whose
  // weights the key sums; the phase says uncertified when one does not.
  Phase minCutPhase(StopRequest& stop, double certificateLimit = 0);
  // Merges v into u, summing the weights of edges that come to join the same two nodes.
  // O(degree(u) + degree(v)).
  void contract(uint32_t u, uint32_t v);

 private:
  // One end of a merged edge, inline in its node's list; twin is the index of the other end in
  // the list of `other`, so either end is found from the other in O(1). terms counts the input
  // edges merged into it.
  struct Incidence {
    uint32_t other;
    uint32_t twin;
    uint64_t weight;
    uint32_t terms;
  };
  // Keys are signed so that the sink can start far below every real key: the scaled weights total
  // at most 2^53, so it stays there. terms counts the input edges whose weights key sums.
  struct Untaken {
    int64_t key;
    uint32_t n;
    uint32_t terms;
  };

  void append(uint32_t a, uint32_t b, uint64_t weight, uint32_t terms);
  static bool certified(const Untaken& record, double limit) {
    return static_cast<double>(record.terms) * static_cast<double>(record.key) <= limit;
  }
  // Removes the entry at index `at` of node's list by moving the last entry into it.
  void removeAt(uint32_t node, uint32_t at);

  static bool before(const Untaken& a, const Untaken& b);
  void siftUp(std::size_t at);
  void siftDown(std::size_t at);

  std::vector<std::vector<Incidence>> incidence;  // by node
  std::vector<uint32_t> alive;                    // in increasing order

  // The touched untaken nodes are heap[0..count), a 4-ary heap, the untouched ones (key 0) follow
  // it unordered; heap[sink], past them all, takes the additions
  // meant for taken nodes.
  std::vector<Untaken> heap;
  std::size_t count = 0;
  uint32_t sink = 0;
  bool usePool = true;      // whether phases start with every node in the pool (minCutPhase)
  uint32_t phasesRun = 0;
  std::vector<uint32_t> place;  // by node: index in heap, or sink once taken
  // By node, during a contraction: 1 + the index of u's edge to it, valid while mark[..] == stamp.
  std::vector<uint32_t> position;
  std::vector<uint32_t> mark;
  uint32_t stamp = 0;
};

#endif
