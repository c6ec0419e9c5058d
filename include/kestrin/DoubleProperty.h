#ifndef KESTRIN_DOUBLE_PROPERTY_H
#define KESTRIN_DOUBLE_PROPERTY_H

#include <string>

#include <kestrin/AbstractProperty.h>
#include <kestrin/Export.h>

namespace ksn {

// A double per node and per edge (weights, measures); the default is 0.0.
class KSN_API DoubleProperty : public AbstractProperty<double> {
 public:
  explicit DoubleProperty(Graph* graph, const std::string& name = "");
  std::string getTypename() const override;
};

}  // namespace ksn

#endif
