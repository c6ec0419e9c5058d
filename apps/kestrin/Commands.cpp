#include "Commands.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>

#include <kestrin/PluginLister.h>
#include <kestrin/host/CutCheck.h>
#include <kestrin/host/HtmlText.h>
#include <kestrin/host/PluginCatalog.h>
#include <kestrin/host/SelectionRun.h>
#include <kestrin/io/AtomicFile.h>
#include <kestrin/io/Errors.h>
#include <kestrin/io/GraphMLWriter.h>
#include <kestrin/io/GraphReader.h>
#include <kestrin/io/WeightValidation.h>

#include "Diagnostics.h"
#include "ExitCode.h"
#include "OutputFiles.h"
#include "Progress.h"
#include "output/CutReport.h"
#include "output/Drawing.h"

namespace kestrin {
namespace {

namespace fs = std::filesystem;

const char* const MINIMUM_CUT = "Minimum Cut";
// The same cut weight as Minimum Cut in a fraction of its time: mincut's choice when it is there.
const char* const FAST_MINIMUM_CUT = "Fast Minimum Cut";

// Whether an answer of plugin that is not a cut is a fault of the plugin (exit 70) rather than an
// answer to show: so for the plugins that exist to find one.
bool findsCuts(const std::string& plugin) {
  return plugin == MINIMUM_CUT || plugin == FAST_MINIMUM_CUT;
}

void loadAllPlugins(const CommonOptions& common) {
  const ksn::PluginLoadReport report =
      loadPlugins(common.pluginFolders, std::getenv("KESTRIN_PLUGIN_PATH"));
  for (const ksn::PluginProblem& problem : report.problems) {
    // dlerror() starts with the file name, which the message already begins with.
    std::string reason = problem.reason;
    if (reason.rfind(problem.file + ": ", 0) == 0) reason.erase(0, problem.file.size() + 2);
    diagnose(problem.file + ": warning: " + reason);
  }
}

// Where the plugins were looked for, for messages that say none was found.
std::string foldersSearched(const CommonOptions& common) {
  const std::vector<std::string> folders =
      pluginFolders(common.pluginFolders, std::getenv("KESTRIN_PLUGIN_PATH"));
  if (folders.empty())
    return "there is no plugin folder beside kestrin, and neither --plugins nor "
           "KESTRIN_PLUGIN_PATH names one";
  std::string list = "looked in";
  for (std::size_t i = 0; i < folders.size(); ++i) list += (i == 0 ? " " : ", ") + folders[i];
  return list;
}

std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The number of one-character edits between a and b (Levenshtein), case-blind.
std::size_t editDistance(const std::string& a, const std::string& b) {
  const std::string x = lowerCase(a);
  const std::string y = lowerCase(b);
  std::vector<std::size_t> row(y.size() + 1);
  for (std::size_t j = 0; j <= y.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= x.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= y.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[y.size()];
}

// "no plugin named NAME", with the closest name found (the same but for case, or a few letters
// off), or what was found, or where nothing was.
CommandError noSuchPlugin(const CommonOptions& common, const std::string& name) {
  const std::vector<std::string> names = ksn::PluginLister::availablePlugins();
  std::string message = "no plugin named '" + name + "'";
  if (names.empty())
    return CommandError(EXIT_UNAVAILABLE,
                        message + ": no plugins found (" + foldersSearched(common) + ")");
  const std::string* closest = nullptr;
  std::size_t best = 0;
  for (const std::string& candidate : names) {
    const std::size_t distance = editDistance(name, candidate);
    if (closest == nullptr || distance < best) closest = &candidate, best = distance;
  }
  if (best <= std::max<std::size_t>(2, name.size() / 4))
    return CommandError(EXIT_UNAVAILABLE, message + " (did you mean '" + *closest + "'?)");
  std::string found;
  for (const std::string& candidate : names)
    found += (found.empty() ? "'" : ", '") + candidate + "'";
  return CommandError(EXIT_UNAVAILABLE, message + " (found: " + found + ")");
}

// A file that declares its edges directed gets a word: a cut takes every edge as undirected.
void noteDirection(const io::GraphData& data) {
  for (const std::string& note : data.notes) diagnose(data.fileName + ": note: " + note);
  if (data.directed)
    diagnose(data.fileName +
             ": note: the file's edges are directed; the cut takes them as undirected");
}

struct LoadedGraph {
  io::GraphData data;
  double seconds = 0;
};

LoadedGraph readInput(const CommonOptions& common, const InputOptions& input) {
  std::optional<io::GraphFormat> format;
  if (!input.format.empty()) {
    format = io::formatFromName(input.format);
    if (!format)
      throw CommandError(EXIT_USAGE,
                         "unknown format '" + input.format + "' (known: " +
                             std::string(io::knownFormatNames()) + ")");
  }
  const auto start = std::chrono::steady_clock::now();
  LoadedGraph loaded;
  {
    // Bytes as the system counts them for this process: the reader owns its file, and for a
    // compressed one this is the share of the file itself.
    std::error_code unknown;
    const std::uint64_t size = input.file == "-" ? 0 : fs::file_size(input.file, unknown);
    const std::uint64_t before = Progress::bytesReadByThisProcess();
    Progress progress(Progress::wanted(common.quiet), "reading " + input.file, [=]() {
      return Progress::Amount{Progress::bytesReadByThisProcess() - before, unknown ? 0 : size};
    });
    try {
      io::ReadOptions options;
      options.maxIsolatedNodes = input.maxIsolatedNodes;
      loaded.data = io::readGraphFile(input.file, format, options);
    } catch (const io::IoError& failure) {
      throw CommandError(opensFailure(failure.errorNumber()) ? EXIT_NO_INPUT : EXIT_IO_ERROR,
                         failure.what());
    }
  }
  loaded.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return loaded;
}

SelectionInput selectionInputOf(const io::GraphData& data) {
  SelectionInput input;
  input.nodeCount = static_cast<std::uint32_t>(data.nodeCount());
  input.edges = &data.edges;
  for (const io::EdgeAttribute& attribute : data.edgeAttributes) {
    const io::AttributeValues& values = attribute.values;
    input.attributes.push_back(
        EdgeAttributeView{attribute.name, [&values](std::size_t edge) { return values[edge]; }});
  }
  return input;
}

std::string attributeNames(const io::GraphData& data) {
  if (data.edgeAttributes.empty()) return "the file has no numeric edge attribute";
  std::string names = "the file has:";
  for (const io::EdgeAttribute& attribute : data.edgeAttributes) names += " " + attribute.name;
  return names;
}

bool holdsText(const io::GraphData& data, const std::string& name) {
  return std::find(data.textAttributes.begin(), data.textAttributes.end(), name) !=
         data.textAttributes.end();
}

const io::EdgeAttribute& requireAttribute(const io::GraphData& data, const std::string& name) {
  const io::EdgeAttribute* attribute = data.findAttribute(name);
  if (attribute == nullptr && holdsText(data, name))
    throw CommandError(
        EXIT_DATA, data.fileName + ": the edge attribute '" + name + "' holds text, not numbers");
  if (attribute == nullptr)
    throw CommandError(EXIT_USAGE,
                       "no edge attribute named '" + name + "' (" + attributeNames(data) + ")");
  return *attribute;
}

void writeAnswer(const CutReport& report, const std::string& kind, std::ostream& out) {
  if (kind == "json")
    writeJson(out, report);
  else if (kind == "edges")
    writeEdgeIndexes(out, report);
  else
    writeText(out, report);
  out.flush();
}

// Runs a selection plugin and checks and reports its answer. weightAttribute names the
// attribute that weighs the edges for the report ("" for unit weights).
int selectAndReport(const CommonOptions& common, const std::string& plugin, LoadedGraph& loaded,
                    const std::vector<std::pair<std::string, std::string>>& params,
                    const std::string& weightAttribute, bool cutRequired,
                    const OutputOptions& output, OutputFiles& files, std::ostream& out) {
  const io::GraphData& data = loaded.data;
  CutReport report;
  report.plugin = plugin;
  report.graph = &data;
  report.formatName = std::string(io::formatName(data.format));
  report.readingSeconds = loaded.seconds;
  noteDirection(data);
  report.weightAttribute = weightAttribute;
  std::vector<double> weights;  // read once per edge by the cut check and the answer
  if (!weightAttribute.empty()) {
    const io::EdgeAttribute& attribute = requireAttribute(data, weightAttribute);
    // A minimum cut is only defined for non-negative weights.
    io::validateWeights(data, attribute.name);
    weights = attribute.values.toVector();
    report.weights = &weights;
    if (sumsMayLoseEdges(weights))
      diagnose(data.fileName + ": warning: the weights of '" + attribute.name +
               "' add up to 2^53 times their smallest non-zero value or more, where sums of "
               "doubles drop whole edges: the cut found may not be the lightest, although the "
               "weight shown is its exact one");
  }
  // Known before the plugin runs, so nothing is wasted.
  files.checkRoomForTheAnswer(data, weightAttribute);
  {
    // Shown while the host graph is built and the plugin runs, with what the plugin reports.
    Progress shown(Progress::wanted(common.quiet), "running " + plugin);
    report.selection = runSelectionPlugin(
        plugin, selectionInputOf(data), params, [](const std::function<void()>& run) { run(); },
        &shown);
  }
  report.cut = checkCut(static_cast<std::uint32_t>(data.nodeCount()), data.edges,
                        report.selection.selected, report.weights);
  if (cutRequired && !report.cut.isCut) {
    throw CommandError(EXIT_SOFTWARE, "the answer of '" + plugin + "' is not a cut (" +
                                          report.cut.problem + "); nothing is reported");
  }
  if (!std::isfinite(report.cut.weight))
    throw CommandError(EXIT_DATA, data.fileName +
                                      ": the selected edges weigh more than the largest "
                                      "number a double holds (about 1.8e308), so no "
                                      "weight can be reported; scale the weights down");
  // The answer first: an output file that then fails does not take it away.
  writeAnswer(report, output.output, files.standardOutputIsFree() ? out : std::cerr);
  files.makeRoomForTheAnswer(loaded.data);
  return files.write(report, Progress::wanted(common.quiet));
}

// Checked before anything is read or run, so that a typo costs nothing.
void checkOutputKind(const OutputOptions& output) {
  if (output.output != "text" && output.output != "json" && output.output != "edges")
    throw CommandError(EXIT_USAGE, "unknown output '" + output.output + "' (text, json or edges)");
}

}  // namespace

int listPlugins(const CommonOptions& common, std::ostream& out) {
  loadAllPlugins(common);
  const std::vector<std::string> names = ksn::PluginLister::availablePlugins();
  if (names.empty()) {
    out << "no plugins found (" << foldersSearched(common) << ")\n";
    return EXIT_OK;
  }
  for (const std::string& name : names) {
    const ksn::PluginInfo& info = *ksn::PluginLister::pluginInformation(name);
    out << info.name << '\n'
        << "  group     " << info.group << '\n'
        << "  category  " << info.category << '\n'
        << "  release   " << info.release << " (for kestrin " << info.kestrinRelease << ")\n"
        << "  info      " << info.info << '\n'
        << "  file      " << (info.library.empty() ? std::string("built in") : info.library)
        << '\n';
  }
  return EXIT_OK;
}

int describePlugin(const CommonOptions& common, const std::string& name, bool html,
                   std::ostream& out) {
  loadAllPlugins(common);
  const ksn::PluginInfo* info = ksn::PluginLister::pluginInformation(name);
  if (info == nullptr) throw noSuchPlugin(common, name);
  out << info->name << '\n'
      << "  group     " << info->group << '\n'
      << "  category  " << info->category << '\n'
      << "  author    " << info->author << '\n'
      << "  date      " << info->date << '\n'
      << "  release   " << info->release << " (for kestrin " << info->kestrinRelease << ")\n"
      << "  info      " << info->info << '\n'
      << "  icon      " << info->icon << '\n'
      << "  file      " << (info->library.empty() ? std::string("built in") : info->library)
      << '\n';
  const auto& parameters = info->parameters.getParameters();
  if (parameters.empty()) {
    out << "\nno parameters\n";
    return EXIT_OK;
  }
  for (const ksn::ParameterDescription& parameter : parameters) {
    out << "\nparameter " << parameter.name << '\n'
        << "  type      " << ksn::readableTypeName(parameter.type) << '\n'
        << "  default   " << (parameter.defaultValue.empty() ? "(none)" : parameter.defaultValue)
        << '\n'
        << "  mandatory " << (parameter.mandatory ? "yes" : "no") << '\n'
        << "  direction " << ksn::directionName(parameter.direction) << '\n';
    if (html) {
      out << "  help (html)\n" << parameter.help << '\n';
    } else {
      out << "  help\n";
      std::istringstream lines(htmlToText(parameter.help));
      std::string line;
      while (std::getline(lines, line)) out << (line.empty() ? "" : "    ") << line << '\n';
    }
  }
  return EXIT_OK;
}

int checkGraph(const CommonOptions& common, const InputOptions& input, std::ostream& out) {
  const LoadedGraph loaded = readInput(common, input);
  const io::GraphData& data = loaded.data;
  std::size_t selfLoops = 0;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
  pairs.reserve(data.edges.size());
  for (const auto& [u, v] : data.edges) {
    if (u == v) ++selfLoops;
    pairs.emplace_back(std::min(u, v), std::max(u, v));
  }
  std::sort(pairs.begin(), pairs.end());
  std::size_t parallel = 0;
  for (std::size_t i = 1; i < pairs.size(); ++i) parallel += pairs[i] == pairs[i - 1];
  const std::vector<bool> none(data.edges.size(), false);
  const CutSummary whole =
      checkCut(static_cast<std::uint32_t>(data.nodeCount()), data.edges, none, nullptr);

  out << "file        " << data.fileName << '\n'
      << "format      " << io::formatName(data.format) << '\n'
      << (data.directed ? "directed    yes (each edge is taken as undirected)\n" : "");
  for (const std::string& note : data.notes) out << "note        " << note << '\n';
  out << "nodes       " << data.nodeCount() << '\n'
      << "edges       " << data.edgeCount() << '\n'
      << "self-loops  " << selfLoops << '\n'
      << "parallel    " << parallel << " (edges that repeat an earlier pair of ends)\n"
      << "components  " << whole.components << '\n';
  if (data.edgeAttributes.empty()) out << "attributes  none\n";
  std::string firstProblem;
  for (const io::EdgeAttribute& attribute : data.edgeAttributes) {
    const auto [low, high] = attribute.values.range();
    out << "attribute   " << attribute.name;
    if (low <= high)
      out << " from " << low << " to " << high << '\n';
    else
      out << " (no values)\n";
    if (firstProblem.empty()) {
      try {
        io::validateWeights(data, attribute);
      } catch (const io::ParseError& problem) {
        firstProblem = problem.what();
      }
    }
  }
  if (!firstProblem.empty()) {
    out << "problem     " << firstProblem << '\n';
    return EXIT_DATA;
  }
  return EXIT_OK;
}

int runSelection(const CommonOptions& common, const std::string& plugin, const InputOptions& input,
                 const std::vector<std::pair<std::string, std::string>>& params,
                 const std::string& weightAttribute, const OutputOptions& output,
                 std::ostream& out) {
  checkOutputKind(output);
  loadAllPlugins(common);
  if (!ksn::PluginLister::pluginExists(plugin)) throw noSuchPlugin(common, plugin);
  OutputFiles files(output);
  LoadedGraph loaded = readInput(common, input);
  return selectAndReport(common, plugin, loaded, params, weightAttribute, findsCuts(plugin), output,
                         files, out);
}

int minimumCut(const CommonOptions& common, const InputOptions& input,
               const std::string& weightAttribute, bool unweighted,
               std::optional<double> defaultWeight, const CutPluginOptions& choice,
               const OutputOptions& output, std::ostream& out) {
  if (defaultWeight && !(std::isfinite(*defaultWeight) && *defaultWeight >= 0))
    throw CommandError(EXIT_USAGE, "--default-weight: the weight must be a number >= 0");
  checkOutputKind(output);
  loadAllPlugins(common);
  std::string plugin = choice.plugin;
  if (plugin.empty()) {
    plugin = defaultMinimumCutPlugin();
    if (!ksn::PluginLister::pluginExists(plugin))
      throw CommandError(EXIT_UNAVAILABLE,
                         "neither 'Fast Minimum Cut' nor 'Minimum Cut' was found (" +
                             foldersSearched(common) + ")");
  }
  const ksn::PluginInfo* info = ksn::PluginLister::pluginInformation(plugin);
  if (info == nullptr) throw noSuchPlugin(common, plugin);
  // Refused before the input is read: a plugin without the parameter would run on one thread
  // whatever was asked.
  if (choice.threads && info->parameters.find("threads") == nullptr)
    throw CommandError(EXIT_USAGE, "--threads: '" + plugin +
                                       "' has no parameter 'threads' (it runs on one thread)");
  OutputFiles files(output);
  LoadedGraph loaded = readInput(common, input);
  std::string attribute = weightAttribute;
  // 'weight' in any case; one of text is refused below rather than quietly taken as unit weights.
  if (!unweighted && attribute.empty()) attribute = loaded.data.defaultWeightName();
  if (unweighted) attribute.clear();
  if (defaultWeight) {
    // A file without a weight: every edge weighs the default. An attribute named by --weight
    // that is not there stays an error.
    if (attribute.empty()) attribute = "weight";
    if (weightAttribute.empty() || loaded.data.findAttribute(attribute) != nullptr)
      io::fillMissingWeights(loaded.data, attribute, *defaultWeight);
  } else if (!attribute.empty()) {
    io::validateWeights(loaded.data, attribute,
                        " (--default-weight W weighs such edges W, --unweighted weighs every "
                        "edge 1)");
  }
  // When the weight is left to kestrin, one under another name may have been meant; --weight
  // and --unweighted say which was.
  const bool chosenByUser = unweighted || !weightAttribute.empty();
  for (const io::GraphData::WeightLike& like : chosenByUser
                                                   ? std::vector<io::GraphData::WeightLike>{}
                                                   : loaded.data.unusedWeightLike(attribute)) {
    using Kind = io::GraphData::WeightLike::Kind;
    diagnose(loaded.data.fileName + ": warning: " +
             (like.kind == Kind::Node
                  ? "the node attribute '" + like.name + "' is not used: only edges are weighed"
              : like.kind == Kind::TextEdge
                  ? "the edge attribute '" + like.name + "' holds text and weighs nothing"
                  : "the edge attribute '" + like.name + "' is not used (--weight " + like.name +
                        " weighs the edges by it)"));
  }
  std::vector<std::pair<std::string, std::string>> params;
  if (!attribute.empty()) params.emplace_back("metric", attribute);
  if (choice.threads) params.emplace_back("threads", std::to_string(*choice.threads));
  return selectAndReport(common, plugin, loaded, params, attribute, true, output, files, out);
}

}  // namespace kestrin
