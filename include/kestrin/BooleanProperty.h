#ifndef KESTRIN_BOOLEAN_PROPERTY_H
#define KESTRIN_BOOLEAN_PROPERTY_H

#include <string>

#include <kestrin/AbstractProperty.h>
#include <kestrin/Export.h>

namespace ksn {

// A bool per node and per edge (selections); the default is false.
class KSN_API BooleanProperty : public AbstractProperty<bool> {
 public:
  explicit BooleanProperty(Graph* graph, const std::string& name = "");
  std::string getTypename() const override;
};

}  // namespace ksn

#endif
