#ifndef KESTRIN_APP_CUT_REPORT_H
#define KESTRIN_APP_CUT_REPORT_H

#include <ostream>
#include <string>
#include <vector>

#include <kestrin/host/CutCheck.h>
#include <kestrin/host/SelectionRun.h>
#include <kestrin/io/GraphData.h>

namespace kestrin {

// Everything an answer about a selection says.
struct CutReport {
  std::string plugin;
  const io::GraphData* graph = nullptr;
  std::string formatName;
  // The attribute whose values weigh the edges, or "" for unit weights.
  std::string weightAttribute;
  const std::vector<double>* weights = nullptr;  // null for unit weights
  SelectionResult selection;
  CutSummary cut;
  double readingSeconds = 0;
};

// Plain text: weight, edge count, side sizes, then one "source target weight" line per cut edge.
void writeText(std::ostream& out, const CutReport& report);
// One JSON document with the plugin, the input, the parameters, the cut and the timings.
void writeJson(std::ostream& out, const CutReport& report);
// The 0-based input indexes of the selected edges, one per line, ascending.
void writeEdgeIndexes(std::ostream& out, const CutReport& report);

}  // namespace kestrin

#endif
