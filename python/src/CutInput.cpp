#include "CutInput.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include <pybind11/numpy.h>

#include "Arrays.h"

namespace py = pybind11;

namespace kestrin::python {
namespace {

// Without labels a node is shown as its index; with them by the label's repr, so the text label a
// appears as 'a' in quotes. With labels, node must be below their number, which holds for indexes
// that labelOf returned.
std::string nodeName(const CutInput& input, std::uint32_t node) {
  if (input.labels.is_none()) return std::to_string(node);
  return reprOf(py::reinterpret_borrow<py::list>(input.labels)[node]);
}

// From 2^53 on, doubles hold only some of the integers.
constexpr double EXACT_INTEGERS = 9007199254740992.0;

template <typename T>
T load(const char* place) {
  T value;
  std::memcpy(&value, place, sizeof value);  // NumPy does not promise alignment
  return value;
}

// The ends of every edge of an (m, 2) integer array of element type T, checked to be ids.
// An id must be below limit: the node count given, or MAX_NODES.
void checkId(std::uint64_t id, std::uint64_t limit, std::size_t edge) {
  if (id < limit) return;
  // A limit of MAX_NODES normally means that no count was given, so the message speaks of the
  // largest id possible instead of a node count the caller never named.
  if (limit == MAX_NODES)
    throw py::value_error("edge " + std::to_string(edge) + ": node id " + std::to_string(id) +
                          " is too large (at most " + std::to_string(MAX_NODES - 1) + ")");
  throw py::value_error("edge " + std::to_string(edge) + ": node id " + std::to_string(id) +
                        " is not below the node count " + std::to_string(limit));
}

// T must have the size and signedness of the array's elements, and the shape must be (m, 2); the
// overload below sees to both. Strides are in bytes and may be negative, so slices, reversed and
// transposed arrays are read without a copy.
template <typename T>
void readIdArray(const py::array& array, std::uint64_t limit, CutInput& input) {
  const auto* data = static_cast<const char*>(array.data());
  const py::ssize_t rows = array.shape(0);
  const py::ssize_t rowStride = array.strides(0);
  const py::ssize_t columnStride = array.strides(1);
  input.edges.resize(static_cast<std::size_t>(rows));
  std::uint64_t largest = 0;
  bool any = false;
  for (py::ssize_t e = 0; e < rows; ++e) {
    const char* row = data + e * rowStride;
    const T ends[2] = {load<T>(row), load<T>(row + columnStride)};
    std::uint32_t ids[2];
    for (int k = 0; k < 2; ++k) {
      // The sign is tested before the cast to unsigned: -1 would become 2^64-1 and be reported as
      // too large instead of negative.
      if constexpr (std::is_signed_v<T>) {
        if (ends[k] < 0)
          throw py::value_error("edge " + std::to_string(e) + ": node id " +
                                std::to_string(ends[k]) + " is negative");
      }
      const auto id = static_cast<std::uint64_t>(ends[k]);
      if (id >= limit) checkId(id, limit, static_cast<std::size_t>(e));
      // The narrowing loses nothing, as id is below limit and limit is at most MAX_NODES, which
      // has to fit in 32 bits.
      ids[k] = static_cast<std::uint32_t>(id);
      largest = std::max(largest, id);
    }
    any = true;
    input.edges[static_cast<std::size_t>(e)] = {ids[0], ids[1]};
  }
  // Edges (0, 3) and (1, 2) give 4 nodes; an id below the largest that no edge names still counts
  // as a node. The any flag keeps an array without rows at 0 nodes, where largest + 1 would say 1.
  input.nodeCount = any ? static_cast<std::uint32_t>(largest + 1) : 0;
}

void readIdArray(const py::array& array, std::uint64_t limit, CutInput& input) {
  // The shape (0,) would otherwise fail the test for two columns below.
  if (array.ndim() == 1 && array.shape(0) == 0) return;  // np.array([]): no edges
  if (array.ndim() != 2 || array.shape(1) != 2)
    throw py::value_error("edges must have the shape (m, 2), not " + reprOf(array.attr("shape")));
  const py::dtype type = array.dtype();
  // The caller lets in the kinds 'i' and 'u' alone, so what is not signed here is unsigned.
  const bool isSigned = type.kind() == 'i';
  switch (type.itemsize()) {
    case 1:
      return isSigned ? readIdArray<std::int8_t>(array, limit, input)
                      : readIdArray<std::uint8_t>(array, limit, input);
    case 2:
      return isSigned ? readIdArray<std::int16_t>(array, limit, input)
                      : readIdArray<std::uint16_t>(array, limit, input);
    case 4:
      return isSigned ? readIdArray<std::int32_t>(array, limit, input)
                      : readIdArray<std::uint32_t>(array, limit, input);
    case 8:
      return isSigned ? readIdArray<std::int64_t>(array, limit, input)
                      : readIdArray<std::uint64_t>(array, limit, input);
    default:
      throw py::type_error("edges: integers of " + std::to_string(type.itemsize()) +
                           " bytes are not supported");
  }
}

// Label -> node index, from the nodes argument; the labels themselves go to input.labels.
py::dict indexLabels(py::handle nodes, CutInput& input) {
  py::list labels = listOf(nodes);  // consumes an iterator once; references, not copies
  if (static_cast<std::uint64_t>(labels.size()) > MAX_NODES)
    throw py::value_error("nodes: more than " + std::to_string(MAX_NODES) + " nodes");
  py::dict index;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    py::handle label = labels[i];
    // Labels are the same when Python's hash and equality say so: nodes=[1, 1.0] is refused as a
    // repeat. Letting a repeat through would leave two indexes for one label, with edges reaching
    // just the later one.
    if (PyDict_Contains(index.ptr(), label.ptr()) == 1)
      throw py::value_error("nodes: " + reprOf(label) + " is listed twice");
    index[label] = py::int_(i);  // a label that cannot be hashed raises TypeError here
  }
  // The size is read before the list is moved away on the next line. A label's position in the
  // list is its node index, so input.labels[i] names node i.
  input.nodeCount = static_cast<std::uint32_t>(labels.size());
  input.labels = std::move(labels);
  return index;
}

// True and False are integers to Python, and NumPy's bools index as 0 and 1; as node ids they
// are a mistake (a mask given for edges), refused as a bool for threads is.
bool isBool(py::handle value) {
  if (PyBool_Check(value.ptr())) return true;
  const std::string_view type = Py_TYPE(value.ptr())->tp_name;
  return type == "numpy.bool_" || type == "numpy.bool";
}

std::uint32_t idOf(py::handle end, std::uint64_t limit, std::size_t edge) {
  if (isBool(end))
    throw py::type_error("edge " + std::to_string(edge) + ": node " + reprOf(end) +
                         " is a bool, not an integer id");
  PyObject* number = PyNumber_Index(end.ptr());
  if (number == nullptr) {
    PyErr_Clear();
    throw py::type_error("edge " + std::to_string(edge) + ": node " + reprOf(end) +
                         " is not an integer id (give nodes=... to name nodes by labels)");
  }
  const py::object owned = py::reinterpret_steal<py::object>(number);
  int overflow = 0;
  const long long id = PyLong_AsLongLongAndOverflow(number, &overflow);
  if (overflow < 0 || (overflow == 0 && id < 0))
    throw py::value_error("edge " + std::to_string(edge) + ": node id " + reprOf(end) +
                          " is negative");
  if (overflow > 0)
    throw py::value_error("edge " + std::to_string(edge) + ": node id " + reprOf(end) +
                          " is too large (at most " + std::to_string(MAX_NODES - 1) + ")");
  checkId(static_cast<std::uint64_t>(id), limit, edge);
  return static_cast<std::uint32_t>(id);
}

std::uint32_t labelOf(const py::dict& index, py::handle end, std::size_t edge) {
  // The reference is borrowed, so nothing is released. Null has two meanings, told apart by the
  // error state: no error means the label is absent, an error means the lookup itself failed, as
  // for a list used as a label.
  PyObject* found = PyDict_GetItemWithError(index.ptr(), end.ptr());
  if (found != nullptr) return static_cast<std::uint32_t>(PyLong_AsUnsignedLong(found));
  if (PyErr_Occurred() != nullptr) {
    PyErr_Clear();
    throw py::type_error("edge " + std::to_string(edge) + ": node " + reprOf(end) +
                         " cannot be a label (it is not hashable)");
  }
  throw py::value_error("edge " + std::to_string(edge) + ": node " + reprOf(end) +
                        " is not in nodes");
}

// Any iterable of pairs; the ends are ids below limit (index null) or labels of index.
void readPairs(py::handle edges, const py::dict* index, std::uint64_t limit, CutInput& input) {
  // The hint just sizes the reservation, and is 0 for a generator, which has none. A negative
  // result means that the object's own length method raised, and that exception is passed on.
  const Py_ssize_t hint = PyObject_LengthHint(edges.ptr(), 0);
  if (hint < 0) throw py::error_already_set();
  input.edges.reserve(static_cast<std::size_t>(hint));
  std::uint64_t largest = 0;
  std::size_t e = 0;
  for (py::handle item : py::iter(edges)) {
    // Text and bytes are sequences too: "ab" would pass as an edge between 'a' and 'b', and b"ab"
    // as one between ids 97 and 98.
    if (PyUnicode_Check(item.ptr()) || PyBytes_Check(item.ptr()))
      throw py::type_error("edge " + std::to_string(e) + ": " + reprOf(item) +
                           " is not a pair of nodes");
    // A list or tuple comes back as itself with a new reference, any other iterable as a new list,
    // so a pair may be a small array or a generator. The empty message is never seen, since the
    // error is replaced.
    PyObject* pair = PySequence_Fast(item.ptr(), "");
    if (pair == nullptr) {
      PyErr_Clear();
      throw py::type_error("edge " + std::to_string(e) + ": " + reprOf(item) +
                           " is not a pair of nodes");
    }
    // Holds the pair while ends points into its storage, and releases it when a check below
    // throws.
    const py::object owned = py::reinterpret_steal<py::object>(pair);
    if (PySequence_Fast_GET_SIZE(pair) != 2)
      throw py::value_error("edge " + std::to_string(e) + ": " + reprOf(item) + " has " +
                            std::to_string(PySequence_Fast_GET_SIZE(pair)) +
                            " items, not the two ends of an edge");
    PyObject** ends = PySequence_Fast_ITEMS(pair);
    std::uint32_t ids[2];
    for (int k = 0; k < 2; ++k) {
      ids[k] = index != nullptr ? labelOf(*index, ends[k], e) : idOf(ends[k], limit, e);
      largest = std::max<std::uint64_t>(largest, ids[k]);
    }
    input.edges.emplace_back(ids[0], ids[1]);
    ++e;
  }
  // With labels the count from indexLabels stands, so listed nodes that no edge names are kept.
  if (index == nullptr) input.nodeCount = e > 0 ? static_cast<std::uint32_t>(largest + 1) : 0;
}

template <typename T>
void readWeightArray(const py::array& array, CutInput& input) {
  const auto* data = static_cast<const char*>(array.data());
  const py::ssize_t stride = array.strides(0);
  for (std::size_t e = 0; e < input.weights.size(); ++e) {
    const T value = load<T>(data + static_cast<py::ssize_t>(e) * stride);
    const double weight = static_cast<double>(value);
    // The message is made only for a weight that fails.
    if (!(weight >= 0 && weight <= std::numeric_limits<double>::max()))
      checkWeight(input, e, weight);
    if constexpr (std::is_integral_v<T> && sizeof(T) == 8) {
      // 2^63 (2^64) is no value of T, so a weight rounded up to it is not held exactly.
      constexpr double end = std::is_signed_v<T> ? 9223372036854775808.0 : 18446744073709551616.0;
      if (weight >= EXACT_INTEGERS && !input.inexactEdge &&
          (weight >= end || static_cast<T>(weight) != value))
        noteInexactInteger(input, e, py::int_(value), weight);
    }
    input.weights[e] = weight;
  }
}

void readWeightArray(const py::array& array, CutInput& input) {
  // An array of shape (3, 2) has length 3 and so passes the count check for 3 edges; its second
  // column would be silently ignored without this test.
  if (array.ndim() != 1)
    throw py::value_error("weights must be one-dimensional, not of the shape " +
                          reprOf(array.attr("shape")));
  const py::dtype type = array.dtype();
  const char kind = type.kind();
  const auto size = type.itemsize();
  if (kind == 'f' && size == 8) return readWeightArray<double>(array, input);
  if (kind == 'f' && size == 4) return readWeightArray<float>(array, input);
  if (kind == 'i' && size == 8) return readWeightArray<std::int64_t>(array, input);
  if (kind == 'i' && size == 4) return readWeightArray<std::int32_t>(array, input);
  if (kind == 'i' && size == 2) return readWeightArray<std::int16_t>(array, input);
  if (kind == 'i' && size == 1) return readWeightArray<std::int8_t>(array, input);
  if (kind == 'u' && size == 8) return readWeightArray<std::uint64_t>(array, input);
  if (kind == 'u' && size == 4) return readWeightArray<std::uint32_t>(array, input);
  if (kind == 'u' && size == 2) return readWeightArray<std::uint16_t>(array, input);
  // NumPy stores a bool as one byte, 0 or 1, so it reads as the weight 0 or 1. Floats of other
  // sizes, such as float16, match no line here and are refused below.
  if ((kind == 'u' || kind == 'b') && size == 1) return readWeightArray<std::uint8_t>(array, input);
  throw py::type_error("weights: NumPy arrays of " + py::str(py::handle(type)).cast<std::string>() +
                       " are not numbers this module reads");
}

void readWeights(py::handle weights, CutInput& input) {
  input.weighted = true;
  const std::size_t m = input.edges.size();
  const Py_ssize_t given = PyObject_Length(weights.ptr());
  if (given < 0) {
    PyErr_Clear();
    throw py::type_error("weights must be a sequence of numbers, one per edge, not " +
                         reprOf(weights));
  }
  if (static_cast<std::size_t>(given) != m)
    throw py::value_error("weights has " + std::to_string(given) + " values for " +
                          std::to_string(m) + " edges");
  input.weights.resize(m);
  if (isNativeArrayOf(weights, "fiub"))
    return readWeightArray(py::reinterpret_borrow<py::array>(weights), input);
  // Complex numbers, dates and text are no weights; NumPy would turn complex ones into floats
  // by dropping the imaginary part. Arrays of other byte orders and of objects are read item by
  // item below.
  if (isArray(weights) &&
      std::strchr("fiubO", py::reinterpret_borrow<py::array>(weights).dtype().kind()) == nullptr)
    throw py::type_error("weights: NumPy arrays of " +
                         py::str(py::handle(py::reinterpret_borrow<py::array>(weights).dtype()))
                             .cast<std::string>() +
                         " are not numbers this module reads");
  std::size_t e = 0;
  for (py::handle item : py::iter(weights)) {
    if (e == m) break;  // a sequence whose length and iteration disagree
    const double weight = PyFloat_AsDouble(item.ptr());
    if (weight == -1.0 && PyErr_Occurred() != nullptr) {
      // An integer beyond the doubles (10**400) is a number, only too large for one.
      const bool tooLarge = PyErr_ExceptionMatches(PyExc_OverflowError) != 0;
      PyErr_Clear();
      if (tooLarge)
        throw py::value_error(describeEdge(input, e) + ": weight " + reprOf(item) +
                              " is too large (weights must be finite doubles, at most about "
                              "1.8e308)");
      throw py::type_error(describeEdge(input, e) + ": weight " + reprOf(item) +
                           " is not a number");
    }
    checkWeight(input, e, weight);
    noteInexactInteger(input, e, item, weight);
    input.weights[e++] = weight;
  }
  if (e != m)
    throw py::value_error("weights has " + std::to_string(e) + " values for " + std::to_string(m) +
                          " edges");
}

}  // namespace

std::string reprOf(py::handle object) {
  return py::repr(object).cast<std::string>();
}

// Makes a new list even from a list, so later changes to the caller's list do not shift the
// labels. An exception from iterating is passed on unchanged.
py::list listOf(py::handle iterable) {
  PyObject* list = PySequence_List(iterable.ptr());
  if (list == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::list>(list);
}

// Gives "edge 2 (0, 5)", or "edge 2 ('a', 'b')" with labels. The edge must already be in
// input.edges.
std::string describeEdge(const CutInput& input, std::size_t edge) {
  const auto [u, v] = input.edges[edge];
  return "edge " + std::to_string(edge) + " (" + nodeName(input, u) + ", " + nodeName(input, v) +
         ")";
}

// Returns quietly for a usable weight, -0.0 included. The infinity test comes before the sign
// test, so -inf is reported as infinite rather than negative.
void checkWeight(const CutInput& input, std::size_t edge, double weight) {
  const char* problem = nullptr;
  if (std::isnan(weight))
    problem = "is not a number";
  else if (std::isinf(weight))
    problem = "is infinite";
  else if (weight < 0)
    problem = "is negative";
  else
    return;
  throw py::value_error(describeEdge(input, edge) + ": weight " + reprOf(py::float_(weight)) + " " +
                        problem + " (weights must be finite and at least 0)");
}

void noteInexactInteger(CutInput& input, std::size_t edge, py::handle value, double weight) {
  if (weight < EXACT_INTEGERS || input.inexactEdge || PyFloat_Check(value.ptr()) ||
      !PyIndex_Check(value.ptr()))
    return;
  const auto integer = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
  if (!integer) throw py::error_already_set();
  // Python compares an int with a float exactly.
  const int equal = PyObject_RichCompareBool(integer.ptr(), py::float_(weight).ptr(), Py_EQ);
  if (equal < 0) throw py::error_already_set();
  if (equal == 1) return;
  input.inexactEdge = edge;
  input.inexactWeight = integer;
}

void warnIfInexact(const CutInput& input) {
  if (!input.inexactEdge) return;
  const std::string warning =
      describeEdge(input, *input.inexactEdge) + ": the integer weight " +
      reprOf(input.inexactWeight) +
      " has no double of its own (integers past 2^53 are rounded), and the plugins weigh "
      "edges in doubles: the cut found may not be the lightest";
  if (PyErr_WarnEx(PyExc_RuntimeWarning, warning.c_str(), 2) != 0) throw py::error_already_set();
}

// nodes given as a number of nodes rather than their labels.
std::optional<std::uint64_t> nodeCountOf(py::handle nodes) {
  // A bool can serve as an index, so without its own test nodes=True would mean one node. An empty
  // result sends the caller on to read nodes as labels, unless it is None.
  if (nodes.is_none() || PyBool_Check(nodes.ptr()) || !PyIndex_Check(nodes.ptr()))
    return std::nullopt;
  const auto index = py::reinterpret_steal<py::object>(PyNumber_Index(nodes.ptr()));
  if (!index) throw py::error_already_set();
  // A count beyond long long (10**30) is as wrong as one beyond MAX_NODES, not a failed cast.
  int overflow = 0;
  const long long count = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
  if (overflow != 0 || count < 0 || static_cast<std::uint64_t>(count) > MAX_NODES)
    throw py::value_error("nodes: " + py::repr(index).cast<std::string>() +
                          " is not a number of nodes (0 to " + std::to_string(MAX_NODES) + ")");
  return static_cast<std::uint64_t>(count);
}

namespace {

// Whether every edge that is no self-loop is listed as often from u to v as from v to u, as the
// nonzeros of a symmetric adjacency matrix are (np.argwhere(A), zip(*A.nonzero())). Two O(m)
// tallies answer no for nearly any other edge list; only a list that passes both is sorted.
bool everyEdgeListedBothWays(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges) {
  std::size_t forward = 0, backward = 0;
  std::uint64_t sources = 0, targets = 0;
  for (const auto& [u, v] : edges) {
    if (u == v) continue;
    ++(u < v ? forward : backward);
    sources += u;
    targets += v;
  }
  if (forward == 0 || forward != backward || sources != targets) return false;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ways[2];
  ways[0].reserve(forward);
  ways[1].reserve(backward);
  for (const auto& [u, v] : edges) {
    if (u < v) ways[0].emplace_back(u, v);
    if (v < u) ways[1].emplace_back(v, u);
  }
  std::sort(ways[0].begin(), ways[0].end());
  std::sort(ways[1].begin(), ways[1].end());
  return ways[0] == ways[1];
}

// A RuntimeWarning when every edge is listed both ways: each then counts twice, so the cut found
// is the lightest but weighs double what the graph's edges do. GIL held.
void warnIfListedBothWays(const CutInput& input) {
  if (!everyEdgeListedBothWays(input.edges)) return;
  const char* warning =
      "every edge is listed in both directions, as the nonzeros of a symmetric adjacency matrix "
      "are: each counts twice, so the cut weighs double; give each edge once, or the matrix "
      "itself (a scipy sparse matrix is read as its upper triangle)";
  if (PyErr_WarnEx(PyExc_RuntimeWarning, warning, 2) != 0) throw py::error_already_set();
}

}  // namespace

CutInput cutInputFrom(py::handle edges, py::handle weights, py::handle nodes) {
  CutInput input;
  const std::optional<std::uint64_t> count = nodeCountOf(nodes);
  const std::uint64_t limit = count.value_or(MAX_NODES);
  if (!nodes.is_none() && !count) {
    const py::dict index = indexLabels(nodes, input);
    readPairs(edges, &index, MAX_NODES, input);
  } else if (isNativeArrayOf(edges, "iu")) {
    readIdArray(py::reinterpret_borrow<py::array>(edges), limit, input);
  } else if (isArray(edges) && py::reinterpret_borrow<py::array>(edges).dtype().kind() == 'b') {
    throw py::type_error("edges: a NumPy array of bool holds no node ids, only true and false");
  } else {
    readPairs(edges, nullptr, limit, input);
  }
  if (count) input.nodeCount = static_cast<std::uint32_t>(*count);
  warnIfListedBothWays(input);
  if (!weights.is_none()) readWeights(weights, input);
  warnIfInexact(input);
  return input;
}

}  // namespace kestrin::python
