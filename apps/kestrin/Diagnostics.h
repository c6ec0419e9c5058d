#ifndef KESTRIN_APP_DIAGNOSTICS_H
#define KESTRIN_APP_DIAGNOSTICS_H

#include <string>

namespace kestrin {

// Writes "kestrin: MESSAGE" and a newline to standard error. Messages quote file names and file
// content, so control and formatting characters in them are escaped as escapedText() does: no
// file can write escape sequences to the terminal or forge a line of its own.
void diagnose(const std::string& message);

}  // namespace kestrin

#endif
