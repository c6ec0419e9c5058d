#include "Commands.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>

#include <kestrin/PluginLister.h>
#include <kestrin/host/AllMinimumCuts.h>
#include <kestrin/host/CutCheck.h>
#include <kestrin/host/HtmlText.h>
#include <kestrin/host/MinimumCutRun.h>
#include <kestrin/host/PluginCatalog.h>
#include <kestrin/host/SelectionRun.h>
#include <kestrin/io/AtomicFile.h>
#include <kestrin/io/Errors.h>
#include <kestrin/io/GraphMLWriter.h>
#include <kestrin/io/GraphReader.h>
#include <kestrin/io/WeightChoice.h>
#include <kestrin/io/WeightValidation.h>

#include "Diagnostics.h"
#include "ExitCode.h"
#include "OutputFiles.h"
#include "Progress.h"
#include "output/AllCutsReport.h"
#include "output/CutReport.h"
#include "output/Drawing.h"

namespace kestrin {
namespace {

namespace fs = std::filesystem;

// A plugin file that fails to load is a warning, not an error, so one broken file does not stop a
// command that needs another plugin. If it was the one needed, the later lookup by name fails.
void loadAllPlugins(const CommonOptions& common) {
  // getenv() gives null when the variable is unset, and that null is passed on as it is.
  const ksn::PluginLoadReport report =
      loadPlugins(common.pluginFolders, std::getenv("KESTRIN_PLUGIN_PATH"));
  for (const ksn::PluginProblem& problem : report.problems) {
    // dlerror() starts with the file name, which the message already begins with.
    std::string reason = problem.reason;
    // rfind() from position 0 can match only at the start, and the 2 covers the colon and the
    // space. With file "a.so", the reason "a.so: cannot open" loses 6 characters and becomes
    // "cannot open".
    if (reason.rfind(problem.file + ": ", 0) == 0) reason.erase(0, problem.file.size() + 2);
    diagnose(problem.file + ": warning: " + reason);
  }
}

// Where the plugins were looked for, for messages that say none was found.
std::string foldersSearched(const CommonOptions& common) {
  // Takes the same two sources as loadAllPlugins(), so that the message names the folders the
  // loading went by. Change both together.
  const std::vector<std::string> folders =
      pluginFolders(common.pluginFolders, std::getenv("KESTRIN_PLUGIN_PATH"));
  if (folders.empty())
    return "there is no plugin folder beside kestrin, and neither --plugins nor "
           "KESTRIN_PLUGIN_PATH names one";
  std::string list = "looked in";
  // The first folder follows a space and the others a comma: "looked in /a, /b".
  for (std::size_t i = 0; i < folders.size(); ++i) list += (i == 0 ? " " : ", ") + folders[i];
  return list;
}

std::string lowerCase(std::string text) {
  // The cast to unsigned char is needed: where char is signed, a byte above 127 would be negative,
  // and tolower() is undefined for negative values other than EOF.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The number of one-character edits between a and b (Levenshtein), case-blind.
std::size_t editDistance(const std::string& a, const std::string& b) {
  // Keeps one row of the usual table instead of all of it. After pass i, row[j] is the distance
  // between the first i characters of x and the first j of y. For "cut" and "cat" the row goes
  // from 0 1 2 3 through 1 0 1 2 and 2 1 1 2 to 3 2 2 1, and the last entry, 1, is the answer.
  const std::string x = lowerCase(a);
  const std::string y = lowerCase(b);
  std::vector<std::size_t> row(y.size() + 1);
  for (std::size_t j = 0; j <= y.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= x.size(); ++i) {
    // Holds the previous pass's value one column to the left, which row[j - 1] has lost by the
    // time it is needed.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= y.size(); ++j) {
      const std::size_t above = row[j];
      // The cheapest of dropping a character of x, adding one of y, or going on from the diagonal,
      // which is free when the characters match and costs 1 when they differ.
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
  // Points into names, which outlives its use below. As names is not empty here, the loop is sure
  // to set it; of several equally close names the first one stays.
  const std::string* closest = nullptr;
  std::size_t best = 0;
  for (const std::string& candidate : names) {
    const std::size_t distance = editDistance(name, candidate);
    if (closest == nullptr || distance < best) closest = &candidate, best = distance;
  }
  // A longer name may be further off: 5 characters allow 2 edits, 16 allow 4. A name wrong only in
  // case has distance 0 and always gets the suggestion.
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

// The data stays changeable after reading: minimumCut() fills in missing weights, and the output
// step may remove attributes.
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
      options.maxExpansion = input.maxExpansion;
      loaded.data = io::readGraphFile(input.file, format, options);
    } catch (const io::ExpansionError& failure) {
      throw CommandError(EXIT_DATA, std::string(failure.what()) +
                                        "; --max-expansion RATIO raises the bound, 0 lifts it");
    } catch (const io::IoError& failure) {
      throw CommandError(opensFailure(failure.errorNumber()) ? EXIT_NO_INPUT : EXIT_IO_ERROR,
                         failure.what());
    }
  }
  loaded.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return loaded;
}

// The file's numeric edge attributes as a plugin may ask for them: the chosen weights as they
// are, any other attribute copied out (into copies) only when a parameter names it.
SelectionInput selectionInputOf(const io::GraphData& data, const io::WeightChoice& weights,
                                std::deque<std::vector<double>>& copies) {
  SelectionInput input;
  input.nodeCount = static_cast<std::uint32_t>(data.nodeCount());
  input.edges = &data.edges;
  for (const io::EdgeAttribute& attribute : data.edgeAttributes) {
    if (attribute.name == weights.attribute) {
      const std::vector<double>& values = *weights.weights();
      input.attributes.push_back(EdgeAttributeView{
          attribute.name, [&values]() -> const std::vector<double>& { return values; }});
      continue;
    }
    const io::AttributeValues& values = attribute.values;
    input.attributes.push_back(
        EdgeAttributeView{attribute.name, [&values, &copies]() -> const std::vector<double>& {
                            return copies.emplace_back(values.toVector());
                          }});
  }
  return input;
}

// A host failure in the command line's words: how its users give a parameter, the file whose
// weights are too heavy, that nothing is reported.
CommandError inCommandLineTerms(const HostError& failure, const std::string& fileName) {
  const ExitCode code = exitCodeOf(failure.reason);
  switch (failure.detail) {
    case HostError::Detail::MissingParameter:
      return CommandError(code, std::string(failure.what()) + ": give it with --param " +
                                    failure.parameter + "=VALUE");
    case HostError::Detail::UnsupportedParameter:
      return CommandError(code, std::string(failure.what()) + " from the command line");
    case HostError::Detail::NotACut:
      return CommandError(code, std::string(failure.what()) + "; nothing is reported");
    case HostError::Detail::WeightTooLarge:
      return CommandError(code, fileName + ": " + failure.what());
    case HostError::Detail::None:
      break;
  }
  return CommandError(code, failure.what());
}

void writeAnswer(const CutReport& report, const std::string& kind, std::ostream& out) {
  if (kind == "json")
    writeJson(out, report);
  else if (kind == "edges")
    writeEdgeIndexes(out, report);
  else
    writeText(out, report);
  // Sends the answer out before the output files are written, which may take long or fail.
  out.flush();
}

// Shows the host's warnings, runs the plugin through `run` (the host's run and check of the answer,
// given the progress sink) and reports the answer. weights (chosen and checked once) weigh the
// edges for the check and the report.
int selectAndReport(const CommonOptions& common, const std::string& plugin, LoadedGraph& loaded,
                    const io::WeightChoice& weights, const std::vector<std::string>& warnings,
                    const std::function<CutAnswer(ksn::PluginProgress*)>& run,
                    const OutputOptions& output, OutputFiles& files, std::ostream& out) {
  const io::GraphData& data = loaded.data;
  CutReport report;
  report.plugin = plugin;
  report.graph = &data;
  report.formatName = std::string(io::formatName(data.format));
  report.readingSeconds = loaded.seconds;
  report.weightAttribute = weights.attribute;
  report.weights = weights.weights();
  report.allSides = output.sides == "all";
  for (const std::string& warning : warnings) diagnose(data.fileName + ": warning: " + warning);
  // Known before the plugin runs, so nothing is wasted.
  files.checkRoomForTheAnswer(data, weights.attribute);
  try {
    // Shown while the host graph is built, the plugin runs and its answer is checked, with what
    // the plugin reports.
    Progress shown(Progress::wanted(common.quiet), "running " + plugin);
    CutAnswer answer = run(&shown);
    report.selection = std::move(answer.selection);
    report.cut = std::move(answer.cut);
    report.buildingSeconds = answer.hostSeconds;
    report.checkingSeconds = answer.checkSeconds;
  } catch (const HostError& failure) {
    throw inCommandLineTerms(failure, data.fileName);
  }
  // What the plugin said of its answer (the selection's warning), after the run.
  if (!report.selection.warning.empty())
    diagnose(data.fileName + ": warning: " + report.selection.warning);
  // Whether it is the only minimum cut, when the nodes' own edges tell: in the JSON answer,
  // the text answer's lines being what scripts read.
  if (report.cut.isCut && findsMinimumCuts(plugin))
    report.only = isOnlyMinimumCut(static_cast<std::uint32_t>(data.nodeCount()), data.edges,
                                   report.weights, report.cut);
  // The answer first: an output file that then fails does not take it away.
  writeAnswer(report, output.output, files.standardOutputIsFree() ? out : std::cerr);
  files.makeRoomForTheAnswer(loaded.data);
  // Dropping an attribute there moves the others: weights borrowed from the file are found again.
  if (weights.borrowed != nullptr)
    report.weights = loaded.data.findAttribute(weights.attribute)->values.denseArray();
  return files.write(report, Progress::wanted(common.quiet));
}

// `mincut --all`: every minimum cut by 'All Minimum Cuts'. -o writes the graph with 'selected'
// (the edges that cross a minimum cut), 'minimum_cuts' (how many each crosses) and each node's
// 'cactus_node'; --draw draws the cactus.
int reportAllCuts(const CommonOptions& common, LoadedGraph& loaded, const io::WeightChoice& weights,
                  const MinimumCutInput& cutInput, const CutPluginOptions& choice,
                  const OutputOptions& output, OutputFiles& files, std::ostream& out) {
  io::GraphData& data = loaded.data;
  for (const std::string& warning : cutWarnings(ALL_MINIMUM_CUTS, cutInput.weights))
    diagnose(data.fileName + ": warning: " + warning);
  files.checkRoomForTheAnswer(data, weights.attribute);
  AllCutsAnswer answer;
  try {
    Progress shown(Progress::wanted(common.quiet), std::string("running ") + ALL_MINIMUM_CUTS);
    answer = runAllMinimumCuts(
        cutInput, choice.threads, [](const std::function<void()>& run) { run(); }, &shown);
  } catch (const HostError& failure) {
    throw inCommandLineTerms(failure, data.fileName);
  }
  if (!answer.cactus.exact)
    diagnose(data.fileName + ": warning: the weights span more bits than All Minimum Cuts sums "
             "exactly; cuts within m / 2^125 of the total weight of each other count as equal");
  AllCutsReport report;
  report.graph = &data;
  report.formatName = std::string(io::formatName(data.format));
  report.weightAttribute = weights.attribute;
  report.answer = &answer;
  report.limit = choice.limit;
  report.readingSeconds = loaded.seconds;
  std::ostream& answerStream = files.standardOutputIsFree() ? out : std::cerr;
  if (output.output == "json") {
    writeAllCutsJson(answerStream, report);
  } else if (output.output == "edges") {
    for (std::size_t i = 0; i < answer.selection.selected.size(); ++i)
      if (answer.selection.selected[i]) answerStream << i << '\n';
  } else {
    writeAllCutsText(answerStream, report);
  }
  answerStream.flush();

  files.makeRoomForTheAnswer(data);
  CutReport graphReport;
  graphReport.plugin = ALL_MINIMUM_CUTS;
  graphReport.graph = &data;
  graphReport.selection = answer.selection;
  std::vector<std::string> labels;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> cactusEdges;
  std::vector<bool> bold;
  DrawingInput drawing = cactusDrawing(report, labels, cactusEdges, bold);
  if (!output.graphFile.empty()) {
    // How many minimum cuts each edge crosses, and each node's cactus node, beside 'selected'.
    const auto drop = [&](const std::string& name) {
      data.edgeAttributes.erase(
          std::remove_if(data.edgeAttributes.begin(), data.edgeAttributes.end(),
                         [&](const io::EdgeAttribute& a) { return a.name == name; }),
          data.edgeAttributes.end());
      data.keptAttributes.erase(
          std::remove_if(data.keptAttributes.begin(), data.keptAttributes.end(),
                         [&](const io::KeptAttribute& a) { return a.name == name; }),
          data.keptAttributes.end());
    };
    drop("minimum_cuts");
    drop("cactus_node");
    std::vector<double> through(data.edgeCount(), 0);
    if (answer.cactus.connected && data.nodeCount() >= 2) {
      const std::vector<std::uint64_t> counts = CactusCuts(answer.cactus).cutsThroughEdges(data.edges);
      for (std::size_t i = 0; i < counts.size(); ++i) through[i] = static_cast<double>(counts[i]);
    }
    data.edgeAttributes.push_back(
        io::EdgeAttribute{"minimum_cuts", io::AttributeValues(std::move(through)), io::ValueType::Long});
    io::KeptAttribute node;
    node.name = "cactus_node";
    node.of = io::KeptAttribute::Of::Node;
    node.type = io::ValueType::Long;
    for (std::size_t v = 0; v < data.nodeCount(); ++v)
      node.values.add(v, std::to_string(answer.cactus.nodeOf[v]));
    node.values.finish();
    data.keptAttributes.push_back(std::move(node));
  }
  return files.write(graphReport, Progress::wanted(common.quiet), &drawing);
}

// Checked before anything is read or run, so that a typo costs nothing.
void checkOutputKind(const OutputOptions& output) {
  if (output.output != "text" && output.output != "json" && output.output != "edges")
    throw CommandError(EXIT_USAGE, "unknown output '" + output.output + "' (text, json or edges)");
  if (output.sides != "smaller" && output.sides != "all")
    throw CommandError(EXIT_USAGE, "--sides: '" + output.sides + "' is neither smaller nor all");
}

}  // namespace

int listPlugins(const CommonOptions& common, std::ostream& out) {
  loadAllPlugins(common);
  const std::vector<std::string> names = ksn::PluginLister::availablePlugins();
  if (names.empty()) {
    // Finding no plugins is a valid answer to this command, so it goes to out with exit code 0.
    // Where a certain plugin is needed, noSuchPlugin() makes the same finding an error.
    out << "no plugins found (" << foldersSearched(common) << ")\n";
    return EXIT_OK;
  }
  for (const std::string& name : names) {
    // The name comes from the lister itself. describePlugin() takes its name from the user and
    // therefore tests for null.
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
      // The converted help is split into lines so that each can be indented. Empty lines get no
      // indent, which keeps trailing spaces out of the output.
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
  noteDirection(loaded.data);
  io::WeightRequest request;
  request.attribute = weightAttribute;
  request.borrow = true;  // the file's values outlive the run
  // The metric given, or unit weights: never a weight the file has but the user did not name.
  const io::WeightChoice weights =
      weightAttribute.empty() ? io::WeightChoice{} : io::chooseWeights(loaded.data, request);
  const CutWeights cutWeights{weights.weights(), weights.attribute};
  std::deque<std::vector<double>> copies;
  const SelectionInput selection = selectionInputOf(loaded.data, weights, copies);
  return selectAndReport(
      common, plugin, loaded, weights, cutWarnings(plugin, cutWeights),
      [&](ksn::PluginProgress* progress) {
        return runAndCheckCut(
            plugin, selection, cutWeights, params, findsMinimumCuts(plugin),
            [](const std::function<void()>& run) { run(); }, progress);
      },
      output, files, out);
}

int minimumCut(const CommonOptions& common, const InputOptions& input,
               const std::string& weightAttribute, bool unweighted,
               std::optional<double> defaultWeight, const CutPluginOptions& choice,
               const OutputOptions& output, std::ostream& out) {
  if (defaultWeight && !(std::isfinite(*defaultWeight) && *defaultWeight >= 0))
    throw CommandError(EXIT_USAGE, "--default-weight: the weight must be a number >= 0");
  checkOutputKind(output);
  loadAllPlugins(common);
  // A plugin named but not there gets the command line's own hints.
  if (!choice.plugin.empty() && ksn::PluginLister::pluginInformation(choice.plugin) == nullptr)
    throw noSuchPlugin(common, choice.plugin);
  if (choice.all) {
    if (!choice.plugin.empty() && choice.plugin != ALL_MINIMUM_CUTS)
      throw CommandError(EXIT_USAGE, std::string("--all is answered by '") + ALL_MINIMUM_CUTS +
                                         "', not by '" + choice.plugin + "'");
    if (ksn::PluginLister::pluginInformation(ALL_MINIMUM_CUTS) == nullptr)
      throw CommandError(EXIT_UNAVAILABLE, std::string("--all needs the plugin '") +
                                               ALL_MINIMUM_CUTS + "' (" + foldersSearched(common) +
                                               ")");
  }
  // Refused before the input is read: a plugin without 'threads' would run on one thread
  // whatever was asked.
  MinimumCutPlan plan;
  if (!choice.all) try {
    plan = planMinimumCut(choice.plugin, choice.threads, ThreadsWithoutParameter::Refuse);
  } catch (const HostError& failure) {
    if (failure.reason == HostError::Reason::Unavailable)
      throw CommandError(EXIT_UNAVAILABLE,
                         std::string(failure.what()) + " (" + foldersSearched(common) + ")");
    if (failure.reason == HostError::Reason::BadParameter)
      throw CommandError(EXIT_USAGE, std::string("--threads: ") + failure.what());
    throw;
  }
  OutputFiles files(output);
  LoadedGraph loaded = readInput(common, input);
  noteDirection(loaded.data);
  io::WeightRequest request;
  if (!weightAttribute.empty()) request.attribute = weightAttribute;
  request.unweighted = unweighted;
  request.borrow = true;  // the file's values outlive the run
  request.defaultWeight = defaultWeight;
  request.missingHint =
      " (--default-weight W weighs such edges W, --unweighted weighs every edge 1)";
  const io::WeightChoice weights = io::chooseWeights(loaded.data, request);
  // The lines of the edges serve the reader's and the weights' messages only: 4 bytes an edge
  // given back before the run.
  std::vector<std::uint32_t>().swap(loaded.data.edgeLines);
  // When the weight is left to kestrin, one under another name may have been meant; --weight
  // and --unweighted say which was.
  for (const io::GraphData::WeightLike& like : weights.unused) {
    using Kind = io::GraphData::WeightLike::Kind;
    diagnose(loaded.data.fileName + ": warning: " +
             (like.kind == Kind::Node
                  ? "the node attribute '" + like.name + "' is not used: only edges are weighed"
              : like.kind == Kind::TextEdge
                  ? "the edge attribute '" + like.name + "' holds text and weighs nothing"
                  : "the edge attribute '" + like.name + "' is not used (--weight " + like.name +
                        " weighs the edges by it)"));
  }
  if (!weights.candidates.empty()) {
    std::string names;
    for (const std::string& name : weights.candidates)
      names += (names.empty() ? "'" : ", '") + name + "'";
    diagnose(loaded.data.fileName + ": note: no edge attribute is called 'weight', so every edge " +
             "weighs 1; the numeric edge attributes are " + names + " (--weight " +
             weights.candidates.front() + " weighs the edges by it)");
  }
  const MinimumCutInput cutInput{static_cast<std::uint32_t>(loaded.data.nodeCount()),
                                 &loaded.data.edges,
                                 CutWeights{weights.weights(), weights.attribute}};
  if (choice.all)
    return reportAllCuts(common, loaded, weights, cutInput, choice, output, files, out);
  return selectAndReport(
      common, plan.plugin, loaded, weights, minimumCutWarnings(plan, cutInput),
      [&](ksn::PluginProgress* progress) {
        return runMinimumCut(
            plan, cutInput, [](const std::function<void()>& run) { run(); }, progress);
      },
      output, files, out);
}

}  // namespace kestrin
