// Refers to a function that no library defines: the loader refuses it when binding everything at
// load time, before any of its code runs.
extern "C" int registryTestsSymbolNobodyDefines();

extern "C" __attribute__((visibility("default"))) int registryTestsCallsTheMissingSymbol() {
  return registryTestsSymbolNobodyDefines() + 1;
}
