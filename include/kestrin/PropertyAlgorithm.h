#ifndef KESTRIN_PROPERTY_ALGORITHM_H
#define KESTRIN_PROPERTY_ALGORITHM_H

#include <string>

#include <kestrin/Algorithm.h>
#include <kestrin/Export.h>

namespace ksn {

// An algorithm whose answer is a property of the graph.
class KSN_API PropertyAlgorithm : public Algorithm {
 public:
  explicit PropertyAlgorithm(const PluginContext* context) : Algorithm(context) {}
  std::string category() const override { return PROPERTY_ALGORITHM_CATEGORY; }
};

}  // namespace ksn

#endif
