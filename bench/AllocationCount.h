#pragma once
// The count of allocations through new in the process, for any source file of a binary whose one file
// includes CountedAllocations.h, which does the counting.
#include <atomic>
#include <cstddef>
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
