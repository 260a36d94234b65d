#pragma once
// Every benchmark is its own file that registers itself; ./bench runs them all, by rank and
// then by name, and each prints its own lines.
#include <functional>
#include <vector>

namespace bench {

using BenchFunction = void (*)();

struct Registration {
    Registration(const char* name, int rank, BenchFunction function);
};

// Runs each body `samples` times, alternating them so that both see the same machine state,
// and answers the median time of each in nanoseconds.
std::vector<double> MedianNanoseconds(int samples,
                                      const std::vector<std::function<void()>>& bodies);

// A timing that needs a fresh process starts this program again with a switch of its own; this
// runs such a child and answers its exit code, or -1 when the arguments name no child.
int RunChild(int argc, char** argv);

// Keeps the compiler from dropping work whose result nobody reads.
inline void KeepAlive(const void* p) {
    asm volatile("" : : "r"(p) : "memory");
}

} // namespace bench

#define GAME_BENCH(name, rank, function)                                                           \
    static const ::bench::Registration bench_registration_##function(name, rank, function)
