#ifndef KESTRIN_IO_WEIGHT_CHOICE_H
#define KESTRIN_IO_WEIGHT_CHOICE_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <kestrin/io/GraphData.h>

namespace kestrin::io {

// Which edge attribute weighs a cut, as a user asks for it.
struct WeightRequest {
  // The attribute named by the user; none leaves it to the file (GraphData::defaultWeightName():
  // "weight", or its only other case such as "Weight").
  std::optional<std::string> attribute;
  // Every edge weighs 1, whatever the file has.
  bool unweighted = false;
  // When given (finite, >= 0): the weight of an edge the file gives none, and of every edge of a
  // file without the attribute. An attribute named by the user that is not there stays an error.
  std::optional<double> defaultWeight;
  // Added to the message about an edge without a value, to say how a user gives it one.
  std::string_view missingHint;
  // The choice may read the graph's own array of the values instead of a copy, when the file gave
  // them densely: the graph then outlives the choice and its attribute does not change. A file
  // of 10^7 edges is 80 MB less.
  bool borrow = false;
};

// The weights chosen, read once and checked once: the values stay valid as long as the choice.
struct WeightChoice {
  // "" for unit weights.
  std::string attribute;
  // One per edge, each finite and >= 0; empty for unit weights and for borrowed values.
  std::vector<double> values;
  // The graph's own array when the request borrowed it, else null.
  const std::vector<double>* borrowed = nullptr;
  // Attributes named like a weight that weigh nothing, when the choice was left to the file (empty
  // when the user named the attribute or asked for unit weights), for a warning that one of them
  // may have been meant.
  std::vector<GraphData::WeightLike> unused;
  // When the choice was left to the file and fell to unit weights since no attribute is called
  // "weight": the numeric edge attributes that could weigh the edges (those not in `unused`), in
  // the file's order, for a note that names them and how to pick one (--weight NAME).
  std::vector<std::string> candidates;

  // The values, or null for unit weights.
  const std::vector<double>* weights() const noexcept {
    return attribute.empty() ? nullptr : borrowed != nullptr ? borrowed : &values;
  }
};

// Chooses the weights of graph as request asks: fills the missing values with the default weight
// when one is given (graph's attribute changes then), copies the values out (or borrows them,
// when request asks and the graph holds them densely) and checks them.
// Throws an Error "no edge attribute named 'NAME' (the file has: ...)" for a named attribute that
// is not there, and a ParseError for one that holds text (without a line) or for the first edge
// whose value is missing, not a number, infinite or negative (at its line). O(m).
WeightChoice chooseWeights(GraphData& graph, const WeightRequest& request);

}  // namespace kestrin::io

#endif
