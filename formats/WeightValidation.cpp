/*
 * Checks that edge weights are finite and not negative, and fills in the missing ones. A missing
 * weight is held as NaN, so filling has to come before checking if gaps are to be accepted. The
 * check stops at the first bad edge and throws an error that names the edge, the attribute and the
 * line.
 */
#include <kestrin/io/WeightValidation.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <kestrin/io/Errors.h>

#include "Numbers.h"

namespace kestrin::io {

void validateWeights(const GraphData& graph, std::string_view attribute,
                     std::string_view missingHint) {
  // A graph without a numeric attribute of this name passes unchecked.
  if (const EdgeAttribute* values = graph.findAttribute(attribute))
    validateWeights(graph, *values, missingHint);
}

void validateWeights(const GraphData& graph, const EdgeAttribute& checked,
                     std::string_view missingHint) {
  const EdgeAttribute* values = &checked;
  const std::string_view attribute = checked.name;
  const auto unusable = [](double w) { return std::isnan(w) || std::isinf(w) || w < 0; };
  const std::size_t e = values->values.firstEdgeWhere(unusable);
  // The search answers the number of values when no edge matches, so a smaller result is a bad
  // edge.
  if (e < values->values.size()) {
    const double w = values->values[e];
    const char* problem = " is negative";
    if (std::isnan(w)) {
      problem = " is missing or not a number";
    } else if (std::isinf(w)) {
      problem = " is infinite";
    }
    std::string edge = "edge";
    if (e < graph.edges.size()) {
      const auto [u, v] = graph.edges[e];
      const auto label = [&](std::uint32_t node) {
        return node < graph.nodeLabels.size() ? quoted(graph.nodeLabels[node])
                                              : std::to_string(node);
      };
      edge += " " + label(u) + "-" + label(v);
    }
    std::string message = edge + ": " + std::string(attribute);
    if (!std::isnan(w)) message += " " + formatNumber(w);
    message += problem;
    if (std::isnan(w)) message += missingHint;
    const std::uint64_t line = e < graph.edgeLines.size() ? graph.edgeLines[e] : 0;
    throw ParseError(graph.fileName, line, 0, message);
  }
}

void fillMissingWeights(GraphData& graph, std::string_view attribute, double weight) {
  for (EdgeAttribute& values : graph.edgeAttributes) {
    if (values.name != attribute) continue;
    std::vector<double> filled = values.values.toVector();
    for (double& value : filled) {
      // Only NaN is replaced; infinite and negative weights stay for validateWeights() to refuse.
      if (std::isnan(value)) value = weight;
    }
    values.values = AttributeValues(std::move(filled));
    return;
  }
  // The name already belongs to a text attribute, so no numeric one is added beside it.
  if (std::find(graph.textAttributes.begin(), graph.textAttributes.end(), attribute) !=
      graph.textAttributes.end()) {
    return;
  }
  graph.edgeAttributes.push_back(
      EdgeAttribute{std::string(attribute), AttributeValues(graph.edgeCount(), weight)});
}

}  // namespace kestrin::io
