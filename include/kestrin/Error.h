#ifndef KESTRIN_ERROR_H
#define KESTRIN_ERROR_H

#include <iosfwd>

#include <kestrin/Export.h>

namespace ksn {

// The host's error stream: where the host templates report an impossible internal state. It is
// std::cerr unless a host redirects it.
KSN_API std::ostream& error();
// Redirects error() to stream (not owned; it must outlive its use), or back to std::cerr with null.
KSN_API void setErrorStream(std::ostream* stream);

}  // namespace ksn

#endif
