#ifndef KESTRIN_TESTS_SUPPORT_FUZZ_FUZZ_CHECKS_H
#define KESTRIN_TESTS_SUPPORT_FUZZ_FUZZ_CHECKS_H

// What each fuzz target does with one input, apart from libFuzzer: the fuzz executables (clang,
// sanitizers) and the regression replay in tests/faults (GCC) call the same functions, so a
// crash file found by the fuzzer fails the ordinary test suite until it is fixed.
//
// Every check answers "" when the input behaved, or a description of what went wrong.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrin::fuzz {

// The targets, by the folder names used under fuzz/corpus/ and fuzz/regressions/.
enum class Target {
  EdgeList,
  Metis,
  Dimacs,
  GraphML,
  Gml,
  MinimumCut,
  FastMinimumCut,
  Hostile,
  MatrixMarket,
  Lgl,
  Pajek,
  AdjList,
  Gexf,
  Json,
  Dot,
};

const std::vector<Target>& allTargets();
// "edgelist", "metis", "dimacs", "graphml", "gml", "mincut", "fastmincut", "hostile", "mtx",
// "lgl", "pajek", "adjlist", "gexf", "json", "dot".
const char* targetName(Target target);

// Reads the bytes with the reader of `target` (not a minimum-cut target). For EdgeList the first
// byte picks the dialect (its value mod 3: plain, CSV, TSV) and the rest is the file. Accepted
// outcomes are a GraphData that is well formed and survives a GraphML round trip, or an io::Error.
std::string checkReader(Target target, const std::uint8_t* data, std::size_t size);

// Loads the plugin folder into the registry on the first call, and again once "Minimum Cut" is
// missing (a test of the same program unloaded the libraries). Answers "" once "Minimum Cut" is
// registered.
std::string loadPluginFolderOnce(const std::string& folder);

// Builds a small multigraph from the bytes, runs the Minimum Cut plugin on it through the
// registry and checks the selection against brute force over every partition.
std::string checkMinimumCut(const std::uint8_t* data, std::size_t size);

// Builds a small multigraph from the bytes, its weights from the whole range of doubles
// (subnormals, decimals, sevenths, near 1e308, ties in the last place, now and then an invalid
// one), runs the Fast Minimum Cut plugin on it through the registry (on 1, 2, 3 or 8 threads) and
// checks its selection's exact weight against the lightest partition's, by exact sums.
std::string checkFastMinimumCut(const std::uint8_t* data, std::size_t size);

// Expands a short template into a large file (HostileCheck.cpp says how) and reads it with the
// readers' real limits, so that inputs which cost far more time or memory than their size are
// within the fuzzer's reach. Accepted outcomes are a well-formed GraphData or an io::Error.
std::string checkHostile(const std::uint8_t* data, std::size_t size);

// Any check, by target.
std::string checkInput(Target target, const std::uint8_t* data, std::size_t size);

}  // namespace kestrin::fuzz

#endif
