#include "AllCutsReport.h"


#include <nlohmann/json.hpp>

#include "CutReport.h"
#include "PlainText.h"

namespace kestrin {
namespace {

std::string weightSource(const AllCutsReport& report) {
  return report.weightAttribute.empty()
             ? "every edge weighs 1"
             : "edge attribute '" + escapedText(report.weightAttribute) + "'";
}

}  // namespace

void writeAllCutsText(std::ostream& out, const AllCutsReport& report) {
  const io::GraphData& graph = *report.graph;
  const ksn::MinimumCutCactus& cactus = report.answer->cactus;
  if (graph.nodeCount() < 2) {
    out << "the graph has fewer than two nodes: it has no cut\n";
    return;
  }
  out << "weight " << numberText(cactus.weight) << '\n'
      << "minimum cuts " << cactus.count << '\n'
      << "cactus nodes " << cactus.nodeCount << '\n'
      << "weights " << weightSource(report) << '\n'
      << "plugin " << ALL_MINIMUM_CUTS << '\n';
  if (!cactus.connected) {
    out << "the graph is not connected (" << cactus.nodeCount
        << " components): every split of its components is a cut of weight 0\n";
    return;
  }
  const CactusCuts cuts(cactus);
  const std::vector<std::uint32_t>& order = cuts.sideOrder();
  const std::size_t n = graph.nodeCount();
  std::size_t index = 0;
  const std::size_t shown = cuts.forEach(report.limit, [&](const CactusCuts::Cut& cut) {
    const std::size_t inside = cut.last - cut.first;
    // The cut's side never holds node 0, which is on the first side.
    out << "cut " << ++index << " sides " << n - inside << ' ' << inside << " side";
    std::size_t listed = 0;
    if (inside <= n - inside) {
      for (std::size_t i = cut.first; i < cut.last && listed < MAX_LISTED_SIDE_NODES; ++i, ++listed)
        out << ' ' << quotedLabel(graph.nodeLabels[order[i]]);
    } else {
      for (std::size_t i = 0; i < order.size() && listed < MAX_LISTED_SIDE_NODES; ++i) {
        if (i == cut.first) i = cut.last;
        if (i >= order.size()) break;
        out << ' ' << quotedLabel(graph.nodeLabels[order[i]]);
        ++listed;
      }
    }
    out << '\n';
  });
  const std::string& total = cactus.count;
  if (std::to_string(shown) != total)
    out << "more " << (total.size() > 19 ? total : std::to_string(std::stoull(total) - shown))
        << " (--limit N lists more)\n";
}

void writeAllCutsJson(std::ostream& out, const AllCutsReport& report) {
  using json = nlohmann::ordered_json;
  const io::GraphData& graph = *report.graph;
  const ksn::MinimumCutCactus& cactus = report.answer->cactus;
  json nodes = json::array();
  for (unsigned k = 0; k < cactus.nodeCount; ++k) nodes.push_back(json::array());
  for (std::size_t v = 0; v < cactus.nodeOf.size(); ++v)
    nodes[cactus.nodeOf[v]].push_back(graph.nodeLabels[v]);
  json edges = json::array();
  for (const ksn::MinimumCutCactus::Edge& e : cactus.edges) edges.push_back({e.a, e.b, e.weight});
  json cuts = json::array();
  if (cactus.connected && graph.nodeCount() >= 2) {
    const CactusCuts all(cactus);
    all.forEach(report.limit, [&](const CactusCuts::Cut& cut) {
      json side = json::array();
      for (std::size_t i = cut.first; i < cut.last; ++i)
        side.push_back(graph.nodeLabels[all.sideOrder()[i]]);
      cuts.push_back(side);
    });
  }
  // The count may be larger than a JSON library's integers: written as its digits in place of
  // a marker.
  const std::string marker = "@count@";
  json document = {{"plugin", ALL_MINIMUM_CUTS},
                   {"input",
                    {{"file", graph.fileName},
                     {"format", report.formatName},
                     {"nodes", graph.nodeCount()},
                     {"edges", graph.edgeCount()},
                     {"directed", graph.directed}}},
                   {"weight_attribute",
                    report.weightAttribute.empty() ? json(nullptr) : json(report.weightAttribute)},
                   {"connected", cactus.connected},
                   {"minimum_cuts",
                    {{"weight", cactus.weight},
                     {"count", marker},
                     {"exact", cactus.exact},
                     {"cactus", {{"nodes", nodes}, {"edges", edges}}},
                     {"cuts", cuts}}},
                   {"seconds",
                    {{"reading", report.readingSeconds},
                     {"running", report.answer->selection.seconds}}}};
  std::string text = document.dump(2, ' ', false, json::error_handler_t::replace);
  const std::string quoted = "\"" + marker + "\"";
  text.replace(text.find(quoted), quoted.size(), cactus.count);
  out << text << '\n';
}

DrawingInput cactusDrawing(const AllCutsReport& report, std::vector<std::string>& labels,
                           std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges,
                           std::vector<bool>& bold) {
  const ksn::MinimumCutCactus& cactus = report.answer->cactus;
  const io::GraphData& graph = *report.graph;
  labels.assign(cactus.nodeCount, "");
  std::vector<std::size_t> held(cactus.nodeCount, 0);
  for (std::size_t v = 0; v < cactus.nodeOf.size(); ++v) {
    const unsigned k = cactus.nodeOf[v];
    if (held[k] < 3) labels[k] += (held[k] == 0 ? "" : " ") + graph.nodeLabels[v];
    if (++held[k] == 4) labels[k] += " ...";
  }
  edges.clear();
  bold.clear();
  for (const ksn::MinimumCutCactus::Edge& e : cactus.edges) {
    edges.emplace_back(e.a, e.b);
    bold.push_back(!e.cycle);
  }
  DrawingInput input;
  input.nodeCount = cactus.nodeCount;
  input.edges = &edges;
  input.labels = &labels;
  input.selected = &bold;
  input.title = "cactus of the " + cactus.count + " minimum cuts (weight " +
                numberText(cactus.weight) + "; bold: tree edges)";
  return input;
}

}  // namespace kestrin
