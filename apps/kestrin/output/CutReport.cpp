#include "CutReport.h"

#include <charconv>

#include <nlohmann/json.hpp>

namespace kestrin {
namespace {

// The shortest text that reads back as the same double.
std::string number(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

double weightOf(const CutReport& report, std::size_t edgeIndex) {
  return report.weights != nullptr ? (*report.weights)[edgeIndex] : 1.0;
}

std::string weightSource(const CutReport& report) {
  return report.weightAttribute.empty() ? "every edge weighs 1"
                                        : "edge attribute '" + report.weightAttribute + "'";
}

}  // namespace

void writeText(std::ostream& out, const CutReport& report) {
  const io::GraphData& graph = *report.graph;
  if (!report.cut.graphConnected) {
    out << "the graph is not connected (" << report.cut.components
        << " components): it has no cut\n";
    return;
  }
  if (graph.nodeCount() < 2) {
    out << "the graph has fewer than two nodes: it has no cut\n";
    return;
  }
  out << "weight " << number(report.cut.weight) << '\n'
      << "edges " << report.cut.edgeCount << '\n'
      << "sides " << report.cut.sideSize[0] << ' ' << report.cut.sideSize[1] << '\n'
      << "weights " << weightSource(report) << '\n';
  for (std::size_t i = 0; i < graph.edges.size(); ++i) {
    if (!report.selection.selected[i]) continue;
    out << graph.nodeLabels[graph.edges[i].first] << ' ' << graph.nodeLabels[graph.edges[i].second]
        << ' ' << number(weightOf(report, i)) << '\n';
  }
}

void writeJson(std::ostream& out, const CutReport& report) {
  using json = nlohmann::ordered_json;
  const io::GraphData& graph = *report.graph;
  json parameters = json::object();
  for (const ParameterUse& use : report.selection.parameters)
    parameters[use.name] = use.value.empty() ? json(nullptr) : json(use.value);

  json cutEdges = json::array();
  for (std::size_t i = 0; i < graph.edges.size(); ++i) {
    if (!report.selection.selected[i]) continue;
    cutEdges.push_back({{"index", i},
                        {"source", graph.nodeLabels[graph.edges[i].first]},
                        {"target", graph.nodeLabels[graph.edges[i].second]},
                        {"weight", weightOf(report, i)}});
  }
  json sides = json::array({json::array(), json::array()});
  for (std::size_t v = 0; v < report.cut.side.size(); ++v)
    sides[report.cut.side[v] & 1].push_back(graph.nodeLabels[v]);

  json document = {
      {"plugin", report.plugin},
      {"input",
       {{"file", graph.fileName},
        {"format", report.formatName},
        {"nodes", graph.nodeCount()},
        {"edges", graph.edgeCount()},
        {"components", report.cut.components}}},
      {"parameters", parameters},
      {"weight_attribute",
       report.weightAttribute.empty() ? json(nullptr) : json(report.weightAttribute)},
      {"connected", report.cut.graphConnected},
      {"cut",
       {{"weight", report.cut.weight},
        {"edge_count", report.cut.edgeCount},
        {"edges", cutEdges},
        {"sides", sides}}},
      {"seconds", {{"reading", report.readingSeconds}, {"running", report.selection.seconds}}}};
  // Labels come from files: invalid UTF-8 is replaced rather than aborting the answer.
  out << document.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
}

void writeEdgeIndexes(std::ostream& out, const CutReport& report) {
  for (std::size_t i = 0; i < report.selection.selected.size(); ++i) {
    if (report.selection.selected[i]) out << i << '\n';
  }
}

}  // namespace kestrin
