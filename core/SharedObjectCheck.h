#ifndef KESTRIN_CORE_SHARED_OBJECT_CHECK_H
#define KESTRIN_CORE_SHARED_OBJECT_CHECK_H

#include <string>

namespace ksn::detail {

// Why the file at path cannot be handed to dlopen safely, or "" when it can. The platform loader
// maps each PT_LOAD segment of a library straight from the file; a segment that reaches past the
// end of a truncated file is mapped anyway and the first touch of it raises SIGBUS inside dlopen,
// which no caller can catch. So the ELF header and the program headers are read and checked
// first: the file is an ELF shared object of this process's class, byte order and machine, its
// program header table lies inside the file, and so does every PT_LOAD and PT_DYNAMIC segment.
// Reads at most the header and the program header table; never maps the file.
std::string sharedObjectProblem(const std::string& path);

}  // namespace ksn::detail

#endif
