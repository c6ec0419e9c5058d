#include "Drawing.h"

#include <graphviz/gvc.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "OutputError.h"
#include "PlainText.h"

namespace kestrin {
namespace {

// Graphviz takes char* for names and values it does not change.
char* text(const char* value) {
  return const_cast<char*>(value);
}

void set(void* object, const char* name, const std::string& value) {
  agsafeset(object, text(name), text(value.c_str()), text(""));
}

// Text from a file as Graphviz label text that shows as itself. Graphviz reads \N, \G, \n, \l and
// the like in a label as escapes and "&amp;" or "&#65;" as entities, so a backslash is doubled and
// '&' becomes "&amp;"; controls are shown as the text answers show them, which also keeps them out
// of an SVG (XML holds no C0 control). The quote is agwrite's to escape: after an even run of
// backslashes its escape stays one. A value set so is never an HTML-like label (only
// agstrdup_html makes those).
std::string labelText(std::string_view text) {
  const std::string shown = escapedText(text);
  std::string label;
  label.reserve(shown.size());
  for (const char c : shown) {
    if (c == '\\')
      label += "\\\\";
    else if (c == '&')
      label += "&amp;";
    else
      label += c;
  }
  return label;
}

struct GraphCloser {
  void operator()(Agraph_t* graph) const { agclose(graph); }
};

struct ContextCloser {
  void operator()(GVC_t* context) const { gvFreeContext(context); }
};

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Graphviz keeps the configuration that gvContext() reads, and fontconfig its font caches, until
// the process ends; neither is ours to free. Without frame pointers in those libraries a leak
// report names no more than the library, so that is what is matched.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libgvc.so\n"
         "leak:libfontconfig.so\n";
}
// The count of suppressed leaks would otherwise end every drawing run's stderr.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif

std::string drawingFormatOf(const std::string& path) {
  const auto dot = path.rfind('.');
  if (dot == std::string::npos) return "";
  std::string extension = path.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == "svg" || extension == "png" || extension == "dot" || extension == "gv")
    return extension == "gv" ? "dot" : extension;
  return "";
}

void checkDrawable(std::uint32_t nodeCount, std::size_t edgeCount) {
  if (nodeCount > MAX_DRAWN_NODES || edgeCount > MAX_DRAWN_EDGES) {
    throw OutputError(OutputError::Reason::TooLarge,
                      "the graph is too large to draw (" + std::to_string(nodeCount) + " nodes, " +
                          std::to_string(edgeCount) + " edges; a picture shows at most " +
                          std::to_string(MAX_DRAWN_NODES) + " nodes and " +
                          std::to_string(MAX_DRAWN_EDGES) + " edges)");
  }
}

namespace {

// What Graphviz says while a picture is made; it writes to stderr itself unless it is handed a
// function. Graphviz is process-wide state, as is this.
std::string graphvizText;

int collectGraphvizText(char* message) {
  graphvizText += message;
  return 0;
}

// Lines of what Graphviz said, without its "Warning: " and "Error: " prefixes (a message
// continues over several calls, so lines are split only at the end).
std::vector<std::string> graphvizLines() {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < graphvizText.size()) {
    std::size_t end = graphvizText.find('\n', start);
    if (end == std::string::npos) end = graphvizText.size();
    std::string line = graphvizText.substr(start, end - start);
    for (const char* prefix : {"Warning: ", "Error: "}) {
      if (line.rfind(prefix, 0) == 0) line.erase(0, std::char_traits<char>::length(prefix));
    }
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  graphvizText.clear();
  return lines;
}

// Routes Graphviz's messages to graphvizText while it lives.
class GraphvizMessages {
 public:
  GraphvizMessages() : previous_(agseterrf(collectGraphvizText)) { graphvizText.clear(); }
  ~GraphvizMessages() { agseterrf(previous_); }
  GraphvizMessages(const GraphvizMessages&) = delete;
  GraphvizMessages& operator=(const GraphvizMessages&) = delete;

 private:
  agusererrf previous_;
};

std::string failure(const std::string& what, std::vector<std::string>& messages) {
  std::vector<std::string> said = graphvizLines();
  messages.insert(messages.end(), said.begin(), said.end());
  return what + (said.empty() ? std::string() : " (" + said.back() + ")");
}

// The picture, while Graphviz's messages are being collected.
std::string render(const DrawingInput& input, const std::string& format) {
  // The Graphviz source needs no layout, so it has no limit.
  if (format != "dot") checkDrawable(input.nodeCount, input.edges->size());
  // Only a layout needs a context (made before the graph, which takes its defaults); the
  // Graphviz source is written without one.
  std::unique_ptr<GVC_t, ContextCloser> context;
  if (format != "dot") {
    context.reset(gvContext());
    if (!context) throw OutputError(OutputError::Reason::Renderer, "graphviz could not start");
  }
  std::unique_ptr<Agraph_t, GraphCloser> graph(agopen(text("cut"), Agundirected, nullptr));
  if (!graph) throw OutputError(OutputError::Reason::Renderer, "graphviz could not start");
  set(graph.get(), "overlap", "false");
  set(graph.get(), "outputorder", "edgesfirst");
  if (!input.title.empty()) set(graph.get(), "label", labelText(input.title));

  static const char* const sideColour[2] = {"#9ecae1", "#fdae6b"};
  std::vector<Agnode_t*> nodes(input.nodeCount);
  for (std::uint32_t v = 0; v < input.nodeCount; ++v) {
    const std::string name = "n" + std::to_string(v);
    nodes[v] = agnode(graph.get(), text(name.c_str()), 1);
    set(nodes[v], "label", labelText((*input.labels)[v]));
    set(nodes[v], "style", "filled");
    const bool hasSide = input.side != nullptr && !input.side->empty();
    set(nodes[v], "fillcolor", hasSide ? sideColour[(*input.side)[v] & 1] : "#eeeeee");
  }
  for (std::size_t i = 0; i < input.edges->size(); ++i) {
    const auto& [source, target] = (*input.edges)[i];
    Agedge_t* e = agedge(graph.get(), nodes[source], nodes[target], nullptr, 1);
    if ((*input.selected)[i]) {
      set(e, "penwidth", "3");
      set(e, "color", "#d62728");
    } else {
      set(e, "color", "#888888");
    }
  }

  char* data = nullptr;
  unsigned int length = 0;
  if (format == "dot") {
    // The source needs no layout: write it as it is.
    char* buffer = nullptr;
    std::size_t size = 0;
    FILE* stream = open_memstream(&buffer, &size);
    if (stream == nullptr)
      throw OutputError(OutputError::Reason::Renderer, "cannot buffer the graph");
    const int failed = agwrite(graph.get(), stream);
    std::fclose(stream);
    std::string bytes(buffer, size);
    std::free(buffer);
    if (failed != 0)
      throw OutputError(OutputError::Reason::Renderer, "graphviz could not write the graph");
    return bytes;
  }
  const char* engine = input.nodeCount > 300 ? "sfdp" : "neato";
  if (gvLayout(context.get(), graph.get(), engine) != 0)
    throw OutputError(OutputError::Reason::Renderer, "graphviz could not lay out the graph");
  const int failed = gvRenderData(context.get(), graph.get(), format.c_str(), &data, &length);
  gvFreeLayout(context.get(), graph.get());
  if (failed != 0)
    throw OutputError(OutputError::Reason::Renderer, "graphviz could not render " + format);
  std::string bytes(data, length);
  gvFreeRenderData(data);
  return bytes;
}

}  // namespace

std::string drawCut(const DrawingInput& input, const std::string& format,
                    std::vector<std::string>& messages) {
  GraphvizMessages capture;
  try {
    std::string picture = render(input, format);
    std::vector<std::string> said = graphvizLines();
    messages.insert(messages.end(), said.begin(), said.end());
    return picture;
  } catch (const OutputError& error) {
    throw OutputError(error.reason, failure(error.what(), messages));
  }
}

}  // namespace kestrin
