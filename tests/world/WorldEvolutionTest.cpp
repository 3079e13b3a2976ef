#include "world/Universe.h"

#include "support/WorldSnapshot.h"

#include "foundation/Random.h"
#include "world/Egg.h"
#include "world/FoodPellet.h"
#include "world/MeatChunk.h"
#include "world/Spike.h"
#include "world/Swimmer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

// World-level guards: the whole model ticking together, seeded from the random source.

namespace
{
Rect const WORLD{-500.0, -500.0, 500.0, 500.0};

std::string SnapshotAfter(uint32_t seed, unsigned ticks)
{
    Random::entropy_.seed(seed);
    Universe universe(WORLD);
    for (unsigned tick = 0; tick < ticks; ++tick)
    {
        universe.Tick();
    }
    return worldtest::Snapshot(universe);
}

struct Census
{
    unsigned swimmers = 0;
    unsigned eggs = 0;
    unsigned pellets = 0;
    unsigned meat = 0;
    unsigned spikes = 0;
    double energy = 0.0;
    double sumX = 0.0;
    double sumY = 0.0;
    bool finite = true;
};

Census TakeCensus(Universe const& universe)
{
    Census census;
    universe.quadTree_.ForEach(
        [&](std::shared_ptr<Entity> const& entity)
        {
            Entity const* e = entity.get();
            census.swimmers += dynamic_cast<Swimmer const*>(e) != nullptr;
            census.eggs += dynamic_cast<Egg const*>(e) != nullptr;
            census.pellets += dynamic_cast<FoodPellet const*>(e) != nullptr;
            census.meat += dynamic_cast<MeatChunk const*>(e) != nullptr;
            census.spikes += dynamic_cast<Spike const*>(e) != nullptr;
            census.energy += e->energy_;
            census.sumX += e->transform_.x;
            census.sumY += e->transform_.y;
            census.finite = census.finite && std::isfinite(e->energy_) && std::isfinite(e->transform_.x) &&
                            std::isfinite(e->transform_.y) && std::isfinite(e->velocity_);
            if (auto const* swimmer = dynamic_cast<Swimmer const*>(e))
            {
                census.finite = census.finite && std::isfinite(swimmer->health_);
            }
        });
    return census;
}
} // namespace

TEST(WorldEvolution, SameSeedGivesTheSameWorldAfterTwoThousandTicks)
{
    std::string const first = worldtest::InChild([] { return SnapshotAfter(31337, 2000); });
    std::string const second = worldtest::InChild([] { return SnapshotAfter(31337, 2000); });
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second) << "the two runs part ways";
}

namespace
{
// The checksum figures of the world after a fixed run from a fixed seed.
std::string ChecksumAfterAFixedRun()
{
    Random::entropy_.seed(4242);
    Universe universe(WORLD);
    for (int tick = 0; tick < 1000; ++tick)
    {
        universe.Tick();
    }
    Census const census = TakeCensus(universe);
    return fmt::format("swimmers {} eggs {} pellets {} meat {} spikes {} energy {:.17g} x {:.17g} y {:.17g}",
                       census.swimmers, census.eggs, census.pellets, census.meat, census.spikes, census.energy,
                       census.sumX, census.sumY);
}
} // namespace

// A checksum of the world after a fixed run from a fixed seed. Work meant only to make the model faster must leave it
// unchanged; change the pinned figures only with the reason in the commit message. The run happens in a freshly
// started copy of this program (the death tests' "threadsafe" style), because the random source's distributions keep
// state across tests that reseeding does not clear. A failure shows the new figures under "Actual msg".
TEST(WorldEvolutionDeathTest, PinnedChecksumAfterAFixedRun)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::fprintf(stderr, "[%s]\n", ChecksumAfterAFixedRun().c_str());
            std::_Exit(0);
        },
        testing::ExitedWithCode(0),
        "\\[swimmers 50 eggs 2 pellets 2999 meat 70 spikes 75 energy 99.796567596771254 x 174289.96052687013 y "
        "34032.270036752692\\]");
}

// Several thousand ticks of the default world: no fault (the sanitisers watch), every entity in its right leaf and
// every figure finite along the way.
TEST(WorldEvolution, SoakRunKeepsTheTreeValidAndTheFiguresFinite)
{
    Random::entropy_.seed(777);
    Universe universe(WORLD);
    for (int tick = 1; tick <= 5000; ++tick)
    {
        universe.Tick();
        if (tick % 250 == 0)
        {
            ASSERT_TRUE(universe.quadTree_.Validate()) << "after tick " << tick;
            ASSERT_TRUE(TakeCensus(universe).finite) << "after tick " << tick;
        }
    }
}
