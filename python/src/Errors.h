#ifndef KESTRIN_PYTHON_ERRORS_H
#define KESTRIN_PYTHON_ERRORS_H

#include <string>

#include <pybind11/pybind11.h>

namespace kestrin::io {
class ParseError;
class IoError;
}  // namespace kestrin::io

namespace kestrin::python {

// Raises kestrin.PluginError (a plugin is missing, is no selection, fails or answers what is not
// a cut). GIL held.
[[noreturn]] void raisePluginError(const std::string& message);

// Raises kestrin.FormatError with the file, line and column of failure. GIL held.
[[noreturn]] void raiseFormatError(const io::ParseError& failure);

// Raises OSError (its subclass for the errno, as open() does) for a file that cannot be read.
[[noreturn]] void raiseOsError(const io::IoError& failure);

}  // namespace kestrin::python

#endif
