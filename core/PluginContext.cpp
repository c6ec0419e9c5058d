#include <kestrin/PluginContext.h>

namespace ksn {

// Defined here, once, so that the classes have one home for their virtual tables.
PluginContext::~PluginContext() = default;
AlgorithmContext::~AlgorithmContext() = default;

}  // namespace ksn
