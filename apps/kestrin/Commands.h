#ifndef KESTRIN_APP_COMMANDS_H
#define KESTRIN_APP_COMMANDS_H

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <kestrin/io/ReadOptions.h>

namespace kestrin {

// Options that every command shares.
struct CommonOptions {
  std::vector<std::string> pluginFolders;
  bool quiet = false;
};

// How a command reads its graph.
struct InputOptions {
  std::string file;    // "-" for standard input
  std::string format;  // "" to go by the extension
  // Nodes a header announces that no edge names (DIMACS), past which the file is refused.
  std::uint32_t maxIsolatedNodes = io::ReadOptions{}.maxIsolatedNodes;
  // How many times its compressed size a compressed input may grow, past the allowance; 0: no
  // bound.
  std::uint32_t maxExpansion = io::ReadOptions{}.maxExpansion;
};

// What a command answers, and where.
struct OutputOptions {
  std::string output = "text";  // text, json or edges
  std::string graphFile;        // -o: the graph written back with the selection
  std::string drawFile;         // --draw: a picture
  std::string sides = "smaller";  // smaller, or all: which sides the answer lists node by node
};

// Each command writes its answer to out, its diagnostics to stderr, and returns the exit code;
// failures are thrown as CommandError, HostError, OutputError or io::Error, which main() turns
// into the exit code.
int listPlugins(const CommonOptions& common, std::ostream& out);
int describePlugin(const CommonOptions& common, const std::string& name, bool html,
                   std::ostream& out);
int checkGraph(const CommonOptions& common, const InputOptions& input, std::ostream& out);
int runSelection(const CommonOptions& common, const std::string& plugin, const InputOptions& input,
                 const std::vector<std::pair<std::string, std::string>>& params,
                 const std::string& weightAttribute, const OutputOptions& output,
                 std::ostream& out);
// Which plugin finds the minimum cut, and on how many threads.
struct CutPluginOptions {
  std::string plugin;  // "": 'Fast Minimum Cut' when it is there, else 'Minimum Cut'
  std::optional<unsigned int> threads;  // the plugin's parameter 'threads', when given
  // --all: every minimum cut, by 'All Minimum Cuts', with at most `limit` of them listed.
  bool all = false;
  std::size_t limit = 100;
};

// The everyday minimum cut: weightAttribute "" picks "weight" when the file has it; unweighted
// forces unit weights. Whichever plugin answers, an answer that is not a cut is an error.
// defaultWeight, when given, weighs the edges the file gives no weight (all of them when it has
// no weight attribute).
int minimumCut(const CommonOptions& common, const InputOptions& input,
               const std::string& weightAttribute, bool unweighted,
               std::optional<double> defaultWeight, const CutPluginOptions& choice,
               const OutputOptions& output, std::ostream& out);

}  // namespace kestrin

#endif
