/*
 * Binds AbstractProperty<double> to the type name "double"; construction just forwards graph and
 * name.
 */
#include <kestrin/DoubleProperty.h>

namespace ksn {

DoubleProperty::DoubleProperty(Graph* graph, const std::string& name)
    : AbstractProperty<double>(graph, name) {}

std::string DoubleProperty::getTypename() const {
  return "double";
}

}  // namespace ksn
