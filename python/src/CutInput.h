#ifndef KESTRIN_PYTHON_CUT_INPUT_H
#define KESTRIN_PYTHON_CUT_INPUT_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <pybind11/pybind11.h>

namespace kestrin::python {

// A graph as the host takes it: nodes 0..nodeCount-1, edges in input order (parallel edges and
// self-loops kept), and one weight per edge when weighted.
struct CutInput {
  std::uint32_t nodeCount = 0;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
  // Finite and >= 0 (checked when the input is made); empty when not weighted.
  std::vector<double> weights;
  bool weighted = false;
  // Node index -> label, when the caller named nodes by labels; None when nodes are ids.
  pybind11::object labels = pybind11::none();
  // The first edge whose integer weight no double holds exactly (past 2^53), if any.
  std::optional<std::size_t> inexactEdge;
  pybind11::object inexactWeight;
};

// The most nodes an input may have: node ids are 32-bit and one value stays free.
constexpr std::uint64_t MAX_NODES = 0xFFFFFFFEu;

// The input of minimum_cut(edges, weights, nodes=...). edges is an (m, 2) NumPy array of integer
// ids, read in place whatever its integer type and strides (no copy is made of it), or any
// iterable of pairs. Without nodes the ends are ids 0..n-1 and n is the largest id plus one; with
// nodes an int, n is nodes; with nodes an iterable of distinct hashable labels, in node order, the
// ends are labels of nodes.
// weights is None, a NumPy array (read in place) or any sequence of m numbers, each finite and
// >= 0. Bad input raises TypeError or ValueError naming the edge or node at fault. GIL held.
CutInput cutInputFrom(pybind11::handle edges, pybind11::handle weights, pybind11::handle nodes);

// repr(object) as a C++ string. GIL held.
std::string reprOf(pybind11::handle object);

// list(iterable). GIL held.
pybind11::list listOf(pybind11::handle iterable);

// "edge 3 ('a', 'b')" or "edge 3 (0, 1)": how messages name an edge of input. GIL held.
std::string describeEdge(const CutInput& input, std::size_t edge);

// Throws ValueError naming the edge when weight cannot weigh it (NaN, infinite or negative).
void checkWeight(const CutInput& input, std::size_t edge, double weight);

// Notes edge as inexactly weighed when value, an integer (a Python int or any other integer that
// has __index__), is not equal to weight, the double it was read as. Only integers from 2^53 on
// can differ, and only they are compared. GIL held.
void noteInexactInteger(CutInput& input, std::size_t edge, pybind11::handle value, double weight);

// A RuntimeWarning naming the first inexactly weighed edge, when there is one: the cut found may
// then be heavier than the lightest, as the plugins see only the doubles. GIL held.
void warnIfInexact(const CutInput& input);

}  // namespace kestrin::python

#endif
