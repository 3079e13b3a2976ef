#include "world/AllocationCounter.h"

#include <cstdlib>
#include <new>

// Replaces the global allocation functions of the world benchmarks by counting ones, so that a benchmark can show
// how often a tick allocates. The other forms of operator new of the standard library call this one.

namespace
{
std::uint64_t allocations = 0;
} // namespace

std::uint64_t benchsupport::AllocationCount()
{
    return allocations;
}

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
    {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t /*size*/) noexcept
{
    std::free(memory);
}
