#include "NetworkxGraph.h"

#include <cmath>

#include "CutRun.h"

namespace py = pybind11;

namespace kestrin::python {
namespace {

// Calls visit(key, value) for every item of a mapping: straight through a dict, by items()
// otherwise (the adjacency of a graph view is a read-only mapping, not a dict).
template <typename Visit>
void forEachItem(py::handle mapping, Visit visit) {
  if (PyDict_Check(mapping.ptr())) {
    Py_ssize_t position = 0;
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    while (PyDict_Next(mapping.ptr(), &position, &key, &value)) visit(key, value);
    return;
  }
  for (py::handle item : py::iter(mapping.attr("items")())) {
    const py::tuple pair = py::reinterpret_borrow<py::tuple>(item);
    visit(pair[0], pair[1]);
  }
}

// data.get(name, 1), for the edge data dictionary of networkx or any other mapping.
py::object weightOf(py::handle data, py::handle name) {
  if (name.is_none()) return py::int_(1);
  if (PyDict_Check(data.ptr())) {
    PyObject* value = PyDict_GetItemWithError(data.ptr(), name.ptr());
    if (value != nullptr) return py::reinterpret_borrow<py::object>(value);
    if (PyErr_Occurred() != nullptr) throw py::error_already_set();
    return py::int_(1);
  }
  return data.attr("get")(name, 1);
}

// Node -> index. networkx keeps the very node objects as the keys of every adjacency, so most
// lookups are answered by the object's address, in a table of a few bytes per node that stays in
// cache; an equal object that is another one (two ints of the same value, say) is looked up by
// value in a dict.
class NodeIndex {
 public:
  explicit NodeIndex(const py::list& nodes) {
    std::size_t size = 16;
    while (size < 2 * nodes.size()) size *= 2;
    slots.resize(size);
    mask = size - 1;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      PyObject* node = nodes[i].ptr();
      std::size_t slot = hash(node);
      while (slots[slot].node != nullptr) slot = (slot + 1) & mask;
      slots[slot] = {node, static_cast<std::uint32_t>(i)};
      byValue[nodes[i]] = py::int_(i);
    }
  }

  // The index of node; false when it is no node of the list.
  bool find(PyObject* node, std::uint32_t& index) const {
    for (std::size_t slot = hash(node); slots[slot].node != nullptr; slot = (slot + 1) & mask) {
      if (slots[slot].node == node) {
        index = slots[slot].index;
        return true;
      }
    }
    PyObject* found = PyDict_GetItemWithError(byValue.ptr(), node);
    if (found == nullptr) {
      if (PyErr_Occurred() != nullptr) throw py::error_already_set();
      return false;
    }
    index = static_cast<std::uint32_t>(PyLong_AsUnsignedLong(found));
    return true;
  }

 private:
  struct Slot {
    PyObject* node = nullptr;
    std::uint32_t index = 0;
  };

  std::size_t hash(PyObject* node) const {
    // Objects are aligned to 16 bytes; Fibonacci hashing spreads the rest.
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(node) >> 4) *
                                    0x9E3779B97F4A7C15ull) &
           mask;
  }

  std::vector<Slot> slots;
  std::size_t mask = 0;
  py::dict byValue;
};

}  // namespace

NetworkxGraph::NetworkxGraph(py::handle graph, py::handle weightName)
    : multigraph(graph.attr("is_multigraph")().cast<bool>()),
      weightName(py::reinterpret_borrow<py::object>(weightName)) {
  const py::list nodes = listOf(graph);
  if (static_cast<std::uint64_t>(nodes.size()) > MAX_NODES)
    throw py::value_error("the graph has more than " + std::to_string(MAX_NODES) + " nodes");
  const NodeIndex index(nodes);
  input.nodeCount = static_cast<std::uint32_t>(nodes.size());
  input.labels = nodes;
  input.weighted = true;

  const py::object adjacency = graph.attr("_adj");
  for (std::uint32_t u = 0; u < input.nodeCount; ++u) {
    const py::object neighbours = adjacency[nodes[u]];
    forEachItem(neighbours, [&](py::handle neighbour, py::handle value) {
      std::uint32_t v = 0;
      if (!index.find(neighbour.ptr(), v))
        throw py::value_error("the adjacency of " + reprOf(nodes[u]) + " names " +
                              reprOf(neighbour) + ", which is not a node of the graph");
      // Each edge is seen from both ends; it is taken from the end that comes first.
      if (v <= u) return;
      if (!multigraph) return addEdge(u, v, py::none(), value);
      forEachItem(value, [&](py::handle key, py::handle data) { addEdge(u, v, key, data); });
    });
  }
}

void NetworkxGraph::addEdge(std::uint32_t u, std::uint32_t v, py::handle key, py::handle data) {
  const std::size_t e = input.edges.size();
  input.edges.emplace_back(u, v);
  if (multigraph) keys.push_back(py::reinterpret_borrow<py::object>(key));
  py::object value = weightOf(data, weightName);
  double weight = PyFloat_AsDouble(value.ptr());
  if (weight == -1.0 && PyErr_Occurred() != nullptr) {
    // An int beyond the doubles is too large rather than not a number.
    const bool tooLarge = PyErr_ExceptionMatches(PyExc_OverflowError) != 0;
    PyErr_Clear();
    weight = 0;
    if (!problemEdge) {
      problemEdge = e;
      problemKind = tooLarge ? "infinite" : "type";
      problemMessage = describeEdge(input, e) + ": weight " + reprOf(value) +
                       (tooLarge ? " is too large" : " is not a number");
    }
  } else if (!problemEdge && !(weight >= 0 && std::isfinite(weight))) {
    problemEdge = e;
    problemKind = std::isnan(weight) ? "nan" : std::isinf(weight) ? "infinite" : "negative";
    try {
      checkWeight(input, e, weight);
    } catch (const py::value_error& failure) {
      problemMessage = failure.what();
    }
  }
  noteInexactInteger(input, e, value, weight);
  input.weights.push_back(weight);
  weightValues.push_back(std::move(value));
}

py::object NetworkxGraph::weightProblem() const {
  if (!problemEdge) return py::none();
  return py::make_tuple(problemKind, problemMessage);
}

unsigned NetworkxGraph::components() const {
  const std::vector<bool> none(input.edges.size(), false);
  return checkCut(input.nodeCount, input.edges, none, nullptr).components;
}

py::tuple NetworkxGraph::minimumCut(const std::string& plugin,
                                    std::optional<unsigned> threads) const {
  if (problemEdge) {
    if (problemKind == "type") throw py::type_error(problemMessage);
    throw py::value_error(problemMessage);
  }
  warnIfInexact(input);
  const CutOutcome outcome = runCut(input, plugin, threads);
  const py::list labels = py::reinterpret_borrow<py::list>(input.labels);
  py::object value = py::int_(0);
  py::list cutEdges;
  py::list sides[2];
  const bool hasCut = outcome.cut.graphConnected && input.nodeCount >= 2;
  if (hasCut) {
    for (std::size_t e = 0; e < input.edges.size(); ++e) {
      if (!outcome.selected[e]) continue;
      value = value + weightValues[e];
      const auto [u, v] = input.edges[e];
      cutEdges.append(multigraph ? py::make_tuple(labels[u], labels[v], keys[e])
                                 : py::make_tuple(labels[u], labels[v]));
    }
    for (std::uint32_t node = 0; node < input.nodeCount; ++node)
      sides[outcome.cut.side[node] & 1].append(labels[node]);
  } else if (!outcome.cut.graphConnected) {
    // The first node's component against the rest: two sides no edge joins.
    for (std::uint32_t node = 0; node < input.nodeCount; ++node)
      sides[outcome.cut.component[node] == outcome.cut.component[0] ? 0 : 1].append(labels[node]);
  }
  py::dict timings;
  timings["host"] = outcome.hostSeconds;
  timings["plugin"] = outcome.pluginSeconds;
  timings["check"] = outcome.checkSeconds;
  return py::make_tuple(value, sides[0], sides[1], cutEdges, outcome.plugin,
                        outcome.cut.graphConnected, outcome.cut.components, timings);
}

}  // namespace kestrin::python
