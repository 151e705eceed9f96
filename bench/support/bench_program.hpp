#pragma once
// Every benchmark program is one of a few shared executables: build/bench/
// <name> is a link to the one it lives in (or `bench_core <name> ...`). Each
// keeps its own main and registers only its own benchmarks, so a program
// runs as it would on its own: its set-up, its list, its filters. A shared
// executable costs one link instead of one per program.
//
// The build includes this before each program's source, with
// TONVELAR_BENCH_PROGRAM set to the program's name and `main` renamed.

#include <benchmark/benchmark.h>

namespace tvbench {

// Whether this process was started as `program`.
bool is_program(const char* program);

// Makes `main` the entry of `program`; a null `main` (a source of the
// program without one) is passed over.
struct ProgramEntry {
    ProgramEntry(const char* program, int (*main)(int, char**));
};

// Hands the benchmark on; it only exists so that registration reads as an
// assignment the started program alone evaluates (see below).
struct Registration {
    benchmark::internal::Benchmark* operator=(benchmark::internal::Benchmark* b) const { return b; }
};

}  // namespace tvbench

// Every BENCHMARK...() macro declares a static pointer and assigns it the
// registered benchmark: `DECLARE(n) = (Register(new ...))->Arg(...)`. Made
// the last operand of a conditional here, the registration (and every call
// chained to it) runs only in the program the benchmark belongs to.
#undef BENCHMARK_PRIVATE_DECLARE
#define BENCHMARK_PRIVATE_DECLARE(n)                                                         \
    static ::benchmark::internal::Benchmark* BENCHMARK_PRIVATE_NAME(n) BENCHMARK_UNUSED =   \
        !::tvbench::is_program(TONVELAR_BENCH_PROGRAM) ? nullptr : ::tvbench::Registration {}
