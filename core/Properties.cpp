/*
 * Defines the constructors and type names of the double and bool properties.
 */
#include <kestrin/BooleanAlgorithm.h>
#include <kestrin/BooleanProperty.h>
#include <kestrin/DoubleProperty.h>

namespace ksn {

DoubleProperty::DoubleProperty(Graph* graph, const std::string& name)
    : AbstractProperty<double>(graph, name) {}

std::string DoubleProperty::getTypename() const {
  return "double";
}

BooleanProperty::BooleanProperty(Graph* graph, const std::string& name)
    : AbstractProperty<bool>(graph, name) {}

std::string BooleanProperty::getTypename() const {
  return "bool";
}

// Explicit instantiation: the template's members for BooleanProperty are compiled in this
// translation unit.
template class TemplateAlgorithm<BooleanProperty>;

}  // namespace ksn
