#ifndef KESTRIN_APP_DRAWING_H
#define KESTRIN_APP_DRAWING_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kestrin {

// What a picture of a cut shows.
struct DrawingInput {
  std::uint32_t nodeCount = 0;
  const std::vector<std::pair<std::uint32_t, std::uint32_t>>* edges = nullptr;
  const std::vector<std::string>* labels = nullptr;
  const std::vector<std::uint8_t>* side = nullptr;  // empty when there is no cut
  const std::vector<bool>* selected = nullptr;
  std::string title;  // shown under the picture when not empty
};

// The largest graph a picture (svg or png) is drawn of: beyond that a layout takes minutes and
// shows nothing. The Graphviz source (.dot) has no limit.
constexpr std::uint32_t MAX_DRAWN_NODES = 2000;
constexpr std::size_t MAX_DRAWN_EDGES = 10000;

// Throws OutputError (TooLarge), saying why, for a graph above the limits, so that a caller can
// refuse before the work that the picture would follow, or draw a part (CutNeighbourhood).
void checkDrawable(std::uint32_t nodeCount, std::size_t edgeCount);

// The bytes of a picture of the graph: the two sides in two colours and the cut edges bold.
// format is "svg", "png" or "dot" (the Graphviz source, without layout, for any size). Throws
// OutputError (TooLarge) for an svg or png of a graph above the limits and (Renderer) when
// Graphviz fails, with the last thing Graphviz said. Whatever Graphviz says on the way (it would
// write to stderr itself) is added to messages, one line each, for the caller to show.
std::string drawCut(const DrawingInput& input, const std::string& format,
                    std::vector<std::string>& messages);

// The format a picture file name asks for ("svg", "png", "dot"), or "" for an unknown extension.
std::string drawingFormatOf(const std::string& path);

}  // namespace kestrin

#endif
