#include <kestrin/io/WeightChoice.h>

#include <algorithm>

#include <kestrin/io/Errors.h>
#include <kestrin/io/WeightValidation.h>

namespace kestrin::io {
namespace {

std::string attributeNames(const GraphData& graph) {
  if (graph.edgeAttributes.empty()) return "the file has no numeric edge attribute";
  std::string names = "the file has:";
  for (const EdgeAttribute& attribute : graph.edgeAttributes) names += " " + attribute.name;
  return names;
}

bool holdsText(const GraphData& graph, const std::string& name) {
  return std::find(graph.textAttributes.begin(), graph.textAttributes.end(), name) !=
         graph.textAttributes.end();
}

}  // namespace

WeightChoice chooseWeights(GraphData& graph, const WeightRequest& request) {
  WeightChoice choice;
  if (request.unweighted) return choice;
  const bool named = request.attribute.has_value();
  std::string attribute = named ? *request.attribute : graph.defaultWeightName();
  if (request.defaultWeight) {
    // A file without a weight: every edge weighs the default.
    if (attribute.empty()) attribute = "weight";
    if (!named || graph.findAttribute(attribute) != nullptr)
      fillMissingWeights(graph, attribute, *request.defaultWeight);
  }
  // When the weight is left to the file, one under another name may have been meant.
  if (!named) choice.unused = graph.unusedWeightLike(attribute);
  if (attribute.empty() && !named) {
    for (const EdgeAttribute& candidate : graph.edgeAttributes) {
      const bool warned = std::any_of(
          choice.unused.begin(), choice.unused.end(),
          [&](const GraphData::WeightLike& like) { return like.name == candidate.name; });
      if (!warned) choice.candidates.push_back(candidate.name);
    }
    return choice;
  }

  const EdgeAttribute* values = graph.findAttribute(attribute);
  if (values == nullptr && holdsText(graph, attribute))
    throw ParseError(graph.fileName, 0, 0,
                     "the edge attribute '" + attribute + "' holds text, not numbers");
  if (values == nullptr)
    throw Error("no edge attribute named '" + attribute + "' (" + attributeNames(graph) + ")");
  // A minimum cut is only defined for non-negative weights.
  validateWeights(graph, *values, request.missingHint);
  if (request.borrow) choice.borrowed = values->values.denseArray();
  if (choice.borrowed == nullptr) choice.values = values->values.toVector();
  choice.attribute = attribute;
  return choice;
}

}  // namespace kestrin::io
