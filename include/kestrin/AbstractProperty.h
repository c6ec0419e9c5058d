#ifndef KESTRIN_ABSTRACT_PROPERTY_H
#define KESTRIN_ABSTRACT_PROPERTY_H

#include <string>

#include <kestrin/Edge.h>
#include <kestrin/MutableContainer.h>
#include <kestrin/Node.h>
#include <kestrin/PropertyInterface.h>

namespace ksn {

// Values of type T per node and per edge, kept in two MutableContainers. Reads are inline, so an
// algorithm's weight lookup costs one container get(). An element that was never given a value
// answers the default (T(): 0.0, false), changed with setAllNodeValue / setAllEdgeValue.
// Values are keyed by id only: any id can be read safely, also one of another graph (it answers
// the default or whatever that id holds here).
template <typename T>
class AbstractProperty : public PropertyInterface {
 public:
  AbstractProperty(Graph* graph, const std::string& name) : PropertyInterface(graph, name) {}

  typename StoredType<T>::ReturnedConstValue getNodeValue(const node n) const {
    return nodeProperties.get(n.id);
  }
  typename StoredType<T>::ReturnedConstValue getEdgeValue(const edge e) const {
    return edgeProperties.get(e.id);
  }
  void setNodeValue(const node n, typename StoredType<T>::ReturnedConstValue v) {
    nodeProperties.set(n.id, v);
  }
  void setEdgeValue(const edge e, typename StoredType<T>::ReturnedConstValue v) {
    edgeProperties.set(e.id, v);
  }
  // Every node (edge), present and future, gets v.
  void setAllNodeValue(typename StoredType<T>::ReturnedConstValue v) { nodeProperties.setAll(v); }
  void setAllEdgeValue(typename StoredType<T>::ReturnedConstValue v) { edgeProperties.setAll(v); }
  // visit(n, value) / visit(e, value) for every node / edge whose value is not the default, as
  // MutableContainer::forEachNonDefault: O(values) for a sparse answer, where asking every
  // element costs a lookup each.
  template <typename Visit>
  void forEachNonDefaultNode(Visit&& visit) const {
    nodeProperties.forEachNonDefault([&](unsigned int i, const auto& v) { visit(node(i), v); });
  }
  template <typename Visit>
  void forEachNonDefaultEdge(Visit&& visit) const {
    edgeProperties.forEachNonDefault([&](unsigned int i, const auto& v) { visit(edge(i), v); });
  }
  typename StoredType<T>::ReturnedValue getNodeDefaultValue() const {
    return nodeProperties.getDefault();
  }
  typename StoredType<T>::ReturnedValue getEdgeDefaultValue() const {
    return edgeProperties.getDefault();
  }

 protected:
  MutableContainer<T> nodeProperties;
  MutableContainer<T> edgeProperties;
};

}  // namespace ksn

#endif
