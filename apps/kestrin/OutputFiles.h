#ifndef KESTRIN_APP_OUTPUT_FILES_H
#define KESTRIN_APP_OUTPUT_FILES_H

#include <optional>
#include <string>

#include <kestrin/io/AtomicFile.h>
#include <kestrin/io/GraphWriter.h>

#include "Commands.h"
#include "output/CutReport.h"
#include "output/Drawing.h"

namespace kestrin {

// The files a command writes besides its answer: the graph with the answer (-o) and a picture
// (--draw). They are opened before the input is read, so that an output that cannot be made
// costs no reading and no computation; they are written after the answer is shown, each on its
// own, so that one that fails neither hides the answer nor keeps the other from being written.
class OutputFiles {
 public:
  // Throws CommandError: usage (64) for an extension that names no format, or for two outputs
  // that end in one file however they are named; cannot create (73) for a path that cannot
  // take the file (a missing or read-only folder, a folder itself, ...).
  explicit OutputFiles(const OutputOptions& options);

  // -o adds the answer as the edge attribute 'selected' and, where the format holds node
  // attributes, the node attribute 'side'. An input attribute of either name (kestrin's own
  // output read again, or a file a user marked) gives way to the answer, but the weight cannot:
  // throws CommandError (65) when `weightAttribute` is 'selected'. Called before the plugin
  // runs, so that nothing is wasted.
  void checkRoomForTheAnswer(const io::GraphData& graph, const std::string& weightAttribute) const;

  // Removes from graph the input's attributes that the answer replaces (see above), numeric or
  // kept, and says once on stderr which were replaced. Called after the plugin ran (a parameter
  // may name any attribute) and before write(); no-op without -o.
  void makeRoomForTheAnswer(io::GraphData& graph) const;

  // Whether the answer may go to standard output: not when an output file goes there.
  bool standardOutputIsFree() const noexcept;

  // Writes the outputs and reports each failure on stderr. Answers the exit code of the first
  // that failed: 73 or 74 for the file system, 65 for a graph the format cannot hold, 64 for a
  // picture of a graph too large to draw, 70 when Graphviz fails; 0 when all were written.
  // progress: show how far each file got on stderr (see Progress).
  // drawing, when given, is the picture to draw instead of the report's cut (the cactus).
  int write(const CutReport& report, bool progress, const DrawingInput* drawing = nullptr);

 private:
  int writeGraph(const CutReport& report, bool progress);
  int writePicture(const CutReport& report, const DrawingInput* drawing);

  OutputOptions options_;
  io::WrittenFormat graphFormat_ = io::WrittenFormat::GraphML;
  std::string pictureFormat_;
  std::optional<io::AtomicFile> graph_;
  std::optional<io::AtomicFile> picture_;
};

}  // namespace kestrin

#endif
