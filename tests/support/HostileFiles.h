#ifndef KESTRIN_TESTS_SUPPORT_HOSTILE_FILES_H
#define KESTRIN_TESTS_SUPPORT_HOSTILE_FILES_H

// Small files that once made a reader take minutes or gigabytes, and ordinary files of the same
// size to compare them with. Used by the memory-bound tests and the hostile-input benchmarks.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

// The same with a text value: each key is kept, values and all, for writing the graph back.
inline std::string gmlTextKeyPerEdge(std::size_t bytes) {
  std::string text = "graph [\nnode [ id 1 ]\nnode [ id 2 ]\n";
  for (std::size_t i = 0; text.size() < bytes; ++i)
    text += "edge [ source 1 target 2 k" + std::to_string(i) + " \"x\" ]\n";
  return text + "]\n";
}

// A CSV of `columns` text columns of one-character values: the most values a byte can give.
inline std::string csvTextColumns(std::size_t bytes, std::size_t columns) {
  std::string text = "source,target";
  for (std::size_t c = 0; c < columns; ++c) text += ",c" + std::to_string(c);
  text += '\n';
  for (std::size_t i = 0; text.size() < bytes; ++i) {
    text += std::to_string(i % 1000) + "," + std::to_string(i % 997);
    for (std::size_t c = 0; c < columns; ++c) text += ",x";
    text += '\n';
  }
  return text;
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

// The same path of `nodes` nodes.
inline std::string gmlPathOfNodes(std::size_t nodes, std::uint64_t step) {
  std::string text = "graph [\n";
  for (std::uint64_t i = 1; i <= nodes; ++i)
    text += "node [ id " + std::to_string(i * step) + " ]\n";
  for (std::uint64_t i = 2; i <= nodes; ++i)
    text += "edge [ source " + std::to_string((i - 1) * step) + " target " +
            std::to_string(i * step) + " weight " + std::to_string(i % 100) + " ]\n";
  return text + "]\n";
}

// A step that makes all of `count` ids fall into one bucket of a hash table whose hash of an
// integer is the integer itself (std::hash of the standard library), as it has once it holds
// them all.
inline std::uint64_t identityHashCollidingStep(std::size_t count) {
  std::unordered_map<std::uint64_t, std::uint32_t> table;
  for (std::size_t i = 0; i < count; ++i) table.emplace(i, 0);
  return table.bucket_count();
}

// A GML string of `count` '&' characters. Each once cost a search of the rest of the line for
// the ';' that would end an entity.
inline std::string gmlAmpersands(std::size_t count, char fill = '&') {
  return "graph [ node [ id 1 label \"" + std::string(count, fill) +
         "\" ] edge [ source 1 target 1 ] ]\n";
}

// The label hash the interner used before it was keyed: a fixed, invertible mix of the label's
// first 8 bytes and its length. Labels crafted against it all fell into one run of the table.
namespace unkeyed {

inline std::uint64_t mix(std::uint64_t x) noexcept {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ull;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebull;
  x ^= x >> 31;
  return x;
}

// x ^= x >> shift undone.
inline std::uint64_t unshift(std::uint64_t y, unsigned shift) noexcept {
  std::uint64_t x = y;
  for (unsigned done = shift; done < 64; done += shift) x = y ^ (x >> shift);
  return x;
}

inline std::uint64_t unmix(std::uint64_t x) noexcept {
  x = unshift(x, 31);
  x *= 0x319642b2d24d8ec3ull;  // the inverse of 0x94d049bb133111eb modulo 2^64
  x = unshift(x, 27);
  x *= 0x96de1b173f119089ull;  // the inverse of 0xbf58476d1ce4e5b9
  return unshift(x, 30);
}

constexpr std::uint64_t LENGTH_FACTOR = 0x9E3779B97F4A7C15ull;

}  // namespace unkeyed

// `count` distinct 8-byte ids, printable and safe inside an XML attribute (and without the
// characters of `excluded`), whose unkeyed hash is 0 in its low 24 bits: all of them land in one
// run of any table of up to 2^24 slots.
inline std::vector<std::string> collidingIds(std::size_t count,
                                             std::string_view excluded = "\"&<'") {
  std::vector<std::string> ids;
  std::uint64_t high = 0x9E3779B97F4A7C15ull;
  while (ids.size() < count) {
    high = high * 6364136223846793005ull + 1442695040888963407ull;
    const std::uint64_t prefix = unkeyed::unmix(high << 24) ^ (8 * unkeyed::LENGTH_FACTOR);
    std::string id(8, ' ');
    bool printable = true;
    for (int i = 0; i < 8 && printable; ++i) {
      const char c = static_cast<char>((prefix >> (8 * i)) & 0xFF);
      printable = c > ' ' && c < 0x7F && excluded.find(c) == std::string_view::npos;
      id[static_cast<std::size_t>(i)] = c;
    }
    if (printable) ids.push_back(std::move(id));
  }
  return ids;
}

// The ids as the nodes of a GraphML path; the ids are written with single quotes around them.
inline std::string graphmlPathOf(const std::vector<std::string>& ids) {
  std::string text = "<graphml><graph edgedefault='undirected'>\n";
  for (const std::string& id : ids) text += "<node id='" + id + "'/>\n";
  for (std::size_t i = 1; i < ids.size(); ++i)
    text += "<edge source='" + ids[i - 1] + "' target='" + ids[i] + "'/>\n";
  return text + "</graph></graphml>\n";
}

// The labels as a path in an edge list, "a b" lines. Labels for it exclude ',' (a separator), '#'
// and '%' (comments at a line's start), and the fuzz templates' '{', '}' and '$' from
// collidingIds: 400,000 of them took 112 s.
inline std::string edgeListPathOf(const std::vector<std::string>& labels) {
  std::string text;
  for (std::size_t i = 1; i < labels.size(); ++i) text += labels[i - 1] + " " + labels[i] + "\n";
  return text;
}

inline constexpr std::string_view EDGE_LIST_EXCLUDED = "\"&<',#%{}$";

// `count` ordinary 8-byte ids.
inline std::vector<std::string> ordinaryIds(std::size_t count) {
  std::vector<std::string> ids;
  for (std::size_t i = 0; i < count; ++i) {
    std::string digits = std::to_string(i);
    ids.push_back("n" + std::string(7 - digits.size(), '0') + digits);
  }
  return ids;
}

// 18 bytes announcing 2^27 isolated nodes.
inline std::string dimacsHugeNodeCount() {
  return "p cut 134217728 0\n";
}

}  // namespace kestrin::io::hostile

#endif
