#include <kestrin/BooleanAlgorithm.h>

namespace ksn {

// The one instantiation of its base, exported for the plugins.
template class TemplateAlgorithm<BooleanProperty>;

}  // namespace ksn
