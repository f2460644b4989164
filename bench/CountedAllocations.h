#pragma once
// Every allocation through new in the process is counted, so that a benchmark can tell a frame's
// allocations. Included by one source file of a benchmark binary: it replaces the global operator new.
// Other files of the binary read the count through AllocationCount.h.
#include "AllocationCount.h"

void* operator new(std::size_t size) { return bench::countedAllocation(size); }
void* operator new[](std::size_t size) { return bench::countedAllocation(size); }
void operator delete(void* memory) noexcept { bench::release(memory); }
void operator delete[](void* memory) noexcept { bench::release(memory); }
void operator delete(void* memory, std::size_t) noexcept { bench::release(memory); }
void operator delete[](void* memory, std::size_t) noexcept { bench::release(memory); }
// The forms that do not throw (the standard library's temporary buffers take them) free through the
// same delete, so they must come from the same malloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return bench::countedAllocation(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { bench::release(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { bench::release(memory); }
