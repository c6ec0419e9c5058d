#include <kestrin/WithParameter.h>

namespace ksn {

// Defined here, once, so that the class has one home for its virtual table.
WithParameter::~WithParameter() = default;

}  // namespace ksn
