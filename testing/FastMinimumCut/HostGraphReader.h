#ifndef KESTRIN_TESTING_FAST_MINIMUM_CUT_HOST_GRAPH_READER_H
#define KESTRIN_TESTING_FAST_MINIMUM_CUT_HOST_GRAPH_READER_H

#include <cstddef>

#include "Buffer.h"
#include "CsrGraph.h"

namespace ksn {
class DoubleProperty;
class Graph;
}  // namespace ksn

namespace fastcut {

class Workers;

// What the engine needs of a host graph, read once: its nodes numbered 0..n-1 in id order, and
// the ends, weights (the "metric" value, or 1.0 without one) and host ids of the edges that are
// not self-loops (a self-loop never crosses a cut), in id order.
struct HostEdges {
  EdgeArrays edges;  // with the scale the weights ask for
  bool validWeights = true;
  // The host id of edges' edge i; empty when that is i for every edge (no edge id is missing
  // and there is no self-loop), the common case, which then costs no array.
  Buffer<unsigned> hostIds;
  unsigned hostId(std::size_t i) const {
    return hostIds.size() == 0 ? static_cast<unsigned>(i) : hostIds[i];
  }
};

// Reads graph with the workers, each taking a share of the edge ids; the host graph is only
// queried through its const operations, which read and never change it. O(node ids + edge ids).
HostEdges readHostGraph(const ksn::Graph& graph, const ksn::DoubleProperty* metric,
                        Workers& workers);

}  // namespace fastcut

#endif
