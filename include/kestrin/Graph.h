#ifndef KESTRIN_GRAPH_H
#define KESTRIN_GRAPH_H

#include <cstddef>
#include <utility>
#include <vector>

#include <kestrin/Edge.h>
#include <kestrin/Export.h>
#include <kestrin/Iterator.h>
#include <kestrin/Node.h>

namespace ksn {

class PropertyInterface;

// A directed multigraph: parallel edges and self-loops are allowed, and every edge has a first
// end (source) and a second end (target). Algorithms that treat edges as undirected walk
// incidentEdgeIterator, which yields every edge at a node whatever its direction.
//
// Costs: createNode, createEdge amortised O(1); createEdges O(edges + nodeIdBound());
// reconnectEdge, removeEdge O(1); removeNode O(degree); every query O(1); every iterator step
// O(1).
//
// Ids are handed out in increasing order from 0 and never reused.
//
// Iteration orders (deterministic; they decide which of several equally light cuts an algorithm
// reports):
// - nodeIterator, edgeIterator: creation order. Removing an element moves the last element of
//   the sequence into its place (after earlier removals that need not be the newest one).
// - incidentEdgeIterator(n): the order in which the edges were attached to n (by createEdge or
//   reconnectEdge). Detaching an edge from n moves n's last attached edge into its place. A
//   self-loop is attached to its node twice and is yielded twice; it counts 2 in degreeOf.
//
// Iterators are owned by the caller, who deletes each exactly once. A change of the graph while
// an iterator over it is alive never makes the iterator unsafe, but the rest of its sequence is
// then unspecified: to change what you walk, walk a StableIterator snapshot.
//
// Properties created on a graph belong to it: deleting the graph deletes them. A property deleted
// earlier leaves the graph by itself.
class KSN_API Graph {
 public:
  Graph() = default;
  Graph(const Graph&) = delete;
  Graph& operator=(const Graph&) = delete;
  // Deletes every property still attached to the graph.
  virtual ~Graph();

  virtual node createNode() = 0;
  // Removes n and every edge still at n. deleteInAllGraphs has no effect (graphs here have no
  // subgraphs); it is accepted so that callers written for hierarchies work unchanged.
  // Throws std::invalid_argument if n is not a node of the graph.
  virtual void removeNode(const node n, bool deleteInAllGraphs = false) = 0;
  // A new edge from source to target. Throws std::invalid_argument if either is not a node.
  virtual edge createEdge(const node source, const node target) = 0;
  // Throws std::invalid_argument if e is not an edge of the graph.
  virtual void removeEdge(const edge e) = 0;
  // Gives e the ends newSource, newTarget; its id and property values stay. e is detached from
  // its old ends and attached (last) to the new ones. Throws std::invalid_argument on a bad handle.
  virtual void reconnectEdge(const edge e, const node newSource, const node newTarget) = 0;
  // Room for this many more nodes / edges without reallocation.
  virtual void reserveNodes(unsigned int count) = 0;
  virtual void reserveEdges(unsigned int count) = 0;

  // New iterators; the caller deletes them.
  virtual Iterator<node>* nodeIterator() const = 0;
  virtual Iterator<edge>* edgeIterator() const = 0;
  // Every edge with n as an end, in either direction. An invalid n gives an empty sequence.
  virtual Iterator<edge>* incidentEdgeIterator(const node n) const = 0;

  virtual unsigned int nodeCount() const = 0;
  virtual unsigned int edgeCount() const = 0;
  // One more than the largest id handed out so far: the size of an array indexed by id.
  virtual unsigned int nodeIdBound() const = 0;
  virtual unsigned int edgeIdBound() const = 0;
  virtual bool isElement(const node n) const = 0;
  virtual bool isElement(const edge e) const = 0;
  // How many edges incidentEdgeIterator(n) yields; 0 for a node not in the graph.
  virtual unsigned int degreeOf(const node n) const = 0;
  // The first and second end of e; the invalid node for an edge not in the graph.
  virtual node edgeSource(const edge e) const = 0;
  virtual node edgeTarget(const edge e) const = 0;
  // e's other end seen from n; n itself for a self-loop; the invalid node if n is not an end of e.
  virtual node oppositeEnd(const edge e, const node n) const = 0;

  // Bulk creation (declared last, so that the slots of the functions above stay where plugins
  // built against earlier headers expect them).
  //
  // count new edges, the i-th from node id ends[i].first to node id ends[i].second; returns the
  // first of them (the invalid edge when count is 0), the others following with consecutive ids.
  // The graph afterwards is the one that createEdge called on each pair in turn would leave: the
  // same ids, ends and incidence orders. Cost O(count + nodeIdBound()): one allocation per node
  // that gains edges (its storage grows once, geometrically as with createEdge), temporaries of 4
  // bytes per node id and at most 64 MiB, and unlike a loop of createEdge it stays within the
  // cache on a large graph by grouping the ends by node. Throws std::invalid_argument if an id is not a node of the graph and
  // std::length_error past the edge limit; on any failure, also of an allocation, the graph is
  // left as it was.
  virtual edge createEdges(const std::pair<unsigned int, unsigned int>* ends,
                           std::size_t count) = 0;

  // The properties attached to this graph, in creation order.
  const std::vector<PropertyInterface*>& properties() const { return attached; }

 private:
  friend class PropertyInterface;
  void attach(PropertyInterface* property);
  void detach(PropertyInterface* property);

  std::vector<PropertyInterface*> attached;
};

// A new empty graph; the caller owns it.
KSN_API Graph* newGraph();

}  // namespace ksn

#endif
