#include "OutputFiles.h"

#include <algorithm>
#include <stdexcept>

#include <kestrin/io/Errors.h>
#include <kestrin/io/GmlWriter.h>

#include "Diagnostics.h"
#include "ExitCode.h"
#include "Progress.h"
#include "output/CutNeighbourhood.h"
#include "output/Drawing.h"

namespace kestrin {
namespace {

// For files being written; readInput() turns the same kind of failure into EXIT_NO_INPUT.
ExitCode exitCodeOf(const io::IoError& failure) {
  return opensFailure(failure.errorNumber()) ? EXIT_CANT_CREATE : EXIT_IO_ERROR;
}

void open(std::optional<io::AtomicFile>& file, const std::string& path) {
  // Leaves the optional empty, which the other methods take to mean that this file was not asked
  // for.
  if (path.empty()) return;
  try {
    file.emplace(path);
  } catch (const io::IoError& failure) {
    throw CommandError(exitCodeOf(failure), failure.what());
  }
}

}  // namespace

OutputFiles::OutputFiles(const OutputOptions& options) : options_(options) {
  if (!options_.graphFile.empty()) {
    const std::optional<io::WrittenFormat> format = io::writtenFormatFromPath(options_.graphFile);
    if (!format)
      throw CommandError(EXIT_USAGE, options_.graphFile +
                                         ": -o writes .graphml, .gml, .gexf, .net (Pajek), .txt "
                                         "(an edge list), .csv or .tsv");
    graphFormat_ = *format;
  }
  if (!options_.drawFile.empty()) {
    pictureFormat_ = drawingFormatOf(options_.drawFile);
    if (pictureFormat_.empty())
      throw CommandError(EXIT_USAGE, options_.drawFile + ": a picture is .svg, .png or .dot");
  }
  open(graph_, options_.graphFile);
  open(picture_, options_.drawFile);
  if (graph_ && picture_ && graph_->sameTarget(*picture_))
    throw CommandError(EXIT_USAGE, options_.drawFile + ": named by both -o and --draw");
}

namespace {

// Where -o writes the answer.
const char* const ANSWER_EDGES = "selected";
const char* const ANSWER_NODES = "side";

// Whether a format holds node attributes: edge lists do not.
bool holdsNodes(io::WrittenFormat format) noexcept {
  return format == io::WrittenFormat::GraphML || format == io::WrittenFormat::Gml ||
         format == io::WrittenFormat::Gexf;
}

}  // namespace

void OutputFiles::checkRoomForTheAnswer(const io::GraphData& graph,
                                        const std::string& weightAttribute) const {
  if (graph_ && weightAttribute == ANSWER_EDGES)
    throw CommandError(EXIT_DATA, graph.fileName +
                                      ": the edges are weighed by 'selected', which is where -o "
                                      "writes the answer; rename the attribute");
}

void OutputFiles::makeRoomForTheAnswer(io::GraphData& graph) const {
  if (!graph_) return;
  // A format without node attributes leaves the input's 'side' alone here; writeGraph() then lists
  // it among those left out.
  const bool nodes = holdsNodes(graphFormat_);
  const auto replaced = [nodes](const io::KeptAttribute& attribute) {
    return attribute.of == io::KeptAttribute::Of::Node ? nodes && attribute.name == ANSWER_NODES
                                                       : attribute.name == ANSWER_EDGES;
  };
  // Numeric edge attributes are found here; the loop adds what is in the kept attributes, of edges
  // and nodes alike.
  bool edges = graph.findAttribute(ANSWER_EDGES) != nullptr;
  bool side = false;
  for (const io::KeptAttribute& attribute : graph.keptAttributes) {
    if (!replaced(attribute)) continue;
    (attribute.of == io::KeptAttribute::Of::Node ? side : edges) = true;
  }
  if (!edges && !side) return;
  const auto erase = [](auto& list, auto&& test) {
    list.erase(std::remove_if(list.begin(), list.end(), test), list.end());
  };
  // The graph keeps its attributes in several lists, so the name has to go from each of them.
  erase(graph.edgeAttributes,
        [](const io::EdgeAttribute& attribute) { return attribute.name == ANSWER_EDGES; });
  erase(graph.keptAttributes, replaced);
  erase(graph.textAttributes, [](const std::string& name) { return name == ANSWER_EDGES; });
  if (side)
    erase(graph.nodeAttributes, [](const std::string& name) { return name == ANSWER_NODES; });
  const std::string what = edges && side ? "edge attribute 'selected' and node attribute 'side' are"
                           : edges       ? "edge attribute 'selected' is"
                                         : "node attribute 'side' is";
  diagnose(options_.graphFile + ": note: the input's " + what + " replaced by this cut's");
}

bool OutputFiles::standardOutputIsFree() const noexcept {
  // A file that was not asked for does not count. When either one goes to standard output,
  // selectAndReport() sends the answer to standard error, so that the two do not mix.
  return !(graph_ && graph_->toStandardOutput()) && !(picture_ && picture_->toStandardOutput());
}

int OutputFiles::write(const CutReport& report, bool progress, const DrawingInput* drawing) {
  const int graph = graph_ ? writeGraph(report, progress) : EXIT_OK;
  const int picture = picture_ ? writePicture(report, drawing) : EXIT_OK;
  return graph != EXIT_OK ? graph : picture;
}

int OutputFiles::writeGraph(const CutReport& report, bool progress) {
  // Every attribute the reader kept is written back, but an edge list has no place for those
  // of nodes: say once what the file loses.
  std::string dropped;
  if (graphFormat_ == io::WrittenFormat::Pajek) {
    // Pajek holds the labels and the weight, nothing of the answer or the other attributes.
    for (const io::EdgeAttribute& attribute : report.graph->edgeAttributes)
      if (attribute.name != "weight") dropped += " '" + attribute.name + "'";
    for (const io::KeptAttribute& attribute : report.graph->keptAttributes)
      dropped += " '" + attribute.name + "'";
    diagnose(options_.graphFile + ": warning: pajek holds the labels and the weight only; left " +
             "out: the cut ('" + ANSWER_EDGES + "', '" + ANSWER_NODES + "')" +
             (dropped.empty() ? std::string() : "," + dropped) +
             " (.graphml, .gml and .gexf keep them)");
    dropped.clear();
  } else if (!holdsNodes(graphFormat_)) {
    for (const io::KeptAttribute& attribute : report.graph->keptAttributes)
      if (attribute.of == io::KeptAttribute::Of::Node) dropped += " '" + attribute.name + "'";
  }
  if (!dropped.empty())
    diagnose(options_.graphFile + ": warning: " + std::string(io::writtenFormatName(graphFormat_)) +
             " holds no node attributes; left out:" + dropped + " (.graphml and .gml keep them)");
  // GML keys are letters, digits and '_': other names are written under keys made of them.
  if (graphFormat_ == io::WrittenFormat::Gml) {
    std::string renamed;
    for (const auto& [name, key] : io::gmlKeys(*report.graph))
      renamed += (renamed.empty() ? " '" : ", '") + name + "' as '" + key + "'";
    if (!renamed.empty())
      diagnose(options_.graphFile + ": note: names that are no gml keys are written as others:" +
               renamed);
  }
  io::GraphAnswer answer;
  answer.edgeFlagName = ANSWER_EDGES;
  answer.edgeFlags = &report.selection.selected;
  if (!report.cut.side.empty()) {
    answer.nodeValueName = ANSWER_NODES;
    answer.nodeValues = &report.cut.side;
  }
  try {
    // The stream first: a device or FIFO opens it here, and the progress thread must not read
    // the file's buffer while it comes into being.
    std::ostream& stream = graph_->stream();
    const io::AtomicFile& file = *graph_;
    Progress shown(progress, "writing " + options_.graphFile, [&file]() {
      return Progress::Amount{file.bytesWritten(), 0};
    });
    io::writeGraph(stream, *report.graph, answer, graphFormat_);
    graph_->commit();
  } catch (const std::invalid_argument& failure) {
    diagnose(options_.graphFile + ": cannot write the graph as " +
             std::string(io::writtenFormatName(graphFormat_)) + ": " + failure.what());
    graph_.reset();
    return EXIT_DATA;
  } catch (const io::IoError& failure) {
    diagnose(failure.what());
    graph_.reset();
    return exitCodeOf(failure);
  }
  return EXIT_OK;
}

int OutputFiles::writePicture(const CutReport& report, const DrawingInput* given) {
  DrawingInput drawing;
  drawing.nodeCount = static_cast<std::uint32_t>(report.graph->nodeCount());
  drawing.edges = &report.graph->edges;
  drawing.labels = &report.graph->nodeLabels;
  drawing.side = &report.cut.side;
  drawing.selected = &report.selection.selected;
  if (given != nullptr) drawing = *given;
  // A picture of a graph too large to lay out shows the cut and what is around it instead.
  std::optional<CutNeighbourhood> part;
  if (pictureFormat_ != "dot") {
    try {
      checkDrawable(drawing.nodeCount, drawing.edges->size());
    } catch (const OutputError& tooLarge) {
      part = CutNeighbourhood::of(drawing, MAX_DRAWN_NODES, MAX_DRAWN_EDGES);
      if (part) {
        diagnose(options_.drawFile + ": note: " + tooLarge.what() +
                 "; drawn instead: " + part->summary());
        drawing = part->input();
      }
    }
  }
  std::vector<std::string> messages;
  std::string bytes;
  try {
    bytes = drawCut(drawing, pictureFormat_, messages);
  } catch (const OutputError& failure) {
    for (const std::string& message : messages)
      diagnose(options_.drawFile + ": graphviz: " + message);
    diagnose(options_.drawFile + ": not drawn: " + failure.what());
    picture_.reset();
    return exitCodeOf(failure.reason);
  }
  for (const std::string& message : messages)
    diagnose(options_.drawFile + ": graphviz: " + message);
  try {
    picture_->stream() << bytes;
    picture_->commit();
  } catch (const io::IoError& failure) {
    diagnose(failure.what());
    picture_.reset();
    return exitCodeOf(failure);
  }
  return EXIT_OK;
}

}  // namespace kestrin
