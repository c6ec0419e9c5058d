#ifndef KESTRIN_PYTHON_ARRAYS_H
#define KESTRIN_PYTHON_ARRAYS_H

#include <cstdint>
#include <utility>
#include <vector>

#include <pybind11/pybind11.h>

namespace kestrin::python {

// NumPy is optional: without it, inputs are sequences and answers are lists. Nothing here imports
// NumPy to look at an input (an object can only be an array once NumPy is imported); answers are
// arrays whenever NumPy can be imported. GIL held for all of them.

// Whether object is a NumPy array of native byte order whose kind (NumPy's kind letter) is one
// of kinds. False, at no cost, while NumPy is not imported.
bool isNativeArrayOf(pybind11::handle object, const char* kinds);

// Whether object is a NumPy array at all (false while NumPy is not imported).
bool isArray(pybind11::handle object);

// Whether answers are made as NumPy arrays: NumPy imports (tried once, on the first answer).
bool answersAsArrays();

// values as a NumPy array that owns them (moved in, no copy), or a list of ints or floats
// without NumPy.
pybind11::object sequenceOf(std::vector<std::int64_t>&& values);
pybind11::object sequenceOf(std::vector<double>&& values);

// The (m, 2) uint32 array of edge ends (moved in, no copy), or a list of (u, v) tuples without
// NumPy.
pybind11::object sequenceOf(std::vector<std::pair<std::uint32_t, std::uint32_t>>&& edges);

}  // namespace kestrin::python

#endif
