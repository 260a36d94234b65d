/*
 * Gathers the benchmarks in one list, filled by Registration objects in the other files before
 * main starts, and runs them from a sorted copy. MedianNanoseconds is the shared stopwatch that
 * they call from their own bodies.
 */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "bench_registry.h"

namespace bench {
namespace {

struct Entry {
    int rank;
    std::string name;
    BenchFunction function;
};

// A local static is built on first use, so registrations work whatever order the files' static
// objects are initialised in.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

} // namespace

Registration::Registration(const char* name, int rank, BenchFunction function) {
    Entries().push_back({rank, name, function});
}

std::vector<double> MedianNanoseconds(int samples,
                                      const std::vector<std::function<void()>>& bodies) {
    std::vector<std::vector<double>> times(bodies.size());
    for (int s = 0; s < samples; ++s)
        for (size_t b = 0; b < bodies.size(); ++b) {
            const auto start = std::chrono::steady_clock::now();
            bodies[b]();
            const auto end = std::chrono::steady_clock::now();
            times[b].push_back(std::chrono::duration<double, std::nano>(end - start).count());
        }
    std::vector<double> medians;
    for (auto& t : times) {
        std::sort(t.begin(), t.end());
        // With 201 samples this is index 100, the true middle; an even count takes the upper of
        // the two middle values, and zero samples give 0.
        medians.push_back(t.empty() ? 0.0 : t[t.size() / 2]);
    }
    return medians;
}

} // namespace bench

int main(int argc, char** argv) {
    // Silent, here and in the children: no timing waits on a sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Must come before the list is run, or a child process would run the benchmarks itself.
    if (const int child = bench::RunChild(argc, argv); child >= 0) return child;
    auto entries = bench::Entries();
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return std::tie(a.rank, a.name) < std::tie(b.rank, b.name);
    });
    // A maintainer may name one benchmark to run it alone (under a profiler, say).
    const std::string only = argc > 1 ? argv[1] : "";
    for (const auto& e : entries)
        if (only.empty() || e.name == only) e.function();
    return 0;
}
