#ifndef KESTRIN_PROPERTY_INTERFACE_H
#define KESTRIN_PROPERTY_INTERFACE_H

#include <string>

#include <kestrin/Export.h>

namespace ksn {

class Graph;

// A value per node and per edge of one graph. A property is created with new on its graph and
// belongs to it: the graph deletes it when the graph is deleted (deleting it earlier is fine too).
// So never create one on the stack or in a container that outlives its graph.
class KSN_API PropertyInterface {
 public:
  PropertyInterface(Graph* graph, const std::string& name);
  PropertyInterface(const PropertyInterface&) = delete;
  PropertyInterface& operator=(const PropertyInterface&) = delete;
  virtual ~PropertyInterface();

  // The graph the property belongs to; null once that graph is being deleted.
  Graph* getGraph() const { return graph; }
  const std::string& getName() const { return name; }
  // The name of the value type, e.g. "double" or "bool".
  virtual std::string getTypename() const = 0;

 private:
  friend class Graph;
  Graph* graph;
  std::string name;
};

}  // namespace ksn

#endif
