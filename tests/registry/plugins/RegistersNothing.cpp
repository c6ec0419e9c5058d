// A well-formed library that never calls registerPlugin.
extern "C" __attribute__((visibility("default"))) int registryTestsNothingHere() {
  return 42;
}
