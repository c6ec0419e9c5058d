/*
 * Builds the message text of two exception types, each starting with the file concerned, and keeps
 * the separate parts in members beside it.
 */
#include <kestrin/io/Errors.h>

#include <system_error>

namespace kestrin::io {

namespace {

std::string located(const std::string& file, std::uint64_t line, std::uint64_t column,
                    const std::string& message) {
  std::string text = file;
  if (line != 0) {
    text += ':';
    text += std::to_string(line);
    if (column != 0) {
      text += ':';
      text += std::to_string(column);
    }
  }
  text += ": ";
  text += message;
  return text;
}

std::string withErrno(const std::string& path, const std::string& message, int errorNumber) {
  std::string text = path + ": " + message;
  if (errorNumber != 0) {
    text += ": ";
    text += std::error_code(errorNumber, std::generic_category()).message();
  }
  return text;
}

}  // namespace

// The base is initialized first, so located reads the strings before they are moved from.
ParseError::ParseError(std::string file, std::uint64_t line, std::uint64_t column,
                       std::string message)
    : Error(located(file, line, column, message)),
      file_(std::move(file)),
      line_(line),
      column_(column),
      message_(std::move(message)) {}

IoError::IoError(std::string path, std::string message, int errorNumber)
    : Error(withErrno(path, message, errorNumber)),
      path_(std::move(path)),
      errorNumber_(errorNumber) {}

}  // namespace kestrin::io
