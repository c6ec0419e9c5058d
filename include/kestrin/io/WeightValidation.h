#ifndef KESTRIN_IO_WEIGHT_VALIDATION_H
#define KESTRIN_IO_WEIGHT_VALIDATION_H

#include <string_view>

#include <kestrin/io/GraphData.h>

namespace kestrin::io {

// For callers that need usable weights (a cut needs finite, non-negative capacities): throws a
// ParseError at the line of the first edge whose value of `attribute` is NaN (or missing),
// infinite or negative. Zero is allowed. The readers keep any number they read, so this check
// is the caller's to ask for. A graph without the attribute passes.
void validateWeights(const GraphData& graph, std::string_view attribute = "weight");

}  // namespace kestrin::io

#endif
