// One libFuzzer target: KESTRIN_FUZZ_TARGET names the kestrin::fuzz::Target it feeds. Any
// problem the check reports aborts, so that libFuzzer keeps the input as a crash.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzChecks.h"

#ifdef KESTRIN_FUZZ_PLUGIN_FOLDER
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* folder = std::getenv("KESTRIN_FUZZ_PLUGIN_FOLDER");
  const std::string problem =
      kestrin::fuzz::loadPluginFolderOnce(folder != nullptr ? folder : KESTRIN_FUZZ_PLUGIN_FOLDER);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  const std::string problem =
      kestrin::fuzz::checkInput(kestrin::fuzz::Target::KESTRIN_FUZZ_TARGET, data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "kestrin fuzz check failed: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
