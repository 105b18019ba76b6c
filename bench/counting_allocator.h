#pragma once

// Replaces the global allocator with one that counts, for benchmarks that report what they allocate.
// Include it from exactly one source file of a benchmark program.
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<size_t> allocatedBytes{0};
inline std::atomic<size_t> allocationCount{0};
}  // namespace bench

// GCC cannot see that both halves use malloc.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    bench::allocatedBytes += size;
    ++bench::allocationCount;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
