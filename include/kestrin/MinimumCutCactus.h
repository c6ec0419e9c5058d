#ifndef KESTRIN_MINIMUM_CUT_CACTUS_H
#define KESTRIN_MINIMUM_CUT_CACTUS_H

#include <string>
#include <vector>

namespace ksn {

// Every minimum cut of a graph at once, as a cactus: what a plugin that finds all of them hands
// back besides its selection. The host that wants it creates one, puts a MinimumCutCactus* into
// the data set under MinimumCutCactus::DATA_SET_NAME before run(), keeps ownership, and reads it
// after run() answered true. A plugin that does not know the entry ignores it, and a plugin that
// does fills it only when it answers true (complete is then true); the entry being of exactly this
// pointer type is what makes it this answer, as for every data set value.
//
// The cactus is a graph of nodeCount cactus nodes joined by tree edges, each weighing `weight`,
// and by cycles, each of whose edges weighs weight / 2; two cycles share one node at most, and
// every edge is on one cycle at most. Taking away one tree edge, or two edges of the same cycle,
// leaves two parts: the graph's nodes mapped to either part are the two sides of a minimum cut,
// and every minimum cut is one of these. Two nodes share a cactus node exactly when no minimum
// cut separates them; a cactus node may hold no node of the graph.
struct MinimumCutCactus {
  static constexpr const char* DATA_SET_NAME = "cactus";

  struct Edge {
    unsigned a = 0;
    unsigned b = 0;
    double weight = 0;
    bool cycle = false;  // on a cycle; each cycle's edges come one after the other, in its order
  };

  bool complete = false;  // set by a run that answered true
  // Whether the edges of positive weight join every node. When not, weight is 0, a node's
  // cactus node is its component and edges is empty: every split of the components is then a
  // cut of weight 0, and count says how many.
  bool connected = true;
  // Whether the weight and the cuts are exact for the weights given (false only when the weights
  // span more orders of magnitude than the plugin's arithmetic holds; its documentation says).
  bool exact = true;
  double weight = 0;  // the minimum cut weight, rounded once to a double
  // How many distinct minimum cuts there are, a cut and its complement counting once, in
  // decimal: it may be larger than any integer type holds.
  std::string count = "0";
  unsigned nodeCount = 0;
  // The cactus node of every node, indexed by node id; NO_NODE for an id that is no node.
  std::vector<unsigned> nodeOf;
  std::vector<Edge> edges;

  static constexpr unsigned NO_NODE = ~0u;
};

}  // namespace ksn

#endif
