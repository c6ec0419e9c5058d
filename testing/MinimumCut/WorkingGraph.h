#ifndef KESTRIN_TESTING_MINIMUM_CUT_WORKING_GRAPH_H
#define KESTRIN_TESTING_MINIMUM_CUT_WORKING_GRAPH_H

#include <cstdint>
#include <vector>

#include "StopRequest.h"

// The working copy of the general path: every input edge (self-loops left out) stays an edge of
// its own with its own double weight, and every list keeps the order the host graph's documented
// rules would give it (Graph.h): nodes in creation order, a removal moving the last node into the
// hole; a node's edges in the order they were attached, a detach moving the node's last edge into
// the hole; a reconnected edge attached last to its new first end, then to its second. The phases
// add the weights in those orders, so every sum rounds exactly as it would over a host graph, and
// every near-tie reaches the untaken set in the same sequence.
//
// Nodes are 0..nodeCount-1 as given; they keep their numbers through every contraction, and ties
// between untaken nodes go to the smaller number.
class WorkingGraph {
 public:
  struct Phase {
    double weight;  // summed weight of t's edges, added in t's order
    uint32_t s;     // taken second to last; remains
    uint32_t t;     // taken last; merged into s
    bool stopped;   // the host asked to stop: the phase was left unfinished, nothing merged
  };

  // Room for nodeCount nodes, whose edge lists reserve degree[v] entries each.
  WorkingGraph(uint32_t nodeCount, const std::vector<uint32_t>& degree);

  // Appends an edge from source to target (distinct nodes), as createEdge does.
  void addEdge(uint32_t source, uint32_t target, double weight);

  uint32_t nodeCount() const { return static_cast<uint32_t>(nodeList.size()); }

  // One maximum-adjacency phase; the caller then contracts s and t. Needs nodeCount() >= 2.
  // O((n + m) log n). Tells stop of the work as it goes, and leaves off when it says to stop.
  Phase minCutPhase(StopRequest& stop);
  // The weight of the edges around v, added in v's order: what a phase ending at v weighs.
  double weightAround(uint32_t v) const;
  // Whether some comparison of a phase so far ordered two numbers within 1e-9 of each other but
  // not equal against their values (the lighter first): the tie rule, not the weights, decided.
  bool tieRuleDecided() const { return ruled != 0; }
  // Merges v into u: v's edges to other nodes are reconnected to u, then v goes with the edges
  // that joined it to u. O(degree(u) + degree(v)).
  void contract(uint32_t u, uint32_t v);

 private:
  // One end of an edge, stored inline in its node's list: walking a node's edges reads
  // contiguous memory and needs no lookup. half is 2e for the first end of edge e, 2e + 1 for
  // its second end.
  struct Incidence {
    uint32_t other;
    uint32_t half;
    double weight;
  };
  // A record of the untaken set, inline in the heap so that a comparison reads one place.
  struct NotSelectedElement {
    double degSelected;
    uint32_t n;
  };

  void attach(uint32_t half, uint32_t node, uint32_t other, double weight);
  void detach(uint32_t half, uint32_t node);

  // The untaken set: the indexed 4-ary heap under LessNotSelectedElement's rule (heaviest first,
  // within 1e-9 or not a number the smaller node). Its mechanics are part of the answer: with
  // the tolerance the rule is not transitive, so along a chain of near-equal values which record
  // comes first depends on where each insertion and repositioning left it. A record whose value
  // changed is repositioned by a climb and, if it did not climb, a descent (siftDown).
  // Every step below leaves each record where the engine the answers were first defined by leaves
  // it: the same decisions from the same comparisons, some of them made ahead of need so that
  // they do not wait for each other, none whose answer is already known.
  //
  // insert is a climb made while every record still holds 0.0.
  void insert(uint32_t node);
  void eraseFirst();
  // A climb for a record at `at` known to come before its parent.
  void climb(std::size_t at);
  void siftDown(std::size_t at);
  // siftDown for a record not at a leaf, whose value just changed.
  void settle(std::size_t at);
  void put(std::size_t at, const NotSelectedElement& record) {
    heap[at] = record;
    place[record.n] = static_cast<uint32_t>(at);
  }
  bool isLeaf(std::size_t at) const { return at * 4 + 1 >= count; }

  std::vector<std::vector<Incidence>> incidence;  // by node
  std::vector<uint32_t> slot;                     // by half: its index in its node's list
  std::vector<uint32_t> nodeList;                 // alive nodes, in the host's order
  std::vector<uint32_t> nodePosition;             // by node: its index in nodeList

  // The heap is heap[0..count); heap[sink] (past every record) takes the additions meant for taken
  // nodes, whose place is sink: a record that never rises above its parent and never has
  // children, so that an edge to a taken node needs no test of its own.
  std::vector<NotSelectedElement> heap;
  std::size_t count = 0;
  uint32_t sink = 0;
  std::vector<uint32_t> place;  // by node: index in heap, or sink once taken
  std::vector<Incidence> snapshot;
  std::size_t ruled = 0;  // see tieRuleDecided
};

#endif
