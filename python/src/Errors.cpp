#include "Errors.h"

#include <kestrin/io/Errors.h>

namespace py = pybind11;

namespace kestrin::python {
namespace {

// The exception classes live in the package's Python part, so that they have a Python signature
// and documentation; the package defines them before it imports this module.
py::object packageClass(const char* name) {
  return py::module_::import("kestrin").attr(name);
}

// Raises the exception object value, under its own class: OSError(errno, ...) makes an object
// of the subclass for the errno, and raising it as an OSError would make it change class later.
[[noreturn]] void raise(const py::object& value) {
  PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(value.ptr())), value.ptr());
  throw py::error_already_set();
}

}  // namespace

void raisePluginError(const std::string& message) {
  const py::object type = packageClass("PluginError");
  raise(type(message));
}

void raiseFormatError(const io::ParseError& failure) {
  const py::object type = packageClass("FormatError");
  const py::object column =
      failure.column() == 0 ? py::object(py::none()) : py::object(py::int_(failure.column()));
  raise(type(failure.what(), failure.file(), failure.line(), column, failure.message()));
}

void raiseOsError(const io::IoError& failure) {
  // OSError(errno, text, filename) becomes FileNotFoundError, PermissionError, ... by errno.
  const py::object type = py::reinterpret_borrow<py::object>(PyExc_OSError);
  if (failure.errorNumber() == 0) raise(type(failure.what()));
  // OSError adds the file name itself.
  std::string text = failure.what();
  if (text.rfind(failure.path() + ": ", 0) == 0) text.erase(0, failure.path().size() + 2);
  raise(type(failure.errorNumber(), text, failure.path()));
}

}  // namespace kestrin::python
