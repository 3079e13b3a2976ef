#include "world/Universe.h"

#include "foundation/Random.h"
#include "world/AllocationCounter.h"
#include "world/Swimmer.h"
#include "world/support/CrowdedWorld.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>

namespace
{
Rect const WORLD{-500.0, -500.0, 500.0, 500.0};

// The peak resident memory of the process so far, in kibibytes.
double PeakResidentKiB()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
    {
        return 0.0;
    }
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, status) != nullptr)
    {
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1)
        {
            break;
        }
    }
    std::fclose(status);
    return static_cast<double>(kib);
}

struct Census
{
    std::size_t entities = 0;
    std::size_t swimmers = 0;
    // Entities that have not ticked yet: born, laid or spawned during the last tick.
    std::size_t newcomers = 0;
};

Census TakeCensus(Universe const& universe)
{
    Census census;
    universe.quadTree_.ForEach(
        [&census](std::shared_ptr<Entity> const& entity)
        {
            ++census.entities;
            census.swimmers += dynamic_cast<Swimmer const*>(entity.get()) != nullptr;
            census.newcomers += entity->age_ == 0;
        });
    return census;
}

// Ticks the universe in the timed loop and reports the time per swimmer-tick, the swimmers and entities at the
// end and the peak memory. The benchmarks fix their iteration counts, so that every build times the same ticks of
// the same world.
void TimeTicks(benchmark::State& state, Universe& universe)
{
    std::size_t swimmerTicks = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        swimmerTicks += TakeCensus(universe).swimmers;
        state.ResumeTiming();
        universe.Tick();
    }
    Census const census = TakeCensus(universe);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["per_swimmer_tick"] = benchmark::Counter(static_cast<double>(swimmerTicks),
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["swimmers"] = static_cast<double>(census.swimmers);
    state.counters["entities"] = static_cast<double>(census.entities);
    state.counters["peak_KiB"] = PeakResidentKiB();
}

void WarmUp(Universe& universe, int ticks)
{
    for (int tick = 0; tick < ticks; ++tick)
    {
        universe.Tick();
    }
}

// The default world after 2,000 ticks of warm-up.
void BM_UniverseTickDefaultWorld(benchmark::State& state)
{
    Random::entropy_.seed(1);
    Universe universe(WORLD);
    WarmUp(universe, 2000);
    TimeTicks(state, universe);
}
BENCHMARK(BM_UniverseTickDefaultWorld)->Unit(benchmark::kMillisecond)->Iterations(1000);

// A crowded world: about the given number of swimmers with the default genome spread over the two discs.
void BM_UniverseTickCrowdedWorld(benchmark::State& state)
{
    Random::entropy_.seed(2);
    Universe universe(WORLD);
    worldtest::Crowd(universe, state.range(0) - 24);
    TimeTicks(state, universe);
}
BENCHMARK(BM_UniverseTickCrowdedWorld)
    ->ArgName("swimmers")
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100);

// How often the default world allocates in its steady state, after 2,000 ticks of warm-up: the allocations of the
// ticks that brought no newcomer (no egg, hatchling, pellet or meat chunk) and those of all ticks, per tick.
void BM_UniverseAllocationsDefaultWorld(benchmark::State& state)
{
    Random::entropy_.seed(1);
    Universe universe(WORLD);
    WarmUp(universe, 2000);
    std::uint64_t quietTicks = 0;
    std::uint64_t quietAllocations = 0;
    std::uint64_t allAllocations = 0;
    for (auto _ : state)
    {
        std::uint64_t const before = benchsupport::AllocationCount();
        universe.Tick();
        std::uint64_t const allocations = benchsupport::AllocationCount() - before;
        state.PauseTiming();
        allAllocations += allocations;
        if (TakeCensus(universe).newcomers == 0)
        {
            ++quietTicks;
            quietAllocations += allocations;
        }
        state.ResumeTiming();
    }
    state.counters["quiet_ticks"] = static_cast<double>(quietTicks);
    state.counters["allocs_per_quiet_tick"] =
        quietTicks == 0 ? 0.0 : static_cast<double>(quietAllocations) / static_cast<double>(quietTicks);
    state.counters["allocs_per_tick"] = static_cast<double>(allAllocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UniverseAllocationsDefaultWorld)->Unit(benchmark::kMillisecond)->Iterations(1000);
} // namespace
