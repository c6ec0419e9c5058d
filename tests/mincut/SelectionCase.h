#ifndef KESTRIN_TESTS_MINCUT_SELECTION_CASE_H
#define KESTRIN_TESTS_MINCUT_SELECTION_CASE_H

// A small hand-made graph whose exact answer is known: for a table of TEST_P cases.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CutOracle.h"
#include "PluginHarness.h"

namespace mincut {

struct SelectionCase {
  const char* name;
  CutGraph graph;
  Metric metric;
  bool ran;                        // what run() answers
  std::vector<unsigned> selected;  // the edges left true, every other one false
};

inline void PrintTo(const SelectionCase& c, std::ostream* out) {
  *out << c.name;
}

inline std::string caseName(const ::testing::TestParamInfo<SelectionCase>& info) {
  return info.param.name;
}

// Every edge is true before the run, so that an edge the plugin fails to clear shows.
inline void expectSelection(const SelectionCase& c) {
  SCOPED_TRACE(::testing::Message() << c.graph << " with " << metricName(c.metric));
  HostGraph host(c.graph);
  const RunOutcome outcome = runMinimumCut(host, c.metric);
  EXPECT_EQ(outcome.ran, c.ran);
  EXPECT_EQ(selectedIndexes(outcome.selected), c.selected);
}

}  // namespace mincut

#endif
