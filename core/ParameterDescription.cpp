/*
 * Turns raw description values into text for display: a direction into a short label, and a
 * compiler's type name into the form a reader would write.
 */
#include <kestrin/ParameterDescription.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace ksn {

const char* directionName(ParameterDirection direction) {
  switch (direction) {
    case IN_PARAM:
      return "in";
    case OUT_PARAM:
      return "out";
    case INOUT_PARAM:
      return "in/out";
  }
  return "in";
}

std::string readableTypeName(const std::string& typeInfoName) {
  int status = 0;
  const std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(typeInfoName.c_str(), nullptr, nullptr, &status), std::free);
  // A name that cannot be demangled comes back as it was given.
  if (status != 0 || !demangled) return typeInfoName;
  std::string name = demangled.get();
  if (name.rfind("ksn::", 0) == 0) name = name.substr(5);
  if (name.rfind("std::__cxx11::basic_string", 0) == 0) name = "string";
  return name;
}

}  // namespace ksn
