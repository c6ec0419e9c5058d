// Writes the hostile target's corpus entries that no template can write, into the folder given:
// labels crafted against the label hash before it was keyed, which only a search finds. 60,000
// of them took the edge list reader of that time over 10 s in the fuzz build (the target's
// -timeout); read now, they cost what ordinary labels cost.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "HostileFiles.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 64;
  }
  namespace hostile = kestrin::io::hostile;
  const std::filesystem::path folder(argv[1]);
  std::filesystem::create_directories(folder);
  std::ofstream out(folder / "edgelist-colliding-labels", std::ios::binary);
  out << "edgelist\n"
      << hostile::edgeListPathOf(hostile::collidingIds(60000, hostile::EDGE_LIST_EXCLUDED));
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s: cannot write into %s\n", argv[0], argv[1]);
    return 73;
  }
  return 0;
}
