#include "Arrays.h"

#include <cstring>
#include <memory>
#include <string>

#include <pybind11/numpy.h>

namespace py = pybind11;

namespace kestrin::python {
namespace {

bool numpyImported() {
  PyObject* modules = PyImport_GetModuleDict();  // borrowed
  return PyDict_GetItemString(modules, "numpy") != nullptr;
}

// A NumPy array that owns values, moved out of the vector without a copy.
template <typename T>
py::array_t<T> arrayOf(std::vector<T>&& values) {
  // The capsule owns the vector once it exists; until then the unique_ptr does.
  auto vector = std::make_unique<std::vector<T>>(std::move(values));
  const py::capsule base(vector.get(), [](void* p) { delete static_cast<std::vector<T>*>(p); });
  const std::vector<T>* owned = vector.release();
  return py::array_t<T>({owned->size()}, {sizeof(T)}, owned->data(), base);
}

template <typename T>
py::object sequenceOfValues(std::vector<T>&& values) {
  if (answersAsArrays()) return arrayOf(std::move(values));
  py::list list(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    PyObject* item = std::is_floating_point_v<T>
                         ? PyFloat_FromDouble(static_cast<double>(values[i]))
                         : PyLong_FromLongLong(static_cast<long long>(values[i]));
    if (item == nullptr) throw py::error_already_set();
    PyList_SET_ITEM(list.ptr(), static_cast<Py_ssize_t>(i), item);  // steals item
  }
  return std::move(list);
}

}  // namespace

bool isArray(py::handle object) {
  return numpyImported() && py::isinstance<py::array>(object);
}

bool isNativeArrayOf(py::handle object, const char* kinds) {
  if (!isArray(object)) return false;
  const py::dtype type = py::reinterpret_borrow<py::array>(object).dtype();
  const char kind = type.kind();
  const char order = type.attr("byteorder").cast<std::string>()[0];
  return std::strchr(kinds, kind) != nullptr && (order == '=' || order == '|');
}

bool answersAsArrays() {
  static const bool available = []() {
    if (numpyImported()) return true;
    try {
      py::module_::import("numpy");
      return true;
    } catch (const py::error_already_set& failure) {
      // Only a NumPy that is not there makes lists; any other failure of its import is raised.
      if (!failure.matches(PyExc_ImportError)) throw;
      return false;
    }
  }();
  return available;
}

py::object sequenceOf(std::vector<std::int64_t>&& values) {
  return sequenceOfValues(std::move(values));
}

py::object sequenceOf(std::vector<double>&& values) {
  return sequenceOfValues(std::move(values));
}

py::object sequenceOf(std::vector<std::pair<std::uint32_t, std::uint32_t>>&& edges) {
  using Pair = std::pair<std::uint32_t, std::uint32_t>;
  if (!answersAsArrays()) {
    py::list list(edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i)
      PyList_SET_ITEM(list.ptr(), static_cast<Py_ssize_t>(i),
                      py::make_tuple(edges[i].first, edges[i].second).release().ptr());
    return std::move(list);
  }
  static_assert(sizeof(Pair) == 2 * sizeof(std::uint32_t), "a pair of ends is two ids");
  auto vector = std::make_unique<std::vector<Pair>>(std::move(edges));
  const py::capsule base(vector.get(), [](void* p) { delete static_cast<std::vector<Pair>*>(p); });
  const std::vector<Pair>* owned = vector.release();
  const py::ssize_t rows = static_cast<py::ssize_t>(owned->size());
  return py::array_t<std::uint32_t>({rows, py::ssize_t{2}},
                                    {py::ssize_t{sizeof(Pair)}, py::ssize_t{sizeof(std::uint32_t)}},
                                    reinterpret_cast<const std::uint32_t*>(owned->data()), base);
}

}  // namespace kestrin::python
