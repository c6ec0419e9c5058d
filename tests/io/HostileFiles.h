#ifndef KESTRIN_TESTS_IO_HOSTILE_FILES_H
#define KESTRIN_TESTS_IO_HOSTILE_FILES_H

// Small files that once made a reader take minutes or gigabytes, and ordinary files of the same
// size to compare them with. Used by the memory-bound tests and the hostile-input benchmarks.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace kestrin::io::hostile {

// `keys` numeric edge keys, then two nodes and as many edges as fill `bytes` in all. Each key
// once cost a scan of all earlier keys, and each edge a value of every key.
inline std::string graphmlManyKeys(std::size_t keys, std::size_t bytes) {
  std::string text = "<graphml>\n";
  for (std::size_t i = 0; i < keys; ++i) {
    const std::string n = std::to_string(i);
    text += "<key id=\"k" + n + "\" for=\"edge\" attr.name=\"a" + n + "\" attr.type=\"double\"/>\n";
  }
  text += "<graph edgedefault=\"undirected\"><node id=\"a\"/><node id=\"b\"/>\n";
  while (text.size() < bytes) text += "<edge source=\"a\" target=\"b\"/>\n";
  return text + "</graph></graphml>\n";
}

// A GraphML file of about `bytes` with one weight key and a path of weighted edges.
inline std::string graphmlOrdinary(std::size_t bytes) {
  std::string text =
      "<graphml>\n<key id=\"w\" for=\"edge\" attr.name=\"weight\" attr.type=\"double\"/>\n"
      "<graph edgedefault=\"undirected\">\n<node id=\"n0\"/>\n";
  for (std::size_t i = 1; text.size() < bytes; ++i) {
    const std::string n = std::to_string(i);
    text += "<node id=\"n" + n + "\"/><edge source=\"n" + std::to_string(i - 1) + "\" target=\"n" +
            n + "\"><data key=\"w\">" + std::to_string(i % 100) + "</data></edge>\n";
  }
  return text + "</graph></graphml>\n";
}

// Edges of about `bytes` in all, each with a key of its own. Each new key once cost a value on
// every edge read before it and a scan of all earlier keys.
inline std::string gmlKeyPerEdge(std::size_t bytes) {
  std::string text = "graph [\nnode [ id 1 ]\nnode [ id 2 ]\n";
  for (std::size_t i = 0; text.size() < bytes; ++i)
    text += "edge [ source 1 target 2 k" + std::to_string(i) + " 1 ]\n";
  return text + "]\n";
}

// The nodes of a path, with ids first * step, (first + 1) * step, ... and weighted edges, of
// about `bytes` in all. With step 1 these are ordinary ids.
inline std::string gmlPath(std::size_t bytes, std::uint64_t step) {
  std::string nodes = "graph [\n";
  std::string edges;
  for (std::uint64_t i = 1; nodes.size() + edges.size() < bytes; ++i) {
    const std::string id = std::to_string(i * step);
    nodes += "node [ id " + id + " ]\n";
    if (i > 1)
      edges += "edge [ source " + std::to_string((i - 1) * step) + " target " + id + " weight " +
               std::to_string(i % 100) + " ]\n";
  }
  return nodes + edges + "]\n";
}

// A step that makes all of `count` ids fall into one bucket of a hash table whose hash of an
// integer is the integer itself (std::hash of the standard library), as it has once it holds
// them all.
inline std::uint64_t identityHashCollidingStep(std::size_t count) {
  std::unordered_map<std::uint64_t, std::uint32_t> table;
  for (std::size_t i = 0; i < count; ++i) table.emplace(i, 0);
  return table.bucket_count();
}

// 18 bytes announcing 2^27 isolated nodes.
inline std::string dimacsHugeNodeCount() {
  return "p cut 134217728 0\n";
}

}  // namespace kestrin::io::hostile

#endif
