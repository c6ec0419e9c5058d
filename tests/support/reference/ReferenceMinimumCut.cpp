#include "ReferenceMinimumCut.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include <kestrin/ConnectedTest.h>
#include <kestrin/DataSet.h>
#include <kestrin/DoubleProperty.h>
#include <kestrin/ForEach.h>
#include <kestrin/Graph.h>
#include <kestrin/MutableContainer.h>
#include <kestrin/StableIterator.h>

namespace mincut::reference {

using ksn::edge;
using ksn::node;

// A node not yet taken in the current phase, with the summed weight of its edges to the nodes
// taken so far. One is made per node per phase, all of a phase's in one vector.
struct NotSelectedElement {
  explicit NotSelectedElement(node n) : n(n), degSelected(0) {}
  node n;
  double degSelected;
  // Where the record stands in NotSelectedSet: finding it costs no search.
  std::size_t place = 0;
};

// Heaviest first; values within 1e-9 of each other (or not a number) count as equal and go to the
// smaller node id, so no two records are ever equivalent.
struct LessNotSelectedElement {
  bool operator()(const NotSelectedElement* a, const NotSelectedElement* b) const {
    if (std::fabs(a->degSelected - b->degSelected) > 1e-9) return a->degSelected > b->degSelected;
    return a->n.id < b->n.id;
  }
};

namespace {

// The records of the nodes not yet taken, ordered by LessNotSelectedElement: first() is the node
// to take next. Stored as an indexed 4-ary heap, because a phase only ever needs the first
// record and the repositioning of a record whose value changed: O(1) to read the first, O(log n)
// to take it or to reposition one, no allocation after reserve(), and every record knows its
// place, so finding one is O(1). Not a search tree: with the 1e-9 tolerance the comparison is not
// transitive (a chain of near-equal values), and a tree's search can then miss a record that is
// there, whose weight would be lost (a cut of 7 reported where 5 exists). The heap never searches.
class NotSelectedSet {
 public:
  void reserve(std::size_t count) { heap.reserve(count); }
  std::size_t size() const { return heap.size(); }
  NotSelectedElement* first() const { return heap.front(); }
  bool contains(const NotSelectedElement* record) const {
    return record->place < heap.size() && heap[record->place] == record;
  }

  void insert(NotSelectedElement* record) {
    record->place = heap.size();
    heap.push_back(record);
    siftUp(record->place);
  }

  void eraseFirst() {
    NotSelectedElement* last = heap.back();
    heap.pop_back();
    if (heap.empty()) return;
    heap[0] = last;
    last->place = 0;
    siftDown(0);
  }

  // Moves record to its place under its changed value: the same as removing and inserting it.
  void reposition(NotSelectedElement* record) {
    const std::size_t at = record->place;
    siftUp(at);
    if (record->place == at) siftDown(at);
  }

 private:
  static constexpr std::size_t ARITY = 4;

  void put(std::size_t at, NotSelectedElement* record) {
    heap[at] = record;
    record->place = at;
  }

  void siftUp(std::size_t at) {
    NotSelectedElement* record = heap[at];
    while (at > 0) {
      const std::size_t parent = (at - 1) / ARITY;
      if (!before(record, heap[parent])) break;
      put(at, heap[parent]);
      at = parent;
    }
    put(at, record);
  }

  void siftDown(std::size_t at) {
    NotSelectedElement* record = heap[at];
    const std::size_t count = heap.size();
    for (;;) {
      const std::size_t firstChild = at * ARITY + 1;
      if (firstChild >= count) break;
      std::size_t best = firstChild;
      const std::size_t end = std::min(firstChild + ARITY, count);
      for (std::size_t child = firstChild + 1; child < end; ++child) {
        if (before(heap[child], heap[best])) best = child;
      }
      if (!before(heap[best], record)) break;
      put(at, heap[best]);
      at = best;
    }
    put(at, record);
  }

  static bool before(const NotSelectedElement* a, const NotSelectedElement* b) {
    return LessNotSelectedElement()(a, b);
  }

  std::vector<NotSelectedElement*> heap;
};

}  // namespace

ReferenceMinimumCut::ReferenceMinimumCut(const ksn::PluginContext* context)
    : ksn::BooleanAlgorithm(context) {}

bool ReferenceMinimumCut::run() {
  // A result handed over without a graph is cleared all the same: no stale selection survives.
  if (result != nullptr) result->setAllEdgeValue(false);
  if (graph == nullptr || result == nullptr) return false;

  // Checked before the shortcut for disconnected graphs, so that an unreadable weight is refused
  // whatever the graph looks like.
  ksn::DoubleProperty* originalMetric = nullptr;
  if (dataSet != nullptr && dataSet->exists("metric")) {
    if (!dataSet->get("metric", originalMetric)) return false;
    // A property of another graph is keyed by that graph's edge ids: its values mean nothing here.
    if (originalMetric != nullptr && originalMetric->getGraph() != graph) return false;
  }
  if (!ksn::ConnectedTest::isConnected(graph)) return true;

  // The working graph owns the working weight property, so both go on every way out of run.
  std::unique_ptr<ksn::Graph> workingGraph(ksn::newGraph());
  struct FieldsGuard {
    ReferenceMinimumCut& self;
    ~FieldsGuard() {
      self.contractG = nullptr;
      self.metric = nullptr;
    }
  } fieldsGuard{*this};
  contractG = workingGraph.get();

  std::map<node, node> mapNodes;
  contractG->reserveNodes(graph->nodeCount());
  node n;
  ksnForEach(n, graph->nodeIterator()) mapNodes.emplace(n, contractG->createNode());

  metric = new ksn::DoubleProperty(contractG, "");

  std::map<edge, edge> mapEdges;
  contractG->reserveEdges(graph->edgeCount());
  edge e;
  ksnForEach(e, graph->edgeIterator()) {
    const node source = graph->edgeSource(e);
    const node target = graph->edgeTarget(e);
    // Self-loops never cross a cut, so the working copy leaves them out.
    if (source == target) continue;
    const edge ce = contractG->createEdge(mapNodes.at(source), mapNodes.at(target));
    mapEdges.emplace(ce, e);
    metric->setEdgeValue(ce, originalMetric == nullptr ? 1.0 : originalMetric->getEdgeValue(e));
  }

  std::vector<edge> mincut;
  double mincutSize = 0;
  bool haveCut = false;
  while (contractG->nodeCount() > 1) {
    std::vector<edge> newcut;
    const double newcutsize = minCutPhase(newcut);
    // Only a strictly lighter cut replaces the best, so among equally light cuts the first found
    // wins; a weight that is not a number never becomes the best.
    if ((!haveCut && !std::isnan(newcutsize)) || newcutsize < mincutSize) {
      mincut = newcut;
      mincutSize = newcutsize;
      haveCut = true;
    }
  }

  for (const edge ce : mincut) result->setEdgeValue(mapEdges.at(ce), true);
  return true;
}

double ReferenceMinimumCut::minCutPhase(std::vector<edge>& cut) {
  std::vector<NotSelectedElement> records;
  records.reserve(contractG->nodeCount());
  node n;
  ksnForEach(n, contractG->nodeIterator()) records.emplace_back(n);
  // Pointers into records are taken once it is complete, so no growth can move what they name.
  NotSelectedSet notSelected;
  notSelected.reserve(records.size());
  ksn::MutableContainer<NotSelectedElement*> mapNsE;
  for (NotSelectedElement& record : records) {
    notSelected.insert(&record);
    mapNsE.set(record.n.id, &record);
  }

  while (notSelected.size() > 2) {
    // A taken node's entry is reset, so its record is never looked at again.
    const node x = notSelected.first()->n;
    notSelected.eraseFirst();
    mapNsE.set(x.id, nullptr);

    edge e;
    ksnForEach(e, contractG->incidentEdgeIterator(x)) {
      NotSelectedElement* neighbour = mapNsE.get(contractG->oppositeEnd(e, x).id);
      if (neighbour == nullptr || !notSelected.contains(neighbour)) continue;
      neighbour->degSelected += metric->getEdgeValue(e);
      notSelected.reposition(neighbour);
    }
  }

  const node s = notSelected.first()->n;
  notSelected.eraseFirst();
  const node t = notSelected.first()->n;

  // The cut holds exactly the edges that t's iterator yields, even if degreeOf disagreed: never
  // an element past the end, never an invalid edge left over.
  cut.resize(contractG->degreeOf(t));
  double sizeCut = 0.0;
  std::size_t i = 0;
  edge e;
  ksnForEach(e, contractG->incidentEdgeIterator(t)) {
    if (i < cut.size())
      cut[i] = e;
    else
      cut.push_back(e);
    ++i;
    sizeCut += metric->getEdgeValue(e);
  }
  cut.resize(i);

  contract(s, t);
  return sizeCut;
}

void ReferenceMinimumCut::contract(node u, node v) {
  // Walk a snapshot: reconnecting edges changes the very list being walked.
  edge e;
  ksnForEach(e, new ksn::StableIterator<edge>(contractG->incidentEdgeIterator(v), 0, true, false)) {
    const node w = contractG->oppositeEnd(e, v);
    // Edges between u and v stay on v and go with it, so they never become self-loops of u.
    if (w == u) continue;
    contractG->reconnectEdge(e, u, w);
  }
  contractG->removeNode(v, false);
}

}  // namespace mincut::reference
