#include "ExactCutOracle.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace mincut {

ExactSum& ExactSum::add(double w) {
  if (!(w >= 0) || !std::isfinite(w)) throw std::invalid_argument("an exact sum of finite w >= 0");
  if (w == 0) return *this;
  int exponent = 0;
  const double fraction = std::frexp(w, &exponent);  // w = fraction * 2^exponent, [0.5, 1)
  // fraction * 2^53 is a whole number below 2^53 for every double, subnormals included.
  std::uint64_t mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  int unit = exponent - 53 + 1074;  // w = mantissa * 2^(unit - 1074)
  // A subnormal's mantissa ends in zeros enough to bring its unit up to 2^-1074.
  while (unit < 0) {
    mantissa >>= 1;
    ++unit;
  }
  const unsigned digit = static_cast<unsigned>(unit) / 32;
  const unsigned bit = static_cast<unsigned>(unit) % 32;
  addAt(digit, (mantissa & 0xFFFFFFFFu) << bit);
  addAt(digit + 1, (mantissa >> 32) << bit);
  return *this;
}

ExactSum& ExactSum::operator+=(const ExactSum& other) {
  std::uint64_t carry = 0;
  for (unsigned k = 0; k < DIGITS; ++k) {
    const std::uint64_t sum = std::uint64_t{digits_[k]} + other.digits_[k] + carry;
    digits_[k] = static_cast<std::uint32_t>(sum);
    carry = sum >> 32;
  }
  if (carry != 0) throw std::overflow_error("an exact sum past 2^2176 units");
  return *this;
}

void ExactSum::addAt(unsigned digit, std::uint64_t value) {
  std::uint64_t carry = 0;
  for (unsigned k = digit; (value != 0 || carry != 0); ++k) {
    if (k >= DIGITS) throw std::overflow_error("an exact sum past 2^2176 units");
    const std::uint64_t sum = std::uint64_t{digits_[k]} + (value & 0xFFFFFFFFu) + carry;
    digits_[k] = static_cast<std::uint32_t>(sum);
    carry = sum >> 32;
    value >>= 32;
  }
}

bool operator<(const ExactSum& a, const ExactSum& b) {
  for (unsigned k = ExactSum::DIGITS; k-- > 0;) {
    if (a.digits_[k] != b.digits_[k]) return a.digits_[k] < b.digits_[k];
  }
  return false;
}

std::string ExactSum::text() const {
  long double value = 0;
  for (unsigned k = DIGITS; k-- > 0;) value = value * 4294967296.0L + digits_[k];
  std::ostringstream out;
  out.precision(19);
  out << std::ldexp(value, -1074);
  return out.str();
}

ExactSum exactSelectedWeight(const CutGraph& graph, const std::vector<bool>& selected) {
  ExactSum total;
  for (std::size_t j = 0; j < graph.edges.size(); ++j) {
    if (selected[j] && graph.edges[j].u != graph.edges[j].v) total.add(graph.edges[j].w);
  }
  return total;
}

ExactPartition lightestPartitionExactly(const CutGraph& graph) {
  const unsigned n = graph.nodeCount;
  if (n < 2 || n > 20) throw std::invalid_argument("exact enumeration needs 2..20 nodes");
  // Each edge's weight once as an exact sum; each partition adds up those that cross it.
  std::vector<ExactSum> weights;
  std::vector<const WeightedEdge*> edges;
  for (const WeightedEdge& e : graph.edges) {
    if (e.u == e.v) continue;
    weights.emplace_back().add(e.w);
    edges.push_back(&e);
  }
  ExactPartition best;
  unsigned long bestMask = 0;
  bool found = false;
  // Bit i of a mask is node i's side; bit 0 stays clear, so each partition comes up once.
  for (unsigned long mask = 2; mask < (1ul << n); mask += 2) {
    ExactSum weight;
    for (std::size_t j = 0; j < edges.size(); ++j) {
      if (((mask >> edges[j]->u) ^ (mask >> edges[j]->v)) & 1ul) weight += weights[j];
    }
    if (!found || weight < best.weight) {
      best.weight = weight;
      bestMask = mask;
      found = true;
    }
  }
  best.side.resize(n);
  for (unsigned i = 0; i < n; ++i) best.side[i] = ((bestMask >> i) & 1ul) != 0;
  return best;
}

}  // namespace mincut
