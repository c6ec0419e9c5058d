#ifndef KESTRIN_APP_CUT_REPORT_H
#define KESTRIN_APP_CUT_REPORT_H

#include <ostream>
#include <string>
#include <vector>

#include <kestrin/host/AllMinimumCuts.h>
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
  // Whether this is the only minimum cut, when a cheap look tells (isOnlyMinimumCut).
  OnlyCut only;
  double buildingSeconds = 0;  // the host graph, its data set and the plugin made, the answer read
  double checkingSeconds = 0;  // the host's check of the answer
  // Both sides node by node (--sides all), not only the smaller one.
  bool allSides = false;
};

// How many nodes of the smaller side a text answer lists.
constexpr std::size_t MAX_LISTED_SIDE_NODES = 100;

// Plain text, one item per line, labels written as quotedLabel() writes them:
//   weight W                 the cut's weight
//   edges K                  how many edges it has
//   sides A B                how many nodes each side has (the first holds the first node)
//   weights HOW              "edge attribute 'NAME'" or "every edge weighs 1"
//   side L1 L2 ...           the first MAX_LISTED_SIDE_NODES nodes of the smaller side (of the
//                            first node's side when both are as large), in input order; with
//                            allSides every node of it, and then
//   other side L1 L2 ...     every node of the other side, in input order
//   SOURCE TARGET WEIGHT     one line per cut edge, in input order.
// A graph without a cut gets one line saying why. A selection that is not a cut (possible only
// for plugins other than Minimum Cut) starts with "selection (not a cut: WHY)", then "edges K",
// "summed weight W", "weights HOW" and its edges: it is never called a cut.
void writeText(std::ostream& out, const CutReport& report);
// One JSON document with the plugin, the input, the parameters, the cut and the timings. When
// there is no cut, "cut" is null, "reason" says why ("disconnected", "fewer than two nodes" or
// "not a cut: ..."), "selection" holds what the plugin selected, and a graph that is not
// connected has its "components" listed, each as the labels of its nodes. "only_minimum_cut" is
// true, false ("another_minimum_cut" then names a node that alone is one) or null when that is
// not known without counting them all (kestrin mincut --all).
// A cut's "sides" are [first node's side, other side], the one a text answer lists as
// labels and the other null (both as labels with allSides): a side of millions of nodes is every
// node the other does not hold. "side_sizes" gives both sizes.
void writeJson(std::ostream& out, const CutReport& report);
// The 0-based input indexes of the selected edges, one per line, ascending.
void writeEdgeIndexes(std::ostream& out, const CutReport& report);

}  // namespace kestrin

#endif
