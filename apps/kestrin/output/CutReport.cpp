#include "CutReport.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "PlainText.h"

namespace kestrin {
namespace {

double weightOf(const CutReport& report, std::size_t edgeIndex) {
  return report.weights != nullptr ? (*report.weights)[edgeIndex] : 1.0;
}

std::string weightSource(const CutReport& report) {
  return report.weightAttribute.empty()
             ? "every edge weighs 1"
             : "edge attribute '" + escapedText(report.weightAttribute) + "'";
}

// Why there is no cut to show, or "" when there is one.
std::string missingCutReason(const CutReport& report) {
  // The order decides which reason is given when several hold: a selection that is not a cut is
  // named first. writeText() makes the same three tests in the same order, so the two have to
  // change together.
  if (!report.cut.isCut) return "not a cut: " + report.cut.problem;
  if (!report.cut.graphConnected) return "disconnected";
  if (report.graph->nodeCount() < 2) return "fewer than two nodes";
  return "";
}

// The side whose nodes a text answer lists: the smaller, or the first node's on a tie.
std::uint8_t listedSide(const CutSummary& cut) {
  // Sizes 5 and 2 list side 1; 3 and 3 list side 0, because the comparison is strict.
  return cut.sideSize[1] < cut.sideSize[0] ? 1 : 0;
}

void writeSelectedEdges(std::ostream& out, const CutReport& report) {
  const io::GraphData& graph = *report.graph;
  for (std::size_t i = 0; i < graph.edges.size(); ++i) {
    if (!report.selection.selected[i]) continue;
    out << quotedLabel(graph.nodeLabels[graph.edges[i].first]) << ' '
        << quotedLabel(graph.nodeLabels[graph.edges[i].second]) << ' '
        << numberText(weightOf(report, i)) << '\n';
  }
}

}  // namespace

void writeText(std::ostream& out, const CutReport& report) {
  const io::GraphData& graph = *report.graph;
  const CutSummary& cut = report.cut;
  if (!cut.isCut) {
    out << "selection (not a cut: " << escapedText(cut.problem) << ")\n"
        << "edges " << cut.edgeCount << '\n'
        << "summed weight " << numberText(cut.weight) << '\n'
        << "weights " << weightSource(report) << '\n'
        << "plugin " << escapedText(report.plugin) << '\n';
    writeSelectedEdges(out, report);
    return;
  }
  if (!cut.graphConnected) {
    out << "the graph is not connected (" << cut.components << " components): it has no cut\n";
    return;
  }
  if (graph.nodeCount() < 2) {
    out << "the graph has fewer than two nodes: it has no cut\n";
    return;
  }
  out << "weight " << numberText(cut.weight) << '\n'
      << "edges " << cut.edgeCount << '\n'
      << "sides " << cut.sideSize[0] << ' ' << cut.sideSize[1] << '\n'
      << "weights " << weightSource(report) << '\n'
      << "plugin " << escapedText(report.plugin) << '\n'
      << "side";
  const std::uint8_t listed = listedSide(cut);
  const std::size_t most = report.allSides ? cut.side.size() : MAX_LISTED_SIDE_NODES;
  std::size_t shown = 0;
  for (std::size_t v = 0; v < cut.side.size() && shown < most; ++v) {
    if (cut.side[v] != listed) continue;
    out << ' ' << quotedLabel(graph.nodeLabels[v]);
    ++shown;
  }
  out << '\n';
  if (report.allSides) {
    out << "other side";
    for (std::size_t v = 0; v < cut.side.size(); ++v)
      if (cut.side[v] != listed) out << ' ' << quotedLabel(graph.nodeLabels[v]);
    out << '\n';
  }
  writeSelectedEdges(out, report);
}

void writeJson(std::ostream& out, const CutReport& report) {
  using json = nlohmann::ordered_json;
  const io::GraphData& graph = *report.graph;
  const CutSummary& cut = report.cut;
  json parameters = json::object();
  for (const ParameterUse& use : report.selection.parameters)
    parameters[use.name] = use.value.empty() ? json(nullptr) : json(use.value);

  json selectedEdges = json::array();
  for (std::size_t i = 0; i < graph.edges.size(); ++i) {
    if (!report.selection.selected[i]) continue;
    selectedEdges.push_back({{"index", i},
                             {"source", graph.nodeLabels[graph.edges[i].first]},
                             {"target", graph.nodeLabels[graph.edges[i].second]},
                             {"weight", weightOf(report, i)}});
  }

  json document = {{"plugin", report.plugin},
                   {"input",
                    {{"file", graph.fileName},
                     {"format", report.formatName},
                     {"nodes", graph.nodeCount()},
                     {"edges", graph.edgeCount()},
                     {"components", cut.components},
                     {"directed", graph.directed}}},
                   {"parameters", parameters},
                   {"weight_attribute",
                    report.weightAttribute.empty() ? json(nullptr) : json(report.weightAttribute)},
                   {"connected", cut.graphConnected}};

  const std::string reason = missingCutReason(report);
  if (reason.empty()) {
    const std::uint8_t listed = listedSide(cut);
    json sides = json::array({json(nullptr), json(nullptr)});
    for (std::uint8_t s = 0; s < 2; ++s)
      if (report.allSides || s == listed) sides[s] = json::array();
    for (std::size_t v = 0; v < cut.side.size(); ++v) {
      json& side = sides[cut.side[v] & 1];
      if (!side.is_null()) side.push_back(graph.nodeLabels[v]);
    }
    document["cut"] = {{"weight", cut.weight},
                       {"edge_count", cut.edgeCount},
                       {"edges", selectedEdges},
                       {"sides", sides},
                       {"side_sizes", {cut.sideSize[0], cut.sideSize[1]}}};
    document["only_minimum_cut"] = report.only.answer == OnlyCut::Answer::Unknown
                                       ? json(nullptr)
                                       : json(report.only.answer == OnlyCut::Answer::Only);
    document["another_minimum_cut"] =
        report.only.answer == OnlyCut::Answer::NotOnly
            ? json(json::array({graph.nodeLabels[report.only.node]}))
            : json(nullptr);
  } else {
    document["cut"] = nullptr;
    document["reason"] = reason;
    if (!cut.component.empty()) {
      json components = json::array();
      for (std::size_t v = 0; v < cut.component.size(); ++v) {
        if (cut.component[v] == components.size()) components.push_back(json::array());
        components[cut.component[v]].push_back(graph.nodeLabels[v]);
      }
      document["components"] = components;
    }
    document["selection"] = {
        {"weight", cut.weight}, {"edge_count", cut.edgeCount}, {"edges", selectedEdges}};
  }
  document["seconds"] = {{"reading", report.readingSeconds},
                         {"running", report.selection.seconds},
                         {"building", report.buildingSeconds},
                         {"checking", report.checkingSeconds}};
  // Labels come from files: invalid UTF-8 is replaced rather than aborting the answer.
  out << document.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
}

void writeEdgeIndexes(std::ostream& out, const CutReport& report) {
  for (std::size_t i = 0; i < report.selection.selected.size(); ++i) {
    if (report.selection.selected[i]) out << i << '\n';
  }
}

}  // namespace kestrin
