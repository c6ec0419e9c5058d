/*
 * Adapts igraph's minimum cut to the PreparedCut interface. The constructor copies an Instance
 * into an igraph graph and a weight vector, solve() runs the cut on that pair, and check() turns
 * igraph's error codes into exceptions. The one-call function prepares and solves in a single
 * step.
 */
#include <igraph.h>

#include <stdexcept>
#include <string>

#include "kestrin/bench/Peers.h"

namespace kestrin::bench {
namespace {

void check(igraph_error_t code, const char* what) {
  if (code != IGRAPH_SUCCESS)
    throw std::runtime_error(std::string("igraph: ") + what + ": " + igraph_strerror(code));
}

class IgraphCut final : public PreparedCut {
 public:
  explicit IgraphCut(const Instance& instance) {
    // igraph's default handler aborts the process; we want the error code back instead.
    igraph_set_error_handler(igraph_error_handler_printignore);

    const auto m = static_cast<igraph_integer_t>(instance.edges.size());
    igraph_vector_int_t ends;
    check(igraph_vector_int_init(&ends, 2 * m), "edge list");
    // Edge e fills slots 2e and 2e + 1, so edge 3 sits in slots 6 and 7. igraph numbers edges in
    // this order, which lets weights_ share the index.
    for (igraph_integer_t e = 0; e < m; ++e) {
      VECTOR(ends)[2 * e] = instance.edges[e].first;
      VECTOR(ends)[2 * e + 1] = instance.edges[e].second;
    }
    // The code is checked only after ends is destroyed, so a failed create does not leak the
    // endpoints.
    const igraph_error_t created =
        igraph_create(&graph_, &ends, instance.nodeCount, IGRAPH_UNDIRECTED);
    igraph_vector_int_destroy(&ends);
    check(created, "create");

    // The destructor does not run when a constructor throws, so graph_ must be released by hand
    // before check() throws.
    if (igraph_error_t code = igraph_vector_init(&weights_, m); code != IGRAPH_SUCCESS) {
      igraph_destroy(&graph_);
      check(code, "weights");
    }
    for (igraph_integer_t e = 0; e < m; ++e) VECTOR(weights_)[e] = instance.weights[e];
  }

  ~IgraphCut() override {
    igraph_vector_destroy(&weights_);
    igraph_destroy(&graph_);
  }

  IgraphCut(const IgraphCut&) = delete;
  IgraphCut& operator=(const IgraphCut&) = delete;

  double solve() override {
    igraph_real_t value = 0;
    check(igraph_mincut_value(&graph_, &value, &weights_), "mincut_value");
    return value;
  }

 private:
  igraph_t graph_;
  igraph_vector_t weights_;
};

}  // namespace

std::unique_ptr<PreparedCut> prepareIgraphMincut(const Instance& instance) {
  return std::make_unique<IgraphCut>(instance);
}

double igraphMincut(const Instance& instance) {
  return prepareIgraphMincut(instance)->solve();
}

}  // namespace kestrin::bench
