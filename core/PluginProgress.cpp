#include <kestrin/PluginProgress.h>

namespace ksn {

// Defined here, once, so that the class has one home for its virtual table.
PluginProgress::~PluginProgress() = default;

}  // namespace ksn
