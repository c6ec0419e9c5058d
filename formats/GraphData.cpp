/*
 * Finds which attributes of a loaded graph could serve as edge weights, and gives back spare
 * memory once reading ends. The default choice compares whole names, ignoring case, while the list
 * of unused candidates takes a name that merely contains the word. Both look at numeric and text
 * edge attributes; the list looks at node attributes too.
 */
#include <kestrin/io/GraphData.h>

#include <algorithm>

#include "Tokens.h"

namespace kestrin::io {

namespace {

bool namedLikeWeight(std::string_view name) {
  constexpr std::string_view WEIGHT = "weight";
  // The sum on the left keeps names shorter than the word out of the loop; an unsigned subtraction
  // on the right would wrap.
  for (std::size_t i = 0; i + WEIGHT.size() <= name.size(); ++i) {
    if (equalsIgnoreCase(name.substr(i, WEIGHT.size()), WEIGHT)) return true;
  }
  return false;
}

}  // namespace

const EdgeAttribute* GraphData::findAttribute(std::string_view name) const noexcept {
  for (const EdgeAttribute& attribute : edgeAttributes) {
    if (attribute.name == name) return &attribute;
  }
  return nullptr;
}

std::string GraphData::defaultWeightName() const {
  std::vector<std::string_view> names;
  for (const EdgeAttribute& attribute : edgeAttributes) names.push_back(attribute.name);
  names.insert(names.end(), textAttributes.begin(), textAttributes.end());
  if (std::find(names.begin(), names.end(), "weight") != names.end()) return "weight";
  std::string found;
  for (const std::string_view name : names) {
    if (!equalsIgnoreCase(name, "weight")) continue;
    // Two spellings such as "Weight" and "WEIGHT" leave the choice open, so the answer is empty,
    // as when nothing matches. The same spelling twice, numeric and text, is no conflict.
    if (!found.empty() && found != name) return "";
    found = name;
  }
  return found;
}

std::vector<GraphData::WeightLike> GraphData::unusedWeightLike(std::string_view used) const {
  std::vector<WeightLike> found;
  for (const EdgeAttribute& attribute : edgeAttributes) {
    if (attribute.name != used && namedLikeWeight(attribute.name))
      found.push_back(WeightLike{attribute.name, WeightLike::Kind::Edge});
  }
  for (const std::string& name : textAttributes) {
    if (name != used && namedLikeWeight(name))
      found.push_back(WeightLike{name, WeightLike::Kind::TextEdge});
  }
  for (const std::string& name : nodeAttributes) {
    if (namedLikeWeight(name)) found.push_back(WeightLike{name, WeightLike::Kind::Node});
  }
  return found;
}

void GraphData::shrinkToFit() {
  nodeLabels.shrink_to_fit();
  edges.shrink_to_fit();
  edgeLines.shrink_to_fit();
  for (EdgeAttribute& attribute : edgeAttributes) attribute.values.shrink_to_fit();
  for (KeptAttribute& attribute : keptAttributes) {
    attribute.values.finish();
    attribute.values.shrink_to_fit();
  }
}

}  // namespace kestrin::io
