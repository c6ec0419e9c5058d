/*
 * Reads a graph in one pass: the first line that is neither empty nor a comment gives the sizes,
 * and each later one is an edge. Failed checks are recorded by EXPECT, which does not stop the
 * reading, so a DataFile is returned even then.
 */
#include "DataFiles.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace mincut {

DataFile readDataFile(const std::string& path) {
  DataFile file;
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << "cannot open " << path;
  std::string line;
  unsigned edgeCount = 0;
  bool sized = false;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::istringstream fields(line);
    if (line[0] == '#') {
      std::string hash, key;
      fields >> hash >> key;
      // Needs a space after the hash: "# expect_weight 6" splits into "#", the key and 6.
      if (key == "expect_weight") fields >> file.expectWeight;
      continue;
    }
    if (!sized) {
      EXPECT_TRUE(fields >> file.graph.nodeCount >> edgeCount) << path << ": " << line;
      sized = true;
      continue;
    }
    WeightedEdge e{};
    EXPECT_TRUE(fields >> e.u >> e.v >> e.w) << path << ": " << line;
    EXPECT_LT(e.u, file.graph.nodeCount) << line;
    EXPECT_LT(e.v, file.graph.nodeCount) << line;
    file.graph.edges.push_back(e);
  }
  // The announced count never ends the loop, so both missing and surplus edge lines show here.
  EXPECT_EQ(file.graph.edges.size(), edgeCount) << path;
  return file;
}

std::string dataPath(const std::string& file) {
  return std::string(KESTRIN_MINCUT_DATA_DIR) + "/" + file;
}

}  // namespace mincut
