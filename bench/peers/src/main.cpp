#include "kestrin/bench/cut_benchmark.hpp"

int main(int argc, char** argv) { return kestrin::bench::benchmarkMain(argc, argv); }
