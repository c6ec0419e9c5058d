#ifndef KESTRIN_BOOLEAN_ALGORITHM_H
#define KESTRIN_BOOLEAN_ALGORITHM_H

#include <string>

#include <kestrin/BooleanProperty.h>
#include <kestrin/Export.h>
#include <kestrin/TemplateAlgorithm.h>

namespace ksn {

extern template class KSN_API TemplateAlgorithm<BooleanProperty>;

// A selection algorithm: its answer is a BooleanProperty, true on what it selects.
class KSN_API BooleanAlgorithm : public TemplateAlgorithm<BooleanProperty> {
 public:
  explicit BooleanAlgorithm(const PluginContext* context)
      : TemplateAlgorithm<BooleanProperty>(context) {}
  std::string category() const override { return BOOLEAN_ALGORITHM_CATEGORY; }
};

}  // namespace ksn

#endif
