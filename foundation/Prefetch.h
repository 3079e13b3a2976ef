#pragma once

#include <cstddef>
#include <span>

namespace Zoan
{

// Asks the processor to start loading the cache lines of [address, address + bytes) and returns at once; it changes
// nothing and may do nothing. The world's data lies in many small objects, whose cache misses would otherwise come
// one after another: a tick loads what it will read a step ahead, so that the misses overlap.
inline void Prefetch(void const* address, std::size_t bytes)
{
    constexpr std::size_t LINE = 64;
    char const* const start = static_cast<char const*>(address);
    for (std::size_t offset = 0; offset < bytes; offset += LINE)
    {
        __builtin_prefetch(start + offset);
    }
}

// Prefetch for the elements of a contiguous range.
template <typename T> void Prefetch(std::span<T const> elements)
{
    Prefetch(elements.data(), elements.size_bytes());
}

} // namespace Zoan
