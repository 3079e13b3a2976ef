#pragma once

#include <cstdint>

namespace benchsupport
{

// The number of calls of the global operator new so far in this program (the world benchmarks replace it).
std::uint64_t AllocationCount();

} // namespace benchsupport
