/*
 * Writes one-line messages to standard error, with their text escaped first.
 */
#include "Diagnostics.h"

#include <iostream>

#include "output/PlainText.h"

namespace kestrin {

void diagnose(const std::string& message) {
  std::cerr << "kestrin: " << escapedText(message) << '\n';
}

}  // namespace kestrin
