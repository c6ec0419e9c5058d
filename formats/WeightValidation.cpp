#include <kestrin/io/WeightValidation.h>

#include <cmath>

#include <kestrin/io/Errors.h>

#include "Numbers.h"

namespace kestrin::io {

void validateWeights(const GraphData& graph, std::string_view attribute) {
  const EdgeAttribute* values = graph.findAttribute(attribute);
  if (values == nullptr) return;
  for (std::size_t e = 0; e < values->values.size(); ++e) {
    const double w = values->values[e];
    const char* problem = nullptr;
    if (std::isnan(w)) {
      problem = " is missing or not a number";
    } else if (std::isinf(w)) {
      problem = " is infinite";
    } else if (w < 0) {
      problem = " is negative";
    } else {
      continue;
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
    const std::uint64_t line = e < graph.edgeLines.size() ? graph.edgeLines[e] : 0;
    throw ParseError(graph.fileName, line, 0, message);
  }
}

}  // namespace kestrin::io
