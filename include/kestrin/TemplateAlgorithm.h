#ifndef KESTRIN_TEMPLATE_ALGORITHM_H
#define KESTRIN_TEMPLATE_ALGORITHM_H

#include <kestrin/DataSet.h>
#include <kestrin/PropertyAlgorithm.h>

namespace ksn {

// A property algorithm that writes its answer into result, a Property* that the host puts into
// the data set under "result" (an entry of exactly type Property*). Without one, result is null
// and the algorithm has nowhere to answer.
template <class Property>
class TemplateAlgorithm : public PropertyAlgorithm {
 public:
  explicit TemplateAlgorithm(const PluginContext* context)
      : PropertyAlgorithm(context), result(nullptr) {
    if (dataSet != nullptr) dataSet->get("result", result);
  }

  Property* result;
};

}  // namespace ksn

#endif
