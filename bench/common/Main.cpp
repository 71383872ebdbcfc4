// The main of the benchmark programs that need nothing of their own (see Run.h).
#include "bench/common/Run.h"

int main(int argc, char** argv) { return rh::bench::RunBenchmarks(argc, argv); }
