#pragma once
// Every allocation through new in the process is counted, so that a benchmark can tell a frame's
// allocations. Included by one source file of a benchmark binary: it replaces the global operator new.
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<std::size_t> allocations{0};

// Out of line, so that the compiler does not pair an inlined delete with the malloc of a new.
[[gnu::noinline]] inline void* countedAllocation(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
[[gnu::noinline]] inline void release(void* memory) noexcept { std::free(memory); }
} // namespace bench

void* operator new(std::size_t size) { return bench::countedAllocation(size); }
void* operator new[](std::size_t size) { return bench::countedAllocation(size); }
void operator delete(void* memory) noexcept { bench::release(memory); }
void operator delete[](void* memory) noexcept { bench::release(memory); }
void operator delete(void* memory, std::size_t) noexcept { bench::release(memory); }
void operator delete[](void* memory, std::size_t) noexcept { bench::release(memory); }
