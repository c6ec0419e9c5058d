// The native part of the Python package `kestrin`: minimum cuts run by the plugins, through the
// host, on graphs given as arrays, sequences, graph files or networkx graphs. The package's
// Python part (kestrin/__init__.py) gives the public names and documentation; what is here
// returns plain tuples for it.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <kestrin/io/Errors.h>
#include <kestrin/io/GraphData.h>
#include <kestrin/io/GraphFormat.h>
#include <kestrin/io/GraphReader.h>
#include <kestrin/io/WeightChoice.h>

#include "Arrays.h"
#include "CutInput.h"
#include "CutRun.h"
#include "Errors.h"
#include "NetworkxGraph.h"
#include "Plugins.h"

namespace py = pybind11;

namespace kestrin::python {
namespace {

using Clock = std::chrono::steady_clock;

// Measured on steady_clock, so a change of the system time during a run cannot make an interval
// negative.
double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Why a graph has no cut, in the command line's words; None when it has one.
py::object noCutReason(const CutOutcome& outcome, std::uint32_t nodeCount) {
  // Tested before the node count, so a graph reported as not connected gets this reason and its
  // number of components, however few nodes it has.
  if (!outcome.cut.graphConnected)
    return py::str("the graph is not connected (" + std::to_string(outcome.cut.components) +
                   " components): it has no cut");
  // Each side of a cut needs at least one node.
  if (nodeCount < 2) return py::str("the graph has fewer than two nodes: it has no cut");
  return py::none();
}

// The tuple kestrin.Cut is made of. sideLabel(v) gives node v as the caller named it, or null
// for sides as arrays of ids.
template <typename SideLabel>
py::tuple answerOf(const CutOutcome& outcome, std::uint32_t nodeCount, double inputSeconds,
                   SideLabel sideLabel) {
  std::vector<std::int64_t> cutEdges;
  for (std::size_t e = 0; e < outcome.selected.size(); ++e)
    if (outcome.selected[e]) cutEdges.push_back(static_cast<std::int64_t>(e));
  py::object sides[2];
  if constexpr (std::is_same_v<SideLabel, std::nullptr_t>) {
    std::vector<std::int64_t> ids[2];
    for (std::uint32_t v = 0; v < outcome.cut.side.size(); ++v)
      ids[outcome.cut.side[v] & 1].push_back(v);
    sides[0] = sequenceOf(std::move(ids[0]));
    sides[1] = sequenceOf(std::move(ids[1]));
  } else {
    py::list labels[2];
    for (std::uint32_t v = 0; v < outcome.cut.side.size(); ++v)
      labels[outcome.cut.side[v] & 1].append(sideLabel(v));
    sides[0] = labels[0];
    sides[1] = labels[1];
  }
  py::dict timings;
  timings["input"] = inputSeconds;
  timings["host"] = outcome.hostSeconds;
  timings["plugin"] = outcome.pluginSeconds;
  timings["check"] = outcome.checkSeconds;
  return py::make_tuple(outcome.cut.weight, sequenceOf(std::move(cutEdges)), sides[0], sides[1],
                        outcome.plugin, outcome.cut.graphConnected, outcome.cut.components,
                        noCutReason(outcome, nodeCount), timings);
}

// None becomes an empty optional, and runCut then sets no threads parameter. A value that does not
// convert to unsigned, such as -1, makes the cast throw.
std::optional<unsigned> threadsOf(py::handle threads) {
  if (threads.is_none()) return std::nullopt;
  return threads.cast<unsigned>();
}

// None and "" mean the same: runCut replaces an empty name with the default plugin.
std::string pluginOf(py::handle plugin) {
  return plugin.is_none() ? std::string() : plugin.cast<std::string>();
}

py::tuple minimumCut(py::handle edges, py::handle weights, py::handle nodes, py::handle plugin,
                     py::handle threads) {
  const Clock::time_point start = Clock::now();
  const CutInput input = cutInputFrom(edges, weights, nodes);
  // Taken before runCut, so it covers only the conversion of the arguments; the outcome brings the
  // times of the run itself.
  const double inputSeconds = secondsSince(start);
  const CutOutcome outcome = runCut(input, pluginOf(plugin), threadsOf(threads));
  if (input.labels.is_none()) return answerOf(outcome, input.nodeCount, inputSeconds, nullptr);
  // reinterpret_borrow does not check the type, so labels must be a list whenever it is not None,
  // with an entry for each node index.
  const py::list labels = py::reinterpret_borrow<py::list>(input.labels);
  return answerOf(outcome, input.nodeCount, inputSeconds,
                  [&](std::uint32_t v) { return py::object(labels[v]); });
}

// Reads a graph file with the GIL released; the library's failures become Python's.
// maxExpansion: None for the readers' bound on how far compressed data may grow, else the ratio
// (0: no bound).
io::GraphData readFile(py::handle path, py::handle format, py::handle maxExpansion) {
  std::string file = py::str(py::module_::import("os").attr("fspath")(path)).cast<std::string>();
  // The readers take "-" for standard input; from Python, a path is always a file.
  if (file == "-") file = "./-";
  std::optional<io::GraphFormat> chosen;
  if (!format.is_none()) {
    const std::string name = format.cast<std::string>();
    chosen = io::formatFromName(name);
    if (!chosen)
      throw py::value_error("unknown format '" + name + "' (known: " +
                            std::string(io::knownFormatNames()) + ")");
  }
  io::ReadOptions options;
  if (!maxExpansion.is_none()) options.maxExpansion = maxExpansion.cast<std::uint32_t>();
  try {
    py::gil_scoped_release released;
    return io::readGraphFile(file, chosen, options);
  } catch (const io::ExpansionError& failure) {
    raiseFormatError(
        io::ParseError(failure.file(), failure.line(), failure.column(),
                       failure.message() + "; max_expansion=RATIO raises the bound, 0 lifts it"));
  } catch (const io::ParseError& failure) {
    raiseFormatError(failure);
  } catch (const io::IoError& failure) {
    raiseOsError(failure);
  } catch (const io::Error& failure) {
    throw py::value_error(failure.what());
  }
}

// The weights of a file, chosen by the formats library as for the command line: the attribute
// named, or 'weight' in any case when the file has it; unit weights otherwise. Checked once.
io::WeightChoice weightsOf(io::GraphData& data, py::handle weight) {
  io::WeightRequest request;
  if (!weight.is_none()) request.attribute = weight.cast<std::string>();
  try {
    return io::chooseWeights(data, request);
  } catch (const io::Error& failure) {
    throw py::value_error(failure.what());
  }
}

py::tuple readGraph(py::handle path, py::handle format, py::handle weight,
                    py::handle maxExpansion) {
  io::GraphData data = readFile(path, format, maxExpansion);
  io::WeightChoice chosen = weightsOf(data, weight);
  const std::string weightName = chosen.attribute;
  py::list nodes;
  for (const std::string& label : data.nodeLabels) nodes.append(py::str(label));
  py::dict attributes;
  py::object weights = py::none();
  for (io::EdgeAttribute& attribute : data.edgeAttributes) {
    const bool isWeight = !weightName.empty() && attribute.name == weightName;
    // The weights' values are already copied out: the array takes them over.
    py::object values =
        sequenceOf(isWeight ? std::move(chosen.values) : attribute.values.toVector());
    if (isWeight) weights = values;
    attributes[py::str(attribute.name)] = values;
  }
  return py::make_tuple(nodes, sequenceOf(std::move(data.edges)), weights,
                        weightName.empty() ? py::object(py::none()) : py::str(weightName),
                        attributes, data.directed, std::string(io::formatName(data.format)),
                        data.fileName);
}

py::tuple minimumCutFile(py::handle path, py::handle format, py::handle weight, py::handle plugin,
                         py::handle threads, py::handle maxExpansion) {
  const Clock::time_point start = Clock::now();
  io::GraphData data = readFile(path, format, maxExpansion);
  io::WeightChoice chosen = weightsOf(data, weight);
  CutInput input;
  input.nodeCount = static_cast<std::uint32_t>(data.nodeCount());
  input.edges = std::move(data.edges);
  input.weighted = !chosen.attribute.empty();
  input.weights = std::move(chosen.values);
  const double inputSeconds = secondsSince(start);
  const CutOutcome outcome = runCut(input, pluginOf(plugin), threadsOf(threads), chosen.attribute);
  return answerOf(outcome, input.nodeCount, inputSeconds,
                  [&](std::uint32_t v) { return py::object(py::str(data.nodeLabels[v])); });
}

// Every minimum cut: (weight, count as a Python int of any size, connected, exact, the cactus
// node of every node, the cactus' node count, its edges as (a, b, weight, on a cycle), the
// positions of the edges that cross some minimum cut, the plugin, timings).
py::tuple allMinimumCuts(py::handle edges, py::handle weights, py::handle nodes,
                         py::handle threads) {
  const Clock::time_point start = Clock::now();
  const CutInput input = cutInputFrom(edges, weights, nodes);
  const double inputSeconds = secondsSince(start);
  const AllCutsOutcome outcome = runAllCuts(input, threadsOf(threads));
  const ksn::MinimumCutCactus& cactus = outcome.answer.cactus;
  std::vector<std::int64_t> crossing;
  const std::vector<bool>& selected = outcome.answer.selection.selected;
  for (std::size_t e = 0; e < selected.size(); ++e)
    if (selected[e]) crossing.push_back(static_cast<std::int64_t>(e));
  std::vector<std::int64_t> nodeOf(cactus.nodeOf.begin(), cactus.nodeOf.end());
  py::list cactusEdges;
  for (const ksn::MinimumCutCactus::Edge& e : cactus.edges)
    cactusEdges.append(py::make_tuple(e.a, e.b, e.weight, e.cycle));
  py::dict timings;
  timings["input"] = inputSeconds;
  timings["plugin"] = outcome.answer.selection.seconds;
  const py::object count = py::reinterpret_steal<py::object>(
      PyLong_FromString(cactus.count.c_str(), nullptr, 10));
  if (!count) throw py::error_already_set();
  return py::make_tuple(cactus.weight, count, cactus.connected, cactus.exact,
                        sequenceOf(std::move(nodeOf)), cactus.nodeCount, cactusEdges,
                        sequenceOf(std::move(crossing)), std::string(ALL_MINIMUM_CUTS), timings);
}

}  // namespace
}  // namespace kestrin::python

PYBIND11_MODULE(_kestrin, module) {
  using namespace kestrin::python;
  module.doc() = "The native part of kestrin; use the package kestrin.";
  module.def("minimum_cut", &minimumCut, py::arg("edges"), py::arg("weights"), py::arg("nodes"),
             py::arg("plugin"), py::arg("threads"));
  module.def("all_minimum_cuts", &allMinimumCuts, py::arg("edges"), py::arg("weights"),
             py::arg("nodes"), py::arg("threads"));
  module.def("read_graph", &readGraph, py::arg("path"), py::arg("format"), py::arg("weight"),
             py::arg("max_expansion"));
  module.def("minimum_cut_file", &minimumCutFile, py::arg("path"), py::arg("format"),
             py::arg("weight"), py::arg("plugin"), py::arg("threads"), py::arg("max_expansion"));
  module.def("plugins", &selectionPlugins);
  module.def("plugin_folders", &pluginFolders);
  module.def("default_plugin", &defaultMinimumCutPlugin);

  py::class_<NetworkxGraph>(module, "NetworkxGraph")
      .def(py::init<py::handle, py::handle>(), py::arg("graph"), py::arg("weight"))
      .def_property_readonly("weight_problem", &NetworkxGraph::weightProblem)
      .def_property_readonly("node_count", &NetworkxGraph::nodeCount)
      .def_property_readonly("edge_count", &NetworkxGraph::edgeCount)
      .def("components", &NetworkxGraph::components)
      .def(
          "minimum_cut",
          [](const NetworkxGraph& graph, py::handle plugin, py::handle threads) {
            return graph.minimumCut(pluginOf(plugin), threadsOf(threads));
          },
          py::arg("plugin"), py::arg("threads"));
}
