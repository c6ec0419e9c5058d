#ifndef KESTRIN_APP_ALL_CUTS_REPORT_H
#define KESTRIN_APP_ALL_CUTS_REPORT_H

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include <kestrin/host/AllMinimumCuts.h>
#include <kestrin/io/GraphData.h>

#include "Drawing.h"

namespace kestrin {

// Everything `kestrin mincut --all` says.
struct AllCutsReport {
  const io::GraphData* graph = nullptr;
  std::string formatName;
  std::string weightAttribute;  // "" for unit weights
  const AllCutsAnswer* answer = nullptr;
  std::size_t limit = 100;  // cuts listed
  double readingSeconds = 0;
};

// Plain text:
//   weight W                 lambda, the weight of every minimum cut
//   minimum cuts N           how many distinct minimum cuts there are (exact, any size)
//   cactus nodes K
//   weights HOW              as for one cut
//   plugin All Minimum Cuts
//   cut I sides A B side L1 L2 ...   one line per cut, at most limit: the sizes of its sides
//                            (the first holds the first node) and the first 100 nodes of the
//                            smaller side, in the cactus' order
//   and "more N" when cuts were left out. A graph that is not connected gets the header with
// weight 0, and a line saying that every split of its components is a minimum cut; one with
// fewer than two nodes a line saying it has no cut.
void writeAllCutsText(std::ostream& out, const AllCutsReport& report);
// One JSON document: "minimum_cuts": {"weight", "count" (an integer of any size), "cactus":
// {"nodes": [[labels...], ...], "edges": [[a, b, weight], ...]}, "cuts": [[labels of the side
// without the first node], ...] (at most limit)}, with the input and the timings as for one cut.
void writeAllCutsJson(std::ostream& out, const AllCutsReport& report);

// The cactus to draw: one node per cactus node, labelled with its first labels (or empty), tree
// edges drawn bold. labels and edges are filled here and must outlive the drawing input.
DrawingInput cactusDrawing(const AllCutsReport& report, std::vector<std::string>& labels,
                           std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges,
                           std::vector<bool>& bold);

}  // namespace kestrin

#endif
