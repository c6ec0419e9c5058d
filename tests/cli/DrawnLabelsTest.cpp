// Labels that Graphviz would read as its own language: DOT source that closes the label's string,
// escapes such as \N that show something else, entities, HTML-like text and controls. The picture
// and the Graphviz source that `--draw` writes must show every label as the text it is, and hold
// nothing the labels did not ask for.
#include <gtest/gtest.h>

#include <expat.h>
#include <graphviz/gvc.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CliSupport.h"

#if defined(__SANITIZE_ADDRESS__)
// Graphviz's configuration and fontconfig's caches live until the process ends.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libgvc.so\n"
         "leak:libfontconfig.so\n"
         "leak:libcgraph.so\n";
}
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif

namespace kestrin::test {
namespace {

// Each label is given as it is and shown as `shown`: the text itself, with a control written as
// the text answers write it.
struct Label {
  std::string given;
  std::string shown;
};

const std::vector<Label>& labels() {
  static const std::vector<Label> all = {
      // Closed the label's string in the .dot: the rest became a node with a javascript: link
      // and a comment that swallowed the graph.
      {R"(x\"]; evil [label=INJECTED URL=<javascript:alert(document.domain)>]; } /*)",
       R"(x\"]; evil [label=INJECTED URL=<javascript:alert(document.domain)>]; } /*)"},
      // A path ending in a backslash made the .dot unreadable.
      {R"(C:\temp\)", R"(C:\temp\)"},
      {R"(\\server\share)", R"(\\server\share)"},
      // Graphviz escapes: the node's id, the graph's name, a line break, justified lines.
      {R"(\N)", R"(\N)"},
      {R"(\G)", R"(\G)"},
      {R"(\L)", R"(\L)"},
      {R"(\E \T \H)", R"(\E \T \H)"},
      {R"(a\nb)", R"(a\nb)"},
      {R"(left\l)", R"(left\l)"},
      {R"(\")", R"(\")"},
      // Entities were decoded, markup must stay text.
      {"&amp;", "&amp;"},
      {"&#65;&lt;", "&#65;&lt;"},
      {"<b>bold</b>", "<b>bold</b>"},
      {"<<table><tr><td href=\"javascript:alert(1)\">t</td></tr></table>>",
       "<<table><tr><td href=\"javascript:alert(1)\">t</td></tr></table>>"},
      {"<svg onload=alert(1)>", "<svg onload=alert(1)>"},
      // A raw control made the SVG something no XML reader takes.
      {"bell\aesc\x1b[2J", "bell\\x07esc\\x1b[2J"},
  };
  return all;
}

// The labels as a CSV path: each label joined to the next, so the graph is connected.
std::string chainCsv() {
  const auto quoted = [](const std::string& text) {
    std::string out = "\"";
    for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
  };
  std::string csv = "source,target\n";
  for (std::size_t i = 0; i + 1 < labels().size(); ++i)
    csv += quoted(labels()[i].given) + "," + quoted(labels()[i + 1].given) + "\n";
  return csv;
}

// What an SVG holds: its elements' names, each attribute's name, and the text of its <text>
// elements. Parsing fails on anything that is not well-formed XML.
struct SvgContent {
  bool wellFormed = false;
  std::string error;
  std::set<std::string> elements;
  std::set<std::string> attributes;
  std::vector<std::string> texts;
};

SvgContent readSvg(const std::string& svg) {
  struct State {
    SvgContent content;
    bool inText = false;
  } state;
  std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"),
                                                                      &XML_ParserFree);
  XML_SetUserData(parser.get(), &state);
  XML_SetElementHandler(
      parser.get(),
      [](void* data, const XML_Char* name, const XML_Char** attributes) {
        auto& s = *static_cast<State*>(data);
        s.content.elements.insert(name);
        for (const XML_Char** a = attributes; *a != nullptr; a += 2)
          s.content.attributes.insert(*a);
        if (std::string(name) == "text") {
          s.inText = true;
          s.content.texts.emplace_back();
        }
      },
      [](void* data, const XML_Char* name) {
        if (std::string(name) == "text") static_cast<State*>(data)->inText = false;
      });
  XML_SetCharacterDataHandler(parser.get(), [](void* data, const XML_Char* text, int length) {
    auto& s = *static_cast<State*>(data);
    if (s.inText) s.content.texts.back().append(text, static_cast<std::size_t>(length));
  });
  state.content.wellFormed =
      XML_Parse(parser.get(), svg.data(), static_cast<int>(svg.size()), 1) == XML_STATUS_OK;
  if (!state.content.wellFormed)
    state.content.error = XML_ErrorString(XML_GetErrorCode(parser.get()));
  return state.content;
}

// The Graphviz source laid out and drawn by dot, as `dot -Tsvg` does; the node count is what
// Graphviz read from it.
struct Rendered {
  bool read = false;
  int nodes = 0;
  std::string svg;
};

Rendered renderWithDot(const std::string& source) {
  Rendered rendered;
  GVC_t* context = gvContext();
  Agraph_t* graph = agmemread(source.c_str());
  if (graph != nullptr) {
    rendered.read = true;
    rendered.nodes = agnnodes(graph);
    char* data = nullptr;
    unsigned int length = 0;
    if (gvLayout(context, graph, "dot") == 0) {
      if (gvRenderData(context, graph, "svg", &data, &length) == 0)
        rendered.svg.assign(data, length);
      gvFreeRenderData(data);
      gvFreeLayout(context, graph);
    }
    agclose(graph);
  }
  gvFreeContext(context);
  return rendered;
}

// What a plain drawing of nodes and edges is made of; a label that added anything else (a link,
// a script, a table, an image) got through as markup.
const std::set<std::string> DRAWING_ELEMENTS = {"svg",     "g",        "title", "ellipse",
                                                "polygon", "polyline", "path",  "text"};

void expectLabelsShownAsText(const SvgContent& svg, const std::string& which) {
  SCOPED_TRACE(which);
  ASSERT_TRUE(svg.wellFormed) << svg.error;
  for (const std::string& element : svg.elements)
    EXPECT_TRUE(DRAWING_ELEMENTS.count(element) == 1) << "element <" << element << ">";
  for (const std::string& attribute : svg.attributes)
    EXPECT_EQ(attribute.find("href"), std::string::npos) << "attribute " << attribute;
  std::vector<std::string> expected;
  for (const Label& label : labels()) expected.push_back(label.shown);
  std::vector<std::string> texts = svg.texts;
  std::sort(expected.begin(), expected.end());
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, expected);
}

TEST(DrawnLabels, ShowAsTheirTextInTheSourceAndThePicture) {
  ScratchFolder folder;
  folder.write("g.csv", chainCsv());
  for (const std::string picture : {"cut.dot", "cut.svg"}) {
    const std::vector<std::string> arguments = {"mincut", "g.csv", "--draw", picture};
    const Outcome outcome = runKestrin(folder, arguments);
    ASSERT_EQ(outcome.exitCode, 0) << describe(arguments, outcome);
  }

  const Rendered fromSource = renderWithDot(folder.read("cut.dot"));
  ASSERT_TRUE(fromSource.read) << folder.read("cut.dot");
  EXPECT_EQ(fromSource.nodes, static_cast<int>(labels().size())) << folder.read("cut.dot");
  expectLabelsShownAsText(readSvg(fromSource.svg), "cut.dot through dot");
  expectLabelsShownAsText(readSvg(folder.read("cut.svg")), "cut.svg");
}

}  // namespace
}  // namespace kestrin::test
