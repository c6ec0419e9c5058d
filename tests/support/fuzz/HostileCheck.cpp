// The hostile target: a short input that expands into a file of up to 16 MB, read with the
// readers' real limits. Files that make a reader quadratic or hungry are large but regular (many
// keys, many ids that are multiples of one number, a line of one character), so the fuzzer
// searches the templates that write them rather than the files themselves; libFuzzer's -timeout
// and -rss_limit_mb catch a reader that spends more than such a file justifies.
//
// The input's first line names the format (edgelist, metis, dimacs, graphml, gml); the rest is
// text in which {N:body} stands for body written N times and {N*M:body} likewise, where a '$'
// in body stands for the repetition's number times M (1, 2, ... times M). Braces nest; a brace
// that does not start a repetition is text.
#include <cstdint>
#include <exception>
#include <istream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <typeinfo>

#include <kestrin/io/Errors.h>
#include <kestrin/io/GraphData.h>
#include <kestrin/io/GraphFormat.h>
#include <kestrin/io/GraphReader.h>

#include "FuzzChecks.h"

namespace kestrin::fuzz {
namespace {

constexpr std::size_t LARGEST_FILE = std::size_t{16} << 20;
constexpr std::uint64_t MOST_REPETITIONS = 10000000;
constexpr int DEEPEST_NESTING = 3;

class Expander {
 public:
  explicit Expander(std::string_view text) : text_(text) {}

  std::string run() {
    expand(0, text_.size(), 0, 0);
    return std::move(out_);
  }

 private:
  // Writes text_[begin, end) with '$' as `number`; answers false once the output is full or
  // the work done would be (repetitions of an empty body write nothing but still cost).
  bool expand(std::size_t begin, std::size_t end, std::uint64_t number, int depth) {
    for (std::size_t i = begin; i < end; ++i) {
      if (out_.size() >= LARGEST_FILE || ++steps_ > 2 * LARGEST_FILE) return false;
      const char c = text_[i];
      if (c == '$' && depth > 0) {
        out_ += std::to_string(number);
        continue;
      }
      std::uint64_t count = 0;
      std::uint64_t factor = 1;
      std::size_t bodyBegin = 0;
      std::size_t bodyEnd = 0;
      if (c == '{' && depth < DEEPEST_NESTING &&
          repetition(i, end, count, factor, bodyBegin, bodyEnd)) {
        for (std::uint64_t k = 1; k <= count; ++k) {
          if (++steps_ > 2 * LARGEST_FILE || !expand(bodyBegin, bodyEnd, k * factor, depth + 1))
            return false;
        }
        i = bodyEnd;  // the closing brace
        continue;
      }
      out_ += c;
    }
    return true;
  }

  // Whether text_[at] starts "{N:" or "{N*M:" with a matching '}' before `end`.
  bool repetition(std::size_t at, std::size_t end, std::uint64_t& count, std::uint64_t& factor,
                  std::size_t& bodyBegin, std::size_t& bodyEnd) const {
    std::size_t i = at + 1;
    if (!number(i, end, count) || count > MOST_REPETITIONS) return false;
    factor = 1;
    if (i < end && text_[i] == '*') {
      ++i;
      if (!number(i, end, factor)) return false;
    }
    if (i >= end || text_[i] != ':') return false;
    bodyBegin = i + 1;
    int open = 1;
    for (std::size_t j = bodyBegin; j < end; ++j) {
      if (text_[j] == '{') ++open;
      if (text_[j] == '}' && --open == 0) {
        bodyEnd = j;
        return true;
      }
    }
    return false;
  }

  bool number(std::size_t& i, std::size_t end, std::uint64_t& value) const {
    const std::size_t start = i;
    value = 0;
    while (i < end && text_[i] >= '0' && text_[i] <= '9' && i - start < 12)
      value = value * 10 + static_cast<std::uint64_t>(text_[i++] - '0');
    return i > start;
  }

  std::string_view text_;
  std::string out_;
  std::size_t steps_ = 0;
};

}  // namespace

std::string checkHostile(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  if (newline == std::string_view::npos) return "";
  const std::optional<io::GraphFormat> format = io::formatFromName(input.substr(0, newline));
  if (!format) return "";
  std::istringstream in(Expander(input.substr(newline + 1)).run());
  io::GraphData graph;
  try {
    graph = io::readGraph(in, "hostile", *format);
  } catch (const io::Error&) {
    return "";
  } catch (const std::exception& failure) {
    return std::string("the reader threw something other than io::Error: ") +
           typeid(failure).name() + ": " + failure.what();
  }
  for (const auto& [u, v] : graph.edges) {
    if (u >= graph.nodeCount() || v >= graph.nodeCount()) return "an edge names a missing node";
  }
  for (const io::EdgeAttribute& attribute : graph.edgeAttributes) {
    if (attribute.values.size() != graph.edgeCount())
      return "attribute '" + attribute.name + "' has a value count unlike the edge count";
  }
  return "";
}

}  // namespace kestrin::fuzz
