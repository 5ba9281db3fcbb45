// SPDX-License-Identifier: MIT

// Counts every heap allocation of the benchmark program, so benchmarks can report how many a
// steady-state frame or step makes. Include in exactly one .cpp of a benchmark executable.
//
// To find where they come from, run the benchmark with BN_BENCH_ALLOC_TRACE=1: every allocation
// counted inside a bench::TraceAllocations scope prints its call stack to stderr.
#pragma once
#include <execinfo.h>
#include <unistd.h>
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long> gAllocations{0};
inline bool gTracing = false;
inline long allocations() { return gAllocations.load(std::memory_order_relaxed); }

inline void traceAllocation(std::size_t n) {
    static thread_local bool inside = false;  // backtrace may allocate on its first call
    if (inside) return;
    inside = true;
    void* frames[24];
    const int depth = ::backtrace(frames, 24);
    char line[64];
    const int len = __builtin_snprintf(line, sizeof line, "allocation of %zu bytes:\n", n);
    if (len > 0) (void)!::write(2, line, static_cast<std::size_t>(len));
    ::backtrace_symbols_fd(frames, depth, 2);
    inside = false;
}

// Traces the counted allocations of its lifetime when BN_BENCH_ALLOC_TRACE is set.
struct TraceAllocations {
    TraceAllocations() { gTracing = std::getenv("BN_BENCH_ALLOC_TRACE") != nullptr; }
    ~TraceAllocations() { stop(); }
    void stop() { gTracing = false; }
};
}  // namespace bench

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (bench::gTracing) bench::traceAllocation(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
