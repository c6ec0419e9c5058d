#include <algorithm>

#include <kestrin/Graph.h>
#include <kestrin/PropertyInterface.h>

namespace ksn {

Graph::~Graph() {
  // Newest first, and each detached before it is deleted, so a property's destructor never
  // calls back into a graph that is going away.
  while (!attached.empty()) {
    PropertyInterface* property = attached.back();
    attached.pop_back();
    property->graph = nullptr;
    delete property;
  }
}

void Graph::attach(PropertyInterface* property) {
  attached.push_back(property);
}

void Graph::detach(PropertyInterface* property) {
  auto it = std::find(attached.begin(), attached.end(), property);
  if (it != attached.end()) attached.erase(it);
}

PropertyInterface::PropertyInterface(Graph* graph, const std::string& name)
    : graph(graph), name(name) {
  if (graph != nullptr) graph->attach(this);
}

PropertyInterface::~PropertyInterface() {
  if (graph != nullptr) graph->detach(this);
}

}  // namespace ksn
