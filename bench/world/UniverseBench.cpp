#include "world/Universe.h"

#include "foundation/Random.h"
#include "genetics/GeneFactory.h"
#include "world/Swimmer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>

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

size_t EntityCount(Universe const& universe)
{
    size_t count = 0;
    universe.quadTree_.ForEach([&](std::shared_ptr<Entity> const&) { ++count; });
    return count;
}

// Ticks the universe in the timed loop and reports ticks and entity-ticks per second and the peak memory.
void TimeTicks(benchmark::State& state, Universe& universe)
{
    size_t entityTicks = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        entityTicks += EntityCount(universe);
        state.ResumeTiming();
        universe.Tick();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["entity_ticks_per_s"] =
        benchmark::Counter(static_cast<double>(entityTicks), benchmark::Counter::kIsRate);
    state.counters["entities"] = static_cast<double>(EntityCount(universe));
    state.counters["peak_KiB"] = PeakResidentKiB();
}

// The default world after 2,000 ticks of warm-up.
void BM_UniverseTickDefaultWorld(benchmark::State& state)
{
    Random::entropy_.seed(1);
    Universe universe(WORLD);
    for (int tick = 0; tick < 2000; ++tick)
    {
        universe.Tick();
    }
    TimeTicks(state, universe);
}
BENCHMARK(BM_UniverseTickDefaultWorld)->Unit(benchmark::kMillisecond);

// A crowded world: about 2,000 swimmers with the default genome spread over the two discs.
void BM_UniverseTickCrowdedWorld(benchmark::State& state)
{
    Random::entropy_.seed(2);
    Universe universe(WORLD);
    for (int i = 0; i < 2000 - 24; ++i)
    {
        FeedDispenser const& dispenser = *universe.feedDispensers_[static_cast<size_t>(i) % 2];
        Point const spot = dispenser.RandomSpot();
        auto genome = GeneFactory::Get().GenerateDefaultGenome(7);
        double const rotation = Random::Number<double>(0.0, 2.0 * std::numbers::pi);
        universe.quadTree_.root_->RehomeRecursive(
            std::make_shared<Swimmer>(0.3, Transform{spot.x, spot.y, rotation}, std::move(genome)), false);
    }
    TimeTicks(state, universe);
}
BENCHMARK(BM_UniverseTickCrowdedWorld)->Unit(benchmark::kMillisecond);
} // namespace
