#ifndef KESTRIN_IO_WEIGHT_VALIDATION_H
#define KESTRIN_IO_WEIGHT_VALIDATION_H

#include <string_view>

#include <kestrin/io/GraphData.h>

namespace kestrin::io {

// For callers that need usable weights (a cut needs finite, non-negative capacities): throws a
// ParseError at the line of the first edge whose value of `attribute` is NaN (or missing),
// infinite or negative. Zero is allowed. The readers keep any number they read, so this check
// is the caller's to ask for. A graph without the attribute passes. `missingHint` is added to
// the message about an edge without a value, to say how to give it one.
void validateWeights(const GraphData& graph, std::string_view attribute = "weight",
                     std::string_view missingHint = {});
// The same for an attribute of `graph` in hand, without looking it up by name (a lookup is a
// scan of the attributes, which a caller checking each of many must not repeat).
void validateWeights(const GraphData& graph, const EdgeAttribute& attribute,
                     std::string_view missingHint = {});

// Gives every edge without a value of the numeric attribute `attribute` (NaN: an empty cell, a
// key the edge lacks, a "nan") the value `weight`, as networkx counts an edge without a weight
// as 1. A graph without the attribute gets it, with `weight` on every edge, in constant memory;
// a text attribute of that name is left to be refused as text.
void fillMissingWeights(GraphData& graph, std::string_view attribute, double weight);

}  // namespace kestrin::io

#endif
