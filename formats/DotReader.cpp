#include <kestrin/io/DotReader.h>

#include <graphviz/cgraph.h>

#include <algorithm>
#include <climits>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "Numbers.h"
#include "TextCheck.h"
#include "ReaderSupport.h"
#include "Tokens.h"

namespace kestrin::io {

namespace {

// cgraph's parser, its line count and its error function are global.
std::mutex cgraphLock;

// What cgraph reports while a read is under way (under cgraphLock).
std::string* reported = nullptr;

int collectError(char* message) {
  if (reported != nullptr && reported->size() < 4096) *reported += message;
  return 0;
}

// The stream that cgraph reads through its io discipline. Failures of the stream (a corrupt
// compressed file) must not unwind through C: they are kept and rethrown after the read.
// The bytes are checked to be text, as the line readers check theirs: cgraph would cut a label
// at a NUL byte without a word.
struct Channel {
  std::istream* in;
  const std::string* fileName;
  std::exception_ptr failure;
  std::string pending;  // the start of a UTF-8 sequence that the last chunk cut off
  std::uint64_t line = 1;
};

// How many bytes at the end of `text` start a UTF-8 sequence that goes on past it.
std::size_t cutOff(std::string_view text) noexcept {
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto c = static_cast<unsigned char>(text[text.size() - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte
    const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

void checkText(Channel& channel, std::string_view chunk, bool last) {
  std::string text = channel.pending + std::string(chunk);
  const std::size_t kept = last ? 0 : cutOff(text);
  channel.pending = text.substr(text.size() - kept);
  text.resize(text.size() - kept);
  const std::size_t bad = findInvalidText(text);
  const std::string_view checked(text.data(), bad == std::string_view::npos ? text.size() : bad);
  if (bad == std::string_view::npos) {
    channel.line += static_cast<std::uint64_t>(std::count(checked.begin(), checked.end(), '\n'));
    return;
  }
  const std::size_t lineStart = checked.rfind('\n');
  throw ParseError(*channel.fileName,
                   channel.line + static_cast<std::uint64_t>(
                                      std::count(checked.begin(), checked.end(), '\n')),
                   1 + bad - (lineStart == std::string_view::npos ? 0 : lineStart + 1),
                   describeInvalidText(text[bad]));
}

int readChunk(void* chan, char* buffer, int size) {
  Channel& channel = *static_cast<Channel*>(chan);
  if (channel.failure) return 0;
  try {
    channel.in->read(buffer, size);
    const auto got = static_cast<std::size_t>(channel.in->gcount());
    checkText(channel, std::string_view(buffer, got), got == 0);
    return static_cast<int>(got);
  } catch (...) {
    channel.failure = std::current_exception();
    return 0;
  }
}

struct GraphCloser {
  void operator()(Agraph_t* graph) const noexcept { agclose(graph); }
};

// cgraph's message, "Error: <file>: syntax error in line 3 near 'x'", as a ParseError there.
ParseError syntaxError(const std::string& fileName, std::string message) {
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  std::uint64_t line = 0;
  const std::size_t at = message.find(" in line ");
  if (at != std::string::npos) {
    std::size_t end = at + 9;
    while (end < message.size() && message[end] >= '0' && message[end] <= '9') ++end;
    parseUnsigned(std::string_view(message).substr(at + 9, end - at - 9), line);
  }
  const std::size_t error = message.find("rror: ");
  if (error != std::string::npos) message = message.substr(error + 6);
  if (message.compare(0, fileName.size() + 2, fileName + ": ") == 0)
    message = message.substr(fileName.size() + 2);
  if (message.empty()) message = "not a DOT graph";
  message[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(message[0])));
  return ParseError(fileName, line, 0, "graphviz: " + message);
}

// An attribute's value that is no value: unset, or set to "".
bool isSet(const char* value) noexcept { return value != nullptr && *value != 0; }

// A value without the blanks and line breaks around it: "2.\n" in quotes is the number 2, as the
// XML readers read a value between tags, so that a graph read from DOT writes to GraphML and reads
// back the same.
std::string_view withoutSurroundingBlanks(std::string_view text) noexcept {
  constexpr std::string_view blanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

GraphData readDot(std::istream& in, std::string fileName, const ReadOptions& options) {
  GraphData graph;
  graph.fileName = std::move(fileName);
  graph.format = GraphFormat::Dot;

  std::lock_guard<std::mutex> lock(cgraphLock);
  std::string errors;
  reported = &errors;
  const agusererrf previous = agseterrf(&collectError);
  const agerrlevel_t level = agseterr(AGERR);
  Channel channel{&in, &graph.fileName, nullptr, {}, 1};
  Agiodisc_t io = AgIoDisc;
  io.afread = &readChunk;
  Agdisc_t discipline{&AgMemDisc, &AgIdDisc, &io};
  agreadline(0);
  agsetfile(const_cast<char*>(graph.fileName.c_str()));
  std::unique_ptr<Agraph_t, GraphCloser> dot(agread(&channel, &discipline));
  // A second graph in the same file is not read: cgraph would stop at the first one anyway.
  agseterrf(previous);
  agseterr(level);
  reported = nullptr;
  if (channel.failure) std::rethrow_exception(channel.failure);
  if (!dot) {
    if (errors.empty()) throw ParseError(graph.fileName, 1, 0, "empty file");
    throw syntaxError(graph.fileName, errors);
  }
  Agraph_t* g = dot.get();
  graph.directed = agisdirected(g) != 0;

  const int nodes = agnnodes(g);
  if (nodes < 0 || static_cast<std::uint64_t>(nodes) > options.maxNodes)
    throw ParseError(graph.fileName, 0, 0,
                     "more than " + std::to_string(options.maxNodes) + " nodes");
  // Node indexes in cgraph's creation order, which agfstnode follows.
  std::vector<Agnode_t*> byIndex;
  byIndex.reserve(static_cast<std::size_t>(nodes));
  for (Agnode_t* n = agfstnode(g); n != nullptr; n = agnxtnode(g, n)) {
    byIndex.push_back(n);
    graph.nodeLabels.emplace_back(agnameof(n));
  }
  const auto indexOf = [&byIndex](Agnode_t* n) {
    return static_cast<std::uint32_t>(
        std::lower_bound(byIndex.begin(), byIndex.end(), n,
                         [](Agnode_t* a, Agnode_t* b) { return AGSEQ(a) < AGSEQ(b); }) -
        byIndex.begin());
  };
  std::vector<Agedge_t*> edges;
  for (Agnode_t* n : byIndex)
    for (Agedge_t* e = agfstout(g, n); e != nullptr; e = agnxtout(g, e)) edges.push_back(e);
  std::sort(edges.begin(), edges.end(),
            [](Agedge_t* a, Agedge_t* b) { return AGSEQ(a) < AGSEQ(b); });
  graph.edges.reserve(edges.size());
  for (Agedge_t* e : edges) graph.edges.emplace_back(indexOf(agtail(e)), indexOf(aghead(e)));
  graph.edgeLines.assign(edges.size(), 0);

  for (Agsym_t* sym = agnxtattr(g, AGEDGE, nullptr); sym != nullptr;
       sym = agnxtattr(g, AGEDGE, sym)) {
    bool numeric = true;
    bool any = false;
    // An attribute named like a weight holds numbers once it holds one, as in every reader (a
    // typo must not make the weights text); another is numeric when all its values are.
    const bool weightLike = equalsIgnoreCase(sym->name, "weight");
    std::optional<std::size_t> firstNumber;
    std::optional<std::size_t> firstText;
    std::vector<double> values(edges.size(), MISSING);
    for (std::size_t i = 0; i < edges.size(); ++i) {
      const char* text = agxget(edges[i], sym);
      if (!isSet(text)) continue;
      any = true;
      const NumberStatus status = parseDouble(withoutSurroundingBlanks(text), values[i]);
      if (status == NumberStatus::OutOfRange)
        throw ParseError(graph.fileName, 0, 0,
                         "edge " + std::to_string(i + 1) + ": " +
                             numberProblem(sym->name, text, status));
      (status == NumberStatus::Ok ? firstNumber : firstText).emplace(i);
      if (firstNumber && firstText && weightLike) {
        const std::size_t bad = *firstText;
        throw ParseError(graph.fileName, 0, 0,
                         "edge " + std::to_string(bad + 1) + " (" +
                             quoted(graph.nodeLabels[graph.edges[bad].first]) + " to " +
                             quoted(graph.nodeLabels[graph.edges[bad].second]) + "): " +
                             numberProblem(sym->name, agxget(edges[bad], sym),
                                           NumberStatus::Invalid) +
                             ", but edge " + std::to_string(*firstNumber + 1) + " has a number");
      }
    }
    numeric = !firstText;
    if (!any) continue;
    if (numeric) {
      graph.edgeAttributes.push_back(EdgeAttribute{sym->name, AttributeValues(std::move(values))});
      continue;
    }
    KeptAttribute kept;
    kept.name = sym->name;
    kept.of = KeptAttribute::Of::Edge;
    for (std::size_t i = 0; i < edges.size(); ++i)
      if (const char* text = agxget(edges[i], sym); isSet(text)) kept.values.add(i, text);
    graph.textAttributes.push_back(kept.name);
    graph.keptAttributes.push_back(std::move(kept));
  }
  for (Agsym_t* sym = agnxtattr(g, AGNODE, nullptr); sym != nullptr;
       sym = agnxtattr(g, AGNODE, sym)) {
    // A node's label is drawing text ("\N", the default dot writes, is its name): a GraphML or
    // GML file written back would take it for the node's name.
    if (std::string_view(sym->name) == "label") continue;
    KeptAttribute kept;
    kept.name = sym->name;
    kept.of = KeptAttribute::Of::Node;
    for (std::size_t i = 0; i < byIndex.size(); ++i)
      if (const char* text = agxget(byIndex[i], sym); isSet(text)) kept.values.add(i, text);
    if (kept.values.size() == 0) continue;
    graph.nodeAttributes.push_back(kept.name);
    graph.keptAttributes.push_back(std::move(kept));
  }
  graph.shrinkToFit();
  return graph;
}

}  // namespace kestrin::io
