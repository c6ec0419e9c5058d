#include <kestrin/FactoryInterface.h>

namespace ksn {

// Defined here, once, so that the class has one home for its virtual table.
FactoryInterface::~FactoryInterface() = default;

}  // namespace ksn
