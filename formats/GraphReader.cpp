#include <kestrin/io/GraphReader.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <iostream>
#include <memory>

#include <kestrin/io/AdjListReader.h>
#include <kestrin/io/DimacsReader.h>
#include <kestrin/io/DotReader.h>
#include <kestrin/io/EdgeListReader.h>
#include <kestrin/io/Errors.h>
#include <kestrin/io/GexfReader.h>
#include <kestrin/io/GmlReader.h>
#include <kestrin/io/GraphMLReader.h>
#include <kestrin/io/JsonReader.h>
#include <kestrin/io/LglReader.h>
#include <kestrin/io/MatrixMarketReader.h>
#include <kestrin/io/MetisReader.h>
#include <kestrin/io/PajekReader.h>

#include "InputBuffer.h"
#include "Tokens.h"

namespace kestrin::io {

GraphData readGraph(std::istream& in, std::string fileName, GraphFormat format,
                    const ReadOptions& options) {
  switch (format) {
    case GraphFormat::EdgeList:
      return readEdgeList(in, std::move(fileName), EdgeListDialect::Plain, options);
    case GraphFormat::Csv:
      return readEdgeList(in, std::move(fileName), EdgeListDialect::Csv, options);
    case GraphFormat::Tsv:
      return readEdgeList(in, std::move(fileName), EdgeListDialect::Tsv, options);
    case GraphFormat::Metis:
      return readMetis(in, std::move(fileName), options);
    case GraphFormat::Dimacs:
      return readDimacs(in, std::move(fileName), options);
    case GraphFormat::GraphML:
      return readGraphML(in, std::move(fileName), options);
    case GraphFormat::Gml:
      return readGml(in, std::move(fileName), options);
    case GraphFormat::MatrixMarket:
      return readMatrixMarket(in, std::move(fileName), options);
    case GraphFormat::Lgl:
      return readLgl(in, std::move(fileName), options);
    case GraphFormat::Pajek:
      return readPajek(in, std::move(fileName), options);
    case GraphFormat::AdjList:
      return readAdjList(in, std::move(fileName), false, options);
    case GraphFormat::MultilineAdjList:
      return readAdjList(in, std::move(fileName), true, options);
    case GraphFormat::Gexf:
      return readGexf(in, std::move(fileName), options);
    case GraphFormat::Json:
      return readJson(in, std::move(fileName), options);
    case GraphFormat::Dot:
      return readDot(in, std::move(fileName), options);
  }
  throw Error(fileName + ": unknown graph format");
}

namespace {

// Bytes inspected to tell a format from the content.
constexpr std::size_t DETECTION_BYTES = std::size_t{1} << 16;

// Another stream buffer's bytes (standard input's, which tests may point elsewhere).
class StreamInput final : public InputBuffer {
 public:
  StreamInput(std::streambuf& source, std::string name)
      : InputBuffer(std::move(name)), source_(source) {}

 protected:
  std::size_t produce(char* to, std::size_t room) override {
    const std::streamsize got = source_.sgetn(to, static_cast<std::streamsize>(room));
    return got > 0 ? static_cast<std::size_t>(got) : 0;
  }

 private:
  std::streambuf& source_;
};

// Standard input for "-", else the file at `path`; `size` is set for a regular file.
std::unique_ptr<InputBuffer> openInput(const std::string& path, std::uint64_t& size) {
  if (path == "-") return std::make_unique<StreamInput>(*std::cin.rdbuf(), "<stdin>");
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw IoError(path, "cannot open", errno);
  auto input = std::make_unique<FileInput>(fd, true, path);
  struct stat info;
  if (::fstat(fd, &info) != 0) throw IoError(path, "cannot open", errno);
  // Opening a folder succeeds and reading it fails quietly, which would pass for an empty file.
  if (S_ISDIR(info.st_mode)) throw IoError(path, "cannot read", EISDIR);
  if (S_ISREG(info.st_mode)) size = static_cast<std::uint64_t>(info.st_size);
  return input;
}

// The compression a file name's suffix announces, in any case (".GZ" as gzip writes on some
// systems).
Compression compressionOfName(std::string_view path) noexcept {
  for (const Compression c : {Compression::Gzip, Compression::Bzip2, Compression::Xz}) {
    const std::string_view suffix = compressionSuffix(c);
    if (path.size() > suffix.size() &&
        equalsIgnoreCase(path.substr(path.size() - suffix.size()), suffix))
      return c;
  }
  return Compression::None;
}

const char* compressionName(Compression compression) noexcept {
  switch (compression) {
    case Compression::Gzip:
      return "gzip";
    case Compression::Bzip2:
      return "bzip2";
    case Compression::Xz:
      return "xz";
    case Compression::None:
      break;
  }
  return "uncompressed";
}

}  // namespace

namespace {

// How a message names a format that the content shows, for the refusal of an edge list's name.
const char* contentName(GraphFormat format) noexcept {
  switch (format) {
    case GraphFormat::MatrixMarket:
      return "a Matrix Market file (its first line is a %%MatrixMarket banner)";
    case GraphFormat::Lgl:
      return "an LGL file ('# node' lines, each followed by the node's neighbours)";
    case GraphFormat::Metis:
      return "a METIS graph (a header line of counts, then one line per node)";
    case GraphFormat::Dimacs:
      return "a DIMACS file (a 'p' problem line)";
    default:
      break;
  }
  return nullptr;
}

// The format to read an input with that the caller did not name: the name's extension, else the
// content. A name that says edge list but a content marked as another format whose lines would
// be misread as edges (LGL's "# node" lines are comments to an edge list, a Matrix Market size
// line an edge) is refused with both named.
GraphFormat chooseFormat(const std::string& path, const std::string& name, InputBuffer& input) {
  const bool named = path != "-" && hasExtension(path);
  const GraphFormat byName =
      named ? formatFromPath(path).value_or(GraphFormat::EdgeList) : GraphFormat::EdgeList;
  const bool known = named && formatFromPath(path).has_value();
  const std::string_view head = input.peek(DETECTION_BYTES);
  const ContentFormat content = formatOfContent(head, head.size() < DETECTION_BYTES);
  if (known) {
    if (byName == GraphFormat::EdgeList && content.kind == ContentFormat::Kind::Format) {
      if (const char* shown = contentName(content.format)) {
        throw ParseError(name, 0, 0,
                         std::string("this reads as ") + shown +
                             ", not as the edge list that its name says: name the format, "
                             "--format " +
                             std::string(formatName(content.format)) +
                             " (or --format edgelist to read its lines as edges)");
      }
    }
    // networkx writes both of its adjacency lists to ".adjlist" files.
    if (byName == GraphFormat::AdjList && multilineAdjacency(head, head.size() < DETECTION_BYTES))
      return GraphFormat::MultilineAdjList;
    return byName;
  }
  switch (content.kind) {
    case ContentFormat::Kind::Format:
      return content.format;
    case ContentFormat::Kind::Refused:
      throw ParseError(name, content.line, 0, content.reason);
    case ContentFormat::Kind::Fallback:
      break;
  }
  if (named) {
    throw Error(path + ": cannot tell the graph format from the file name; name the format (" +
                std::string(knownFormatNames()) + ")");
  }
  return GraphFormat::EdgeList;
}

}  // namespace

GraphData readGraphFile(const std::string& path, std::optional<GraphFormat> format,
                        const ReadOptions& options) {
  if (!format && path != "-" && hasExtension(path) && !formatFromPath(path)) {
    const std::string_view notRead = formatNotReadOfPath(path);
    if (!notRead.empty()) throw Error(path + ": this is " + std::string(notRead));
  }
  std::uint64_t size = 0;
  const std::unique_ptr<InputBuffer> file = openInput(path, size);
  // Compressed content is decompressed whatever the name (gzip data under ".txt" is no text: its
  // magic bytes are no UTF-8); a name ending in a compression suffix must hold such data, rather
  // than be read as text.
  const Compression named = compressionOfName(path);
  const Compression compression = compressionOf(file->peek(16));
  if (named != Compression::None && compression != named) {
    throw ParseError(file->name(), 0, 0,
                     std::string("not ") + compressionName(named) +
                         " data, although the name ends in " + compressionSuffix(named));
  }
  std::unique_ptr<InputBuffer> decompressed;
  InputBuffer* input = file.get();
  ReadOptions sized = options;
  if (compression != Compression::None) {
    decompressed = decompressing(compression, *file,
                                 ExpansionBound{options.maxExpansion, options.expansionAllowance});
    input = decompressed.get();
  } else {
    sized.sizeHint = size;
  }
  if (!format) format = chooseFormat(path, input->name(), *input);
  std::istream in(input);
  // The inputs report failures as exceptions, which the stream would otherwise swallow.
  in.exceptions(std::ios::badbit);
  GraphData data = readGraph(in, input->name(), *format, sized);
  data.notes.insert(data.notes.end(), input->notes().begin(), input->notes().end());
  return data;
}

}  // namespace kestrin::io
