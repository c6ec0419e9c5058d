#include <climits>
#include <memory>

#include <kestrin/ConnectedTest.h>
#include <kestrin/ForEach.h>
#include <kestrin/Graph.h>

namespace ksn {
namespace {

// Labels every node with its component by breadth-first search from each unlabelled node, with
// an explicit queue: depth-first recursion would overflow the stack on a long path.
unsigned int labelComponents(const Graph* graph, std::vector<unsigned int>& component) {
  component.assign(graph->nodeIdBound(), UINT_MAX);
  std::vector<node> queue;
  queue.reserve(graph->nodeCount());
  unsigned int count = 0;
  node start;
  ksnForEach(start, graph->nodeIterator()) {
    if (component[start.id] != UINT_MAX) continue;
    queue.clear();
    queue.push_back(start);
    component[start.id] = count;
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const node current = queue[head];
      edge e;
      ksnForEach(e, graph->incidentEdgeIterator(current)) {
        const node other = graph->oppositeEnd(e, current);
        if (component[other.id] == UINT_MAX) {
          component[other.id] = count;
          queue.push_back(other);
        }
      }
    }
    ++count;
  }
  return count;
}

}  // namespace

bool ConnectedTest::isConnected(const Graph* graph) {
  if (graph->nodeCount() <= 1) return true;
  std::vector<unsigned int> component;
  return labelComponents(graph, component) == 1;
}

unsigned int ConnectedTest::numberOfConnectedComponents(const Graph* graph) {
  std::vector<unsigned int> component;
  return labelComponents(graph, component);
}

std::vector<unsigned int> ConnectedTest::componentOf(const Graph* graph) {
  std::vector<unsigned int> component;
  labelComponents(graph, component);
  return component;
}

}  // namespace ksn
