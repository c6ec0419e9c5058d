// kestrin: the command-line host. It finds plugins, reads graph files and runs selection
// plugins on them, the Minimum Cut first among them.
#include <signal.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include <kestrin/Export.h>

#include <kestrin/host/HostError.h>
#include <kestrin/io/AtomicFile.h>
#include <kestrin/io/Errors.h>

#include "Commands.h"
#include "Diagnostics.h"
#include "ExitCode.h"
#include "output/OutputError.h"

namespace {

const char* const EXIT_CODES =
    "Exit status:\n"
    "  0   success (also for a graph that is not connected: it has no cut)\n"
    "  64  bad arguments\n"
    "  65  the input is malformed, or its weights are not numbers >= 0\n"
    "  66  the input cannot be opened\n"
    "  69  the plugin is not available, or it could not run\n"
    "  70  internal error, e.g. a plugin answer that is not what it claims\n"
    "  73  an output file cannot be created\n"
    "  74  reading or writing failed\n";

const char* const FORMATS =
    "Formats (by extension, or --format): edgelist (.txt .edges .el: 'u v [w]' lines), "
    "csv/tsv (with a header row naming source, target and numeric attributes), "
    "metis (.graph .metis), dimacs (.dimacs .cut: 'p cut N M' and 'a u v w'), graphml (.graphml), "
    "gml (.gml). FILE '-' reads standard input.";

// Cuts at the first '=', so 'a=b=c' gives the key 'a' and the value 'b=c', and 'a=' gives an empty
// value. Text without '=' or with nothing before it throws, so run() calls this inside the try
// block that catches CommandError.
std::pair<std::string, std::string> splitParam(const std::string& text) {
  const auto equals = text.find('=');
  if (equals == std::string::npos || equals == 0)
    throw kestrin::CommandError(kestrin::EXIT_USAGE, "--param takes KEY=VALUE, not '" + text + "'");
  return {text.substr(0, equals), text.substr(equals + 1)};
}

const char* const ANSWERS =
    "Answers (standard output; standard error when -o writes there):\n"
    "  text   weight W / edges K / sides A B / weights HOW / side L1 L2 ... (at most 100 nodes\n"
    "         of the smaller side), then one 'SOURCE TARGET WEIGHT' line per cut edge. Labels\n"
    "         with a blank, a quote, a backslash or a control character are written in double\n"
    "         quotes with \\\" \\\\ \\n \\t \\r \\xHH \\uHHHH escapes.\n"
    "         --sides all lists every node of that side, then 'other side L1 L2 ...'.\n"
    "  json   one document; \"cut\" is null and \"reason\" says why when there is no cut;\n"
    "         \"sides\" lists the smaller side's nodes and null for the other (both with\n"
    "         --sides all), \"side_sizes\" their sizes.\n"
    "  edges  the 0-based positions of the cut's edges in the input, one per line, ascending.\n"
    "-o writes the format its extension names (.graphml, .gml, .gexf, .net, .txt, .csv, .tsv;\n"
    "'-' is standard output, as GraphML) with 'selected' on every edge and each node's 'side'.\n";

const char* const PLUGIN_FOLDERS =
    "Plugins are loaded from the plugin folder beside kestrin, from each --plugins folder and "
    "from the ':'-separated KESTRIN_PLUGIN_PATH; never from the current directory unless it is "
    "named.";

void addInputOptions(CLI::App* command, kestrin::InputOptions& input) {
  command->add_option("FILE", input.file, "the graph file, or - for standard input")
      ->required()
      ->type_name("");
  command
      ->add_option("--format", input.format,
                   "edgelist, csv, tsv, metis, dimacs, graphml, gml, gexf, json, dot, mtx, lgl, pajek, adjlist or "
                   "multiline-adjlist (default: by extension, else by content)")
      ->type_name("NAME");
  command
      ->add_option("--max-isolated-nodes", input.maxIsolatedNodes,
                   "refuse a DIMACS file announcing more nodes than this that no edge names")
      ->type_name("N")
      ->capture_default_str();
  command
      ->add_option("--max-expansion", input.maxExpansion,
                   "refuse a compressed file that decompresses to more than 64 MiB plus RATIO "
                   "times its compressed bytes (0: no bound)")
      ->type_name("RATIO")
      ->capture_default_str();
}

void addOutputOptions(CLI::App* command, kestrin::OutputOptions& output) {
  command
      ->add_option("--output", output.output,
                   "text (default), json, or edges: the 0-based positions of the cut's edges in "
                   "the input file, one per line")
      ->type_name("KIND")
      ->check(CLI::IsMember({"text", "json", "edges"}));
  command
      ->add_option("-o,--graph-output", output.graphFile,
                   "write the graph with the answer into FILE (.graphml, .gml, .gexf, .net, .txt, "
                   ".csv or .tsv; - for standard output)")
      ->type_name("FILE");
  command
      ->add_option("--draw", output.drawFile,
                   "draw the graph and the cut into FILE (.svg, .png or .dot)")
      ->type_name("FILE");
  command
      ->add_option("--sides", output.sides,
                   "smaller (default): the answer lists the nodes of the smaller side only (the "
                   "other is every node it does not list); all: both sides, node by node")
      ->type_name("WHICH")
      ->check(CLI::IsMember({"smaller", "all"}));
}

// The filter accepts every subcommand and so lists the registered ones, used or not. Without a
// filter get_subcommands() returns just those found on the command line, which would be none
// before the parse, when run() asks.
bool hasCommand(const CLI::App& app, const std::string& name) {
  for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; }))
    if (command->get_name() == name) return true;
  return false;
}

// `kestrin help` and `kestrin help COMMAND` are `kestrin --help` and `kestrin COMMAND --help`.
std::vector<char*> withHelpCommand(int argc, char** argv) {
  // Static because the returned vector still points to it after this function ends, and an array
  // because the vector holds plain char*, which a string literal does not convert to.
  static char helpFlag[] = "--help";
  std::vector<char*> arguments(argv, argv + argc);
  if (argc >= 2 && std::string(argv[1]) == "help") {
    // For 'kestrin help mincut' the vector shrinks to {kestrin, mincut} and the flag goes in at 2,
    // after the command; plain 'kestrin help' leaves {kestrin} and the flag goes in at 1. Further
    // words stay behind the flag.
    arguments.erase(arguments.begin() + 1);
    arguments.insert(arguments.begin() + (argc >= 3 ? 2 : 1), helpFlag);
  }
  return arguments;
}

// An answer that never reached standard output (a full disk, a closed pipe) is a failure.
int finish(int code) {
  // Cleared first, since a stream can fail without setting errno and a stale value would then be
  // reported as the cause. With errno still 0 the message names no cause.
  errno = 0;
  // std::cout is flushed before stdout because, while the two are synchronised, its characters
  // pass through stdio's buffer. The ferror() test also catches a write that failed earlier, after
  // which a last flush with nothing left to write can succeed.
  std::cout.flush();
  if (std::cout && std::fflush(stdout) == 0 && !std::ferror(stdout)) return code;
  const int error = errno;
  std::cerr << "kestrin: standard output: cannot write"
            << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << '\n';
  // An earlier failure keeps its own status; only a success turns into an I/O error.
  return code == kestrin::EXIT_OK ? kestrin::EXIT_IO_ERROR : code;
}

int run(int argc, char** argv) {
  CLI::App app{"kestrin: runs graph plugins on graph files, above all the exact minimum cut."};
  app.name("kestrin");
  app.require_subcommand(1);
  app.fallthrough();
  app.footer(std::string("Commands take --help, as in 'kestrin mincut --help' or 'kestrin help "
                         "mincut'.\n\n") +
             FORMATS + "\n\n" + EXIT_CODES + "\n" + PLUGIN_FOLDERS);
  app.set_version_flag("--version", std::string("kestrin ") + KESTRIN_RELEASE);

  kestrin::CommonOptions common;
  // One folder per --plugins, so that `mincut --plugins DIR FILE` leaves FILE to mincut.
  app.add_option("--plugins", common.pluginFolders, "also load the plugins of this folder")
      ->type_name("FOLDER")
      ->allow_extra_args(false);
  app.add_flag("-q,--quiet", common.quiet, "no progress on stderr");

  CLI::App* list = app.add_subcommand("list", "list every plugin found");
  list->footer(PLUGIN_FOLDERS);

  std::string describeName;
  bool html = false;
  CLI::App* describe = app.add_subcommand("describe", "show a plugin's identity and parameters");
  describe->add_option("NAME", describeName, "the plugin's name, e.g. \"Minimum Cut\"")
      ->required()
      ->type_name("");
  describe->add_flag("--html", html, "show the parameters' help as HTML");
  describe->footer(PLUGIN_FOLDERS);

  kestrin::InputOptions checkInput;
  CLI::App* check = app.add_subcommand("check", "read a graph and report what it holds");
  addInputOptions(check, checkInput);
  check->footer(std::string(FORMATS) + "\n\n" + EXIT_CODES);

  std::string runName;
  kestrin::InputOptions runInput;
  std::vector<std::string> runParams;
  kestrin::OutputOptions runOutput;
  CLI::App* run = app.add_subcommand("run", "run a selection plugin on a graph");
  run->add_option("NAME", runName, "the plugin's name")->required()->type_name("");
  addInputOptions(run, runInput);
  run->add_option("--param", runParams,
                  "KEY=VALUE; a property parameter names an edge attribute, e.g. metric=weight")
      ->type_name("KEY=VALUE");
  addOutputOptions(run, runOutput);
  run->footer(std::string(ANSWERS) + "\n" + FORMATS + "\n\n" + EXIT_CODES + "\n" + PLUGIN_FOLDERS);

  kestrin::InputOptions cutInput;
  std::string weight;
  bool unweighted = false;
  kestrin::OutputOptions cutOutput;
  CLI::App* mincut = app.add_subcommand("mincut", "find an exact minimum cut of a graph");
  addInputOptions(mincut, cutInput);
  auto* weightOption = mincut
                           ->add_option("--weight", weight,
                                        "the edge attribute that weighs the edges (default: "
                                        "'weight' when the file has it; an edge list's third "
                                        "column is 'weight')")
                           ->type_name("NAME");
  auto* unweightedFlag =
      mincut->add_flag("--unweighted", unweighted, "every edge weighs 1")->excludes(weightOption);
  std::optional<double> defaultWeight;
  mincut
      ->add_option("--default-weight", defaultWeight,
                   "the weight of an edge the file gives none (networkx counts it as 1)")
      ->type_name("W")
      ->excludes(unweightedFlag);
  kestrin::CutPluginOptions cutPlugin;
  mincut
      ->add_option("--plugin", cutPlugin.plugin,
                   "the plugin that finds the cut (default: 'Fast Minimum Cut' when it is "
                   "there, else 'Minimum Cut', the Stoer-Wagner algorithm)")
      ->type_name("NAME");
  mincut
      ->add_option("--threads", cutPlugin.threads,
                   "the threads the plugin may use (its parameter 'threads'; 0: every core)")
      ->type_name("N");
  auto* allFlag = mincut->add_flag("--all", cutPlugin.all,
                   "every minimum cut, by 'All Minimum Cuts': the weight, how many there are, the "
                   "cactus that holds them all, and one line per cut up to --limit");
  mincut
      ->add_option("--limit", cutPlugin.limit, "with --all: how many cuts are listed (default 100)")
      ->type_name("N")
      ->needs(allFlag);
  addOutputOptions(mincut, cutOutput);
  mincut->footer(std::string(ANSWERS) + "\n" + FORMATS + "\n\n" + EXIT_CODES + "\n" +
                 PLUGIN_FOLDERS);

  // Where a mistake is explained: the command's own help once one was named.
  const auto tryHelp = [&]() {
    std::string where = "kestrin";
    for (const CLI::App* command : app.get_subcommands()) where += " " + command->get_name();
    std::cerr << "Try '" << where << " --help' for more.\n";
  };
  std::vector<char*> arguments = withHelpCommand(argc, argv);
  if (argc >= 3 && std::string(argv[1]) == "help" && !hasCommand(app, argv[2])) {
    kestrin::diagnose(std::string("help: unknown command '") + argv[2] +
                      "' (commands: list, describe, check, run, mincut)");
    tryHelp();
    return kestrin::EXIT_USAGE;
  }
  try {
    app.parse(static_cast<int>(arguments.size()), arguments.data());
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForAllHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForVersion& version) {
    return app.exit(version);
  } catch (const CLI::RequiredError& failure) {
    // Without a known command CLI11 only says that one is required; name what was given.
    const std::vector<std::string> extra = app.remaining();
    std::string message = failure.what();
    if (app.get_subcommands().empty() && !extra.empty()) {
      message = extra.front().rfind('-', 0) == 0
                    ? "unknown option '" + extra.front() + "'"
                    : "unknown command '" + extra.front() +
                          "' (commands: list, describe, check, run, mincut, help)";
    }
    kestrin::diagnose(message);
    tryHelp();
    return kestrin::EXIT_USAGE;
  } catch (const CLI::ParseError& failure) {
    kestrin::diagnose(failure.what());
    tryHelp();
    return kestrin::EXIT_USAGE;
  }

  try {
    if (list->parsed()) return kestrin::listPlugins(common, std::cout);
    if (describe->parsed()) return kestrin::describePlugin(common, describeName, html, std::cout);
    if (check->parsed()) return kestrin::checkGraph(common, checkInput, std::cout);
    if (run->parsed()) {
      std::vector<std::pair<std::string, std::string>> params;
      std::string metric;
      for (const std::string& text : runParams) {
        params.push_back(splitParam(text));
        if (params.back().first == "metric") metric = params.back().second;
      }
      return kestrin::runSelection(common, runName, runInput, params, metric, runOutput, std::cout);
    }
    if (mincut->parsed())
      return kestrin::minimumCut(common, cutInput, weight, unweighted, defaultWeight, cutPlugin,
                                 cutOutput, std::cout);
  } catch (const kestrin::CommandError& failure) {
    kestrin::diagnose(failure.what());
    return failure.code;
  } catch (const kestrin::HostError& failure) {
    kestrin::diagnose(failure.what());
    return kestrin::exitCodeOf(failure.reason);
  } catch (const kestrin::OutputError& failure) {
    kestrin::diagnose(failure.what());
    return kestrin::exitCodeOf(failure.reason);
  } catch (const kestrin::io::ParseError& failure) {
    kestrin::diagnose(failure.what());
    return kestrin::EXIT_DATA;
  } catch (const kestrin::io::IoError& failure) {
    kestrin::diagnose(failure.what());
    return kestrin::EXIT_IO_ERROR;
  } catch (const kestrin::io::Error& failure) {
    // The input cannot be read as asked, e.g. an extension no reader knows.
    kestrin::diagnose(failure.what());
    return kestrin::EXIT_USAGE;
  } catch (const std::bad_alloc&) {
    std::cerr << "kestrin: out of memory\n";
    return kestrin::EXIT_SOFTWARE;
  } catch (const std::exception& failure) {
    kestrin::diagnose(std::string("internal error: ") + failure.what());
    return kestrin::EXIT_SOFTWARE;
  }
  return kestrin::EXIT_USAGE;
}

// Ctrl-C, a kill or a closed terminal end the program as they always do, but an output file that
// is still being written leaves no temporary behind (unnamed temporaries need nothing of this).
void endBySignal(int signal) {
  // Has to come first, because the raise() below ends the process without running destructors or
  // exit handlers.
  kestrin::io::AtomicFile::removeTemporaries();
  std::raise(signal);  // the handler was reset on entry: this ends the program by the signal
}

void removeTemporariesOnSignals() {
  // SIGPIPE is among them because its default action ends the program when the reader of a pipe
  // goes away. Where the caller ignores SIGPIPE the write fails instead, and finish() reports it.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
    struct sigaction current {};
    // A signal the caller ignores (nohup, a background job) stays ignored.
    if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction handler {};
    handler.sa_handler = endBySignal;
    // SA_RESETHAND puts the default action back as the handler starts. Without it the raise() in
    // endBySignal() would call the handler again and the program would not end.
    handler.sa_flags = SA_RESETHAND;
    sigemptyset(&handler.sa_mask);
    ::sigaction(signal, &handler, nullptr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before run(), so that the handlers are in place when the first output file is opened.
  removeTemporariesOnSignals();
  // run() has returned by the time finish() starts, so all it wrote to std::cout can be flushed
  // and checked, the help and version texts included.
  return finish(run(argc, argv));
}
