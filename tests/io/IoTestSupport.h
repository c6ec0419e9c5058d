#ifndef KESTRIN_TESTS_IO_IO_TEST_SUPPORT_H
#define KESTRIN_TESTS_IO_IO_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <kestrin/io/Errors.h>
#include <kestrin/io/GraphData.h>
#include <kestrin/io/GraphReader.h>

namespace kestrin::io::test {

inline const double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
inline const double INFINITE = std::numeric_limits<double>::infinity();

// What a reader must produce, exactly.
struct ExpectedGraph {
  std::vector<std::string> labels;
  // Pairs of indexes into labels: {0, 2} joins the first label to the third.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
  std::vector<EdgeAttribute> attributes;
  // One line number per edge, in the order of edges.
  std::vector<std::uint32_t> lines;
  // Empty unless a case sets it, and compared all the same, so an unexpected text attribute fails
  // the test.
  std::vector<std::string> textAttributes = {};
};

struct ReadCase {
  const char* name;
  std::string text;
  ExpectedGraph expected;
};

inline void PrintTo(const ReadCase& c, std::ostream* out) {
  *out << c.name;
}

struct ErrorCase {
  const char* name;
  std::string text;
  std::uint64_t line;
  std::uint64_t column;  // 0: the error concerns the whole line
  const char* message;   // part of the message
  ReadOptions options = {};
};

inline void PrintTo(const ErrorCase& c, std::ostream* out) {
  *out << c.name;
}

// The default options but for the limit on nodes without an edge, for the cases that hit it.
inline ReadOptions isolatedAtMost(std::uint32_t nodes) {
  ReadOptions options;
  options.maxIsolatedNodes = nodes;
  return options;
}

// GoogleTest takes only letters, digits and underscores in these names, and no name twice in a
// suite.
template <typename Case>
std::string nameOf(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

inline GraphData readText(GraphFormat format, const std::string& text,
                          const ReadOptions& options = {}) {
  std::istringstream in(text);
  return readGraph(in, "test", format, options);
}

inline void expectValues(const std::vector<double>& actual, const std::vector<double>& expected) {
  // Ends this call before the loop can index past the shorter vector.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    // NaN equals nothing, itself included, so EXPECT_EQ would fail even on the right value.
    if (std::isnan(expected[i])) {
      EXPECT_TRUE(std::isnan(actual[i])) << "value " << i << " is " << actual[i];
    } else {
      EXPECT_EQ(actual[i], expected[i]) << "value " << i;
    }
  }
}

inline void expectValues(const AttributeValues& actual, const AttributeValues& expected) {
  expectValues(actual.toVector(), expected.toVector());
}

inline void expectGraph(const GraphData& graph, const ExpectedGraph& expected) {
  EXPECT_EQ(graph.nodeLabels, expected.labels);
  EXPECT_EQ(graph.edges, expected.edges);
  EXPECT_EQ(graph.edgeLines, expected.lines);
  ASSERT_EQ(graph.edgeAttributes.size(), expected.attributes.size());
  for (std::size_t a = 0; a < expected.attributes.size(); ++a) {
    EXPECT_EQ(graph.edgeAttributes[a].name, expected.attributes[a].name);
    // A size mismatch in there ends only that call, so the remaining attributes are still
    // compared.
    expectValues(graph.edgeAttributes[a].values, expected.attributes[a].values);
  }
  EXPECT_EQ(graph.textAttributes, expected.textAttributes);
}

// Reads every happy case in several chunk sizes, so that lines and tokens that straddle the
// reader's buffer refills are covered too.
inline void expectReads(GraphFormat format, const ReadCase& c) {
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}, ReadOptions{}.chunkSize}) {
    SCOPED_TRACE("chunk size " + std::to_string(chunk));
    ReadOptions options;
    options.chunkSize = chunk;
    const GraphData graph = readText(format, c.text, options);
    expectGraph(graph, c.expected);
    EXPECT_EQ(graph.format, format);
    EXPECT_EQ(graph.fileName, "test");
  }
}

// The ParseError that `read` throws; a test failure when it throws none.
template <typename Read>
ParseError parseErrorOf(Read&& read) {
  try {
    read();
  } catch (const ParseError& error) {
    return error;
  }
  // FAIL() cannot be used in a function that returns a value, so the failure is recorded here and
  // a placeholder goes back to the caller, whose own checks still run.
  ADD_FAILURE() << "no ParseError was thrown";
  return ParseError("", 0, 0, "");
}

inline void expectError(GraphFormat format, const ErrorCase& c) {
  const ParseError error = parseErrorOf([&] { readText(format, c.text, c.options); });
  EXPECT_EQ(error.file(), "test");
  EXPECT_EQ(error.line(), c.line) << error.what();
  EXPECT_EQ(error.column(), c.column) << error.what();
  EXPECT_NE(error.message().find(c.message), std::string::npos)
      << "message: " << error.message() << "\nexpected to contain: " << c.message;
  ASSERT_FALSE(error.message().empty());
  // std::isupper is undefined for a negative char, hence the cast.
  EXPECT_FALSE(std::isupper(static_cast<unsigned char>(error.message()[0]))) << error.message();
}

}  // namespace kestrin::io::test

#endif
