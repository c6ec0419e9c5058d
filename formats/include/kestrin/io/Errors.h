#ifndef KESTRIN_IO_ERRORS_H
#define KESTRIN_IO_ERRORS_H

#include <cstdint>
#include <stdexcept>
#include <string>

namespace kestrin::io {

// Base of everything this library throws for bad input or a failing file system, so a caller
// can catch one type and print what() after its own prefix.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A problem in the content of a graph file. what() reads "FILE:LINE[:COL]: message"; the
// message is lower-case and has no location of its own.
class ParseError : public Error {
 public:
  ParseError(std::string file, std::uint64_t line, std::uint64_t column, std::string message);

  const std::string& file() const noexcept { return file_; }
  std::uint64_t line() const noexcept { return line_; }
  // 1-based byte column; 0 when the problem concerns the whole line.
  std::uint64_t column() const noexcept { return column_; }
  const std::string& message() const noexcept { return message_; }

 private:
  std::string file_;
  std::uint64_t line_;
  std::uint64_t column_;
  std::string message_;
};

// A compressed input that decompresses to more than ReadOptions allows (maxExpansion): likely a
// decompression bomb, refused before it costs the memory its content would. A front end may add
// how its users raise the bound.
class ExpansionError : public ParseError {
 public:
  using ParseError::ParseError;
};

// The operating system refused to open, read, write or rename a file.
// what() reads "PATH: message: <errno text>" (the errno part only when errno is known).
class IoError : public Error {
 public:
  IoError(std::string path, std::string message, int errorNumber);

  const std::string& path() const noexcept { return path_; }
  // The errno value, 0 when none was available.
  int errorNumber() const noexcept { return errorNumber_; }

 private:
  std::string path_;
  int errorNumber_;
};

}  // namespace kestrin::io

#endif
