/*
 * Hands the command line to benchmarkMain and returns its exit status.
 */
#include "kestrin/bench/CutBenchmark.h"

int main(int argc, char** argv) {
  return kestrin::bench::benchmarkMain(argc, argv);
}
