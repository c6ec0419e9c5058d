/*
 * Binds AbstractProperty<bool> to the type name "bool"; construction just forwards graph and name.
 */
#include <kestrin/BooleanProperty.h>

namespace ksn {

BooleanProperty::BooleanProperty(Graph* graph, const std::string& name)
    : AbstractProperty<bool>(graph, name) {}

std::string BooleanProperty::getTypename() const {
  return "bool";
}

}  // namespace ksn
