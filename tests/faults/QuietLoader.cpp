#include <dlfcn.h>

#include "AllocationControl.h"

// The registry's dlopen and dlclose land here (this program exports them, so they take the
// place of the C library's). The loader is C code that holds its own lock while it runs a
// library's static initialisers: an exception thrown through it would leave the loader locked or
// half-updated, so no allocation fails while it runs, not even in the plugin's registration.
extern "C" void* dlopen(const char* file, int mode) {
  using Real = void* (*)(const char*, int);
  static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "dlopen"));
  kestrin::test::allocations::Suspend quiet;
  return real(file, mode);
}

extern "C" int dlclose(void* handle) {
  using Real = int (*)(void*);
  static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "dlclose"));
  kestrin::test::allocations::Suspend quiet;
  return real(handle);
}
