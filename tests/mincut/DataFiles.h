#ifndef KESTRIN_TESTS_MINCUT_DATA_FILES_H
#define KESTRIN_TESTS_MINCUT_DATA_FILES_H

// Graphs of data/ (and of the shared test data, in the same format) whose lightest cut is known
// from elsewhere.

#include <string>

#include "CutOracle.h"

namespace mincut {

struct DataFile {
  CutGraph graph;
  double expectWeight = -1;  // the file's "# expect_weight" line
};

// "# ..." comment lines, then "n m", then m lines "u v w" with 0-based ids. A malformed file
// fails the calling test.
DataFile readDataFile(const std::string& path);

// The path of a file of data/.
std::string dataPath(const std::string& file);

}  // namespace mincut

#endif
