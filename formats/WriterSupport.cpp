/*
 * Holds the checks and conversions writers share for edge attributes. Text that would read back as
 * a number and names used twice are refused with an exception that points to GraphML. Whole-number
 * columns are recognised here and turned into digits.
 */
#include "WriterSupport.h"

#include <cmath>
#include <unordered_set>

#include "Numbers.h"

namespace kestrin::io {

bool readsAsNumber(std::string_view text) noexcept {
  return !text.empty() && isNumber(text);
}

void checkTextReadsAsText(const KeptAttribute& attribute, std::string_view text, std::size_t edge,
                          std::string_view format) {
  if (!readsAsNumber(text)) return;
  throw std::invalid_argument("the text edge attribute '" + attribute.name + "' has the value " +
                              quoted(text) + " on edge " + std::to_string(edge) + ", which " +
                              std::string(format) +
                              " reads as a number, not as text; write .graphml");
}

void checkEdgeNamesUnique(const GraphData& graph, std::string_view format) {
  // The views point into the graph's own names, which outlive this set.
  std::unordered_set<std::string_view> names;
  const auto add = [&](const std::string& name) {
    if (!names.insert(name).second)
      throw std::invalid_argument("two edge attributes are named '" + name +
                                  "' (numbers and text)" + ", which " + std::string(format) +
                                  " cannot hold under one name; write .graphml");
  };
  for (const EdgeAttribute& attribute : graph.edgeAttributes) add(attribute.name);
  // Node attributes are passed over, so one may share its name with an edge attribute.
  for (const KeptAttribute& attribute : graph.keptAttributes)
    if (attribute.of == KeptAttribute::Of::Edge) add(attribute.name);
}

bool holdsIntegers(const EdgeAttribute& attribute) noexcept {
  constexpr double EXACT = 9007199254740992.0;  // 2^53
  const std::size_t first = attribute.values.firstEdgeWhere([](double value) {
    // NaN, a missing value, does not count against the column. Infinity equals its own truncation,
    // so the size limit is what rejects it; 2.5 fails the truncation test.
    return !std::isnan(value) && !(std::trunc(value) == value && std::fabs(value) <= EXACT);
  });
  return first == attribute.values.size();
}

std::string integerText(double value) {
  // The cast needs a value that fits long long, which the 2^53 limit in holdsIntegers() ensures;
  // NaN passes that test, so it must not reach this line.
  return std::to_string(static_cast<long long>(value));
}

}  // namespace kestrin::io
