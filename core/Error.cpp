/*
 * Sends errors to std::cerr unless setErrorStream gave another stream; passing null restores
 * std::cerr.
 */
#include <iostream>

#include <kestrin/Error.h>

namespace ksn {
namespace {
std::ostream* errorStream = nullptr;
}

std::ostream& error() {
  return errorStream != nullptr ? *errorStream : std::cerr;
}

void setErrorStream(std::ostream* stream) {
  errorStream = stream;
}

}  // namespace ksn
